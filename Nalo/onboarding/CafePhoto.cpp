/*
 * Relates the café photograph, scaled to cover the window, to the stage, scaled to fit and centred
 * in it. Points given as fractions of the photograph are placed in view coordinates through
 * `fill`, then moved into stage design units by subtracting the stage origin and dividing by the
 * stage scale. `look` turns the softening and receding amounts into backdrop settings by fixed
 * linear formulas.
 */
#include "CafePhoto.h"

#include <algorithm>

const CafePhoto& CafePhoto::cafe()
{
    static const CafePhoto photo{QStringLiteral("place-cafe-wide"), 1.6002604166666667,
                                 QPointF(0.6174125305126118, 0.80078125), 0.1501220504475183, 0.39};
    return photo;
}

QRectF CafePhoto::fill(QSizeF view) const
{
    // Cover fit: aspect 2 in a 1000×400 view needs height 500 to span the width, so the frame is
    // 1000×500 at y −50.
    const double h = std::max(view.height(), view.width() / aspect);
    const double w = aspect * h;
    return {(view.width() - w) / 2, (view.height() - h) / 2, w, h};
}

double CafePhoto::stageScale(QSizeF view, QSizeF design)
{
    // Contain fit: a 2360×780 view with a 1180×780 design gives scale 1 and origin x 590.
    return std::min(view.height() / design.height(), view.width() / design.width());
}

QPointF CafePhoto::stageOrigin(QSizeF view, QSizeF design)
{
    const double k = stageScale(view, design);
    return {(view.width() - design.width() * k) / 2, (view.height() - design.height() * k) / 2};
}

CupRest CafePhoto::cupRest(QSizeF view, QSizeF design) const
{
    const QRectF photo = fill(view);
    const double k = stageScale(view, design);
    const QPointF stage = stageOrigin(view, design);
    return {QPointF((photo.x() + cup.x() * photo.width() - stage.x()) / k,
                    (photo.y() + cup.y() * photo.height() - stage.y()) / k),
            saucerWidth * photo.width() / k / 176};
}

std::optional<double> CafePhoto::wallLine(QSizeF view, QSizeF design) const
{
    // A photograph without a wall fraction has no wall line.
    if (!wall) return std::nullopt;
    const QRectF photo = fill(view);
    return (photo.y() + *wall * photo.height() - stageOrigin(view, design).y()) / stageScale(view, design);
}

CafePhoto::Look CafePhoto::look(double soft, double recede, double unit)
{
    // For soft 1, recede 0 and unit 1: blur 11.5, saturation 0.88, washes 0.8, 0.78 and 0.8, veil
    // 0.
    return {(0.5 + 11 * soft + 8 * recede) * unit,
            1 - 0.12 * soft,
            0.55 + 0.25 * soft,
            0.78 * soft,
            0.8 * soft,
            0.55 * recede};
}
