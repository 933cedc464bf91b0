/*
 * Derives the label's glyph, symbol font and symbol spacing, with the font and spacing taken from
 * labelFont, so a subclass changing labelFont moves them too.
 */
#include "ButtonLabelStyle.h"

#include "ButtonSymbol.h"
#include "Symbols.h"
#include "TextStyles.h"
#include "Theme.h"

QString ButtonLabelStyle::glyph() const
{
    // An empty symbol gives an empty glyph without a symbol lookup.
    return m_symbol.isEmpty() ? QString() : Symbols::glyph(m_symbol);
}

QFont ButtonLabelStyle::symbolFont() const
{
    return ButtonSymbol::font(labelFont());
}

qreal ButtonLabelStyle::symbolSpacing() const
{
    return ButtonSymbol::spacing(labelFont());
}

QFont ButtonLabelStyle::labelFont() const
{
    return TextStyles::font(TextStyles::Subheadline, 600, m_textScale);
}

QColor ButtonLabelStyle::untinted() const
{
    return Theme::ink();
}
