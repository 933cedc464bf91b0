#pragma once
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// How a photograph covers a frame of any shape while keeping a chosen point of it as
// near the frame's centre as the picture allows.
namespace FocusedFill {

// The picture's rectangle relative to the frame's top left corner: scaled to cover
// the frame, moved so that `focus` (unit coordinates of the picture) comes to the
// frame's centre without uncovering any edge. The caller clips to the frame.
QRectF imageRect(QSizeF frame, double aspect, QPointF focus);

}
