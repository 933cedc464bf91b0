#pragma once
#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QSizeF>

// The soft shadow of a rounded rectangle as a picture: the rectangle's coverage blurred
// the way the graphical effects' drop shadow blurs it (a separable gaussian of `samples`
// taps spread over `blur` points, each pass scaled by 1/0.98 and clamped), coloured with
// `color` (premultiplied). A shadow item draws the smallest such picture stretched at
// its edges, which looks the same as the shadow of the full rectangle and needs no
// offscreen layer.
namespace SoftShadowPicture {

struct Shape {
    double cornerRadius = 0;
    double blur = 0;    // how far the shadow reaches beyond the rectangle, in points
    int samples = 9;    // taps of the blur, as the drop shadow's `samples`
    QColor color;
    double scale = 1;   // device pixels per point

    bool operator==(const Shape&) const = default;
};

// How far the picture reaches beyond the rectangle on each side, in points.
double reach(const Shape& shape);

// The shadow of a `size` rectangle, `reach` larger on every side, in device pixels.
QImage render(const Shape& shape, QSizeF size);

// The shadow of a rectangle of `size` as a picture to stretch: along each axis on which
// the rectangle is long enough, the picture is of the shortest such rectangle and holds
// a middle strip that is uniform along the edge, outside `border` (device pixels from
// each end); along a shorter axis it is the rectangle's own, with `border` at its half.
struct NinePatch {
    QImage image;
    QSize border;
};
NinePatch ninePatch(const Shape& shape, QSizeF size);
// The size in device pixels of the picture ninePatch() makes: shapes of one key share it.
QSize ninePatchKey(const Shape& shape, QSizeF size);

}
