/*
 * Turns each style into a point size and a font: baseSize() gives the standard size, which is
 * multiplied by the text scale, with the style's own weight unless a non-negative one is given.
 */
#include "TextStyles.h"

#include "Fonts.h"

#include <cmath>

qreal TextStyles::baseSize(Style style)
{
    switch (style) {
    case LargeTitle:
        return 26;
    case Title:
        return 22;
    case Title2:
        return 17;
    case Title3:
        return 15;
    case Headline:
        return 13;
    case Body:
        return 13;
    case Callout:
        return 12;
    case Subheadline:
        return 11;
    case Footnote:
        return 10;
    case Caption:
        return 10;
    case Caption2:
        return 10;
    }
    // Reached only for a value outside the enum, since every enumerator returns above; it then
    // answers the Body size.
    return 13;
}

qreal TextStyles::defaultWeight(Style style)
{
    return style == Headline ? 700 : 400;
}

qreal TextStyles::size(Style style, qreal textScale)
{
    return baseSize(style) * textScale;
}

QFont TextStyles::font(Style style, qreal weight, qreal textScale)
{
    return sizedFont(baseSize(style), weight < 0 ? defaultWeight(style) : weight, textScale);
}

QFont TextStyles::sizedFont(qreal points, qreal weight, qreal textScale)
{
    // The scaled size is rounded to whole points, e.g. Body 13 × 1.65 = 21.45 gives 21, whereas
    // size() keeps 21.45.
    return Fonts::latin(int(std::round(points * textScale)), fontWeight(weight));
}

QFont TextStyles::tracked(QFont font, qreal tracking)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}
