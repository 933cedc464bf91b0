#include "ButtonSymbol.h"

#include "Fonts.h"

#include <algorithm>
#include <cmath>

namespace ButtonSymbol {

QFont font(const QFont& label)
{
    QFont icon(Fonts::iconFamily());
    // The icon font's glyphs are drawn inside a padded square: a fifth larger than the
    // label, their ink stands as tall as its capitals.
    icon.setPixelSize(std::max(1, int(std::round(label.pixelSize() * 1.2))));
    return icon;
}

qreal spacing(const QFont& label)
{
    return std::round(label.pixelSize() * 0.4);
}

}
