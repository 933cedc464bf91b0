/*
 * Places a picture over a frame, scaled just enough to cover it and shifted toward its focus.
 */
#include "FocusedFill.h"

#include <algorithm>

namespace FocusedFill {

QRectF imageRect(QSizeF frame, double aspect, QPointF focus)
{
    const double W = frame.width();
    const double H = frame.height();
    const double h = std::max(H, W / aspect);
    const double w = aspect * h;
    // Clamped to [W − w, 0], so neither side of the frame is left uncovered.
    const double x = std::min(0.0, std::max(W - w, W / 2 - focus.x() * w));
    const double y = std::min(0.0, std::max(H - h, H / 2 - focus.y() * h));
    return {x, y, w, h};
}

}
