/*
 * Builds each palette colour once, in a function-local static, from a 0xRRGGBB value and an
 * optional opacity, and hands out copies; QML reads them as constant properties of the singleton.
 */
#include "Theme.h"

namespace {

// QColor::fromRgb(QRgb) ignores the literal's alpha byte and makes the colour opaque, so the
// opacity argument alone sets transparency; e.g. 0.08 gives alpha 0.08 × 255 ≈ 20.
QColor srgb(QRgb rgb, qreal opacity = 1)
{
    QColor color = QColor::fromRgb(rgb);
    color.setAlphaF(float(opacity));
    return color;
}

}

QColor Theme::ink()
{
    static const QColor color = srgb(0x1D1D1F);
    return color;
}

QColor Theme::softInk()
{
    static const QColor color = srgb(0x6E6E73);
    return color;
}

QColor Theme::faintInk()
{
    static const QColor color = srgb(0xA1A1A6);
    return color;
}

QColor Theme::graphite()
{
    static const QColor color = srgb(0x4D4D52);
    return color;
}

QColor Theme::pewter()
{
    static const QColor color = srgb(0x8A8A8E);
    return color;
}

QColor Theme::mist()
{
    static const QColor color = srgb(0xF3F5F8);
    return color;
}

QColor Theme::cloud()
{
    static const QColor color = srgb(0xE8EBF0);
    return color;
}

QColor Theme::rule()
{
    static const QColor color = srgb(0xDCE0E7);
    return color;
}

QColor Theme::slate()
{
    static const QColor color = srgb(0x8E929B);
    return color;
}

QColor Theme::accent()
{
    static const QColor color = srgb(0x1C4ED8);
    return color;
}

QColor Theme::accentWash()
{
    static const QColor color = srgb(0xEDF1FC);
    return color;
}

QColor Theme::porcelain()
{
    static const QColor color = srgb(0xFCFDFE);
    return color;
}

QColor Theme::edge()
{
    static const QColor color = srgb(0x121826, 0.08);
    return color;
}

QColor Theme::shadowInk()
{
    static const QColor color = srgb(0x141E32);
    return color;
}

QColor Theme::panelQuiet()
{
    // Copies graphite() on its first call, so the two always carry the same value.
    static const QColor color = graphite();
    return color;
}

const QLocale& Theme::englishTypesetting()
{
    // The tag matches the one englishTypesettingName() returns separately for QML.
    static const QLocale locale(QStringLiteral("en"));
    return locale;
}
