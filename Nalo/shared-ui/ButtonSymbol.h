#pragma once
#include <QFont>
#include <QString>

// The symbol a pill or mini button may show before its label: a glyph of the icon font
// drawn a little larger than the label, so that its ink matches the label's cap height.
namespace ButtonSymbol {

// The icon font for a label set in `label`.
QFont font(const QFont& label);
// The gap between the symbol and the label.
qreal spacing(const QFont& label);

}
