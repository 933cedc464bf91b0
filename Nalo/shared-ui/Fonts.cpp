/*
 * Names the three families, turns a point size into a whole-pixel size and a down-scale, maps the
 * named weights onto each family's faces, and builds every font through one unhinted, kerned
 * set-up.
 */
#include "Fonts.h"

#include <cmath>

namespace Fonts {

QString japaneseFamily()
{
    return QStringLiteral("Noto Sans CJK JP");
}

QString latinFamily()
{
    return QStringLiteral("Inter");
}

QString iconFamily()
{
    return QStringLiteral("Material Icons");
}

Plan plan(qreal points)
{
    // Zero, negative, NaN and infinite sizes give the default plan of 1 pixel at scale 1.
    if (!(points > 0) || !std::isfinite(points)) return {};
    // The smallest of 1, 2, 4, 8 times the size that is a whole number of pixels;
    // sizes finer than an eighth are set to the nearest eighth.
    for (int factor : {1, 2, 4, 8}) {
        const qreal pixels = points * factor;
        if (std::abs(pixels - std::round(pixels)) < 1e-6 || factor == 8)
            return {std::max(1, int(std::round(pixels))), 1.0 / factor};
    }
    return {};
}

QFont::Weight japaneseWeight(FontWeight weight)
{
    switch (weight) {
    case FontWeight::regular:
        return QFont::Normal;
    case FontWeight::medium:
        return QFont::Medium;
    case FontWeight::semibold:
        return QFont::Bold;
    case FontWeight::bold:
        return QFont::Bold;
    }
    return QFont::Normal;
}

QFont::Weight latinWeight(FontWeight weight)
{
    switch (weight) {
    case FontWeight::regular:
        return QFont::Normal;
    case FontWeight::medium:
        return QFont::Medium;
    case FontWeight::semibold:
        return QFont::DemiBold;
    case FontWeight::bold:
        return QFont::Bold;
    }
    return QFont::Normal;
}

namespace {

// `families` is a fallback order, and a size below 1 pixel becomes 1.
QFont make(const QStringList& families, int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(std::max(1, pixelSize));
    font.setWeight(weight);
    // Widths are measured unhinted, as Qt Quick draws them.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

}

QFont japanese(int pixelSize, FontWeight weight)
{
    return make(QStringList{japaneseFamily()}, pixelSize, japaneseWeight(weight));
}

QFont latin(int pixelSize, FontWeight weight)
{
    return make(QStringList{latinFamily(), japaneseFamily()}, pixelSize, latinWeight(weight));
}

}
