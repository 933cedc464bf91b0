/*
 * Paints the cup with a painter in a fixed 200 × 150 design box, scaled on each axis to the item.
 * It layers from back to front: saucer, handle, bowl, rim and coffee, blue decoration, then the
 * highlight. Later fills cover earlier ones, so the order of the steps shapes the picture.
 * Outlines come from path data through SVGShape::parse or from the ellipse helper. Paint hands its
 * work to the static draw, which can paint onto any painter.
 */
#include "PorcelainCupPainting.h"

#include "SVGShape.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

const QColor accent(0x1C, 0x4E, 0xD8);

QColor withAlpha(QColor color, double opacity)
{
    // The colour is taken by value, so the caller's colour keeps its alpha.
    color.setAlphaF(float(opacity));
    return color;
}

// Butt caps and miter joins (limit 10) unless a stroke says otherwise.
QPen pen(const QColor& color, double width, Qt::PenCapStyle cap = Qt::FlatCap, Qt::PenJoinStyle join = Qt::MiterJoin)
{
    QPen p(color, width, Qt::SolidLine, cap, join);
    // A limit of 10 lets sharper joins keep their points before they are bevelled.
    p.setMiterLimit(10);
    return p;
}

void stroke(QPainter& painter, const QPainterPath& path, const QPen& p)
{
    // Strokes the outline only; fills are separate calls.
    painter.strokePath(path, p);
}

QPainterPath ellipse(double x, double y, double w, double h)
{
    QPainterPath path;
    path.addEllipse(QRectF(x, y, w, h));
    return path;
}

QPainterPath flower()
{
    // Five petals 6.6 across, their centres 4.4 from the middle, the first straight up
    // and the rest every 72° clockwise, joined into one outline.
    QPainterPath petals;
    petals.setFillRule(Qt::WindingFill);
    for (int i = 0; i < 5; ++i) {
        // The angle is i × 72° in radians. Y grows downward, hence −cos, so i = 0 lands at (100,
        // 73.6), straight above the centre (100, 78), and i = 1 at about (104.2, 76.6), to its
        // right.
        const double angle = i * 2 * std::numbers::pi / 5;
        const QPointF centre(100 + 4.4 * std::sin(angle), 78 - 4.4 * std::cos(angle));
        petals.addEllipse(centre, 3.3, 3.3);
    }
    // Merges the overlapping circles into one outline, so the stroke shows no arcs inside the
    // flower and the tint is not laid twice where petals overlap.
    return petals.simplified();
}

}

PorcelainCupPainting::PorcelainCupPainting(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(200, 150);
}

void PorcelainCupPainting::paint(QPainter* painter)
{
    draw(*painter, size());
}

void PorcelainCupPainting::draw(QPainter& painter, QSizeF size)
{
    // An empty size returns before any drawing, which avoids a zero scale.
    if (size.isEmpty()) return;
    // Paired with the restore at the end, so the transform and render hint do not leak into the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // For example, 400 × 300 scales by 2 on both axes, while 400 × 150 gives 2 and 1 and stretches
    // the cup.
    painter.scale(size.width() / 200, size.height() / 150);

    // The saucer, its blue ring and the cup's foot.
    QLinearGradient saucerFill(100, 113, 100, 143);
    saucerFill.setColorAt(0, Qt::white);
    saucerFill.setColorAt(1, QColor(0xEE, 0xF1, 0xF5));
    const QPainterPath saucer = ellipse(12, 113, 176, 30);
    painter.fillPath(saucer, saucerFill);
    stroke(painter, saucer, pen(QColor(0xD9, 0xDE, 0xE6), 0.8));
    stroke(painter, ellipse(32, 115.2, 136, 19.6), pen(withAlpha(accent, 0.5), 0.8));
    painter.fillPath(ellipse(56, 118, 88, 12), QColor(0xE9, 0xED, 0xF2));

    // The handle: a grey edge under a white core.
    const QPainterPath handle = SVGShape::parse(QStringLiteral("M150 58c22 0 28 12 26 22-2.6 11.6-15 16-30 13"));
    // The 12-wide grey stroke goes first and the 9-wide white one on top, leaving a 1.5-wide grey
    // edge on each side.
    stroke(painter, handle, pen(QColor(0xD3, 0xD9, 0xE2), 12, Qt::RoundCap));
    stroke(painter, handle, pen(QColor(0xFC, 0xFD, 0xFE), 9, Qt::RoundCap));

    // The bowl, lit from the left.
    const QPainterPath bowl = SVGShape::parse(QStringLiteral("M44 46c2 44 24 76 56 76s54-32 56-76z"));
    QLinearGradient bowlFill(44, 80, 156, 80);
    bowlFill.setColorAt(0, QColor(0xEE, 0xF1, 0xF5));
    bowlFill.setColorAt(0.38, Qt::white);
    bowlFill.setColorAt(0.7, QColor(0xFA, 0xFB, 0xFC));
    bowlFill.setColorAt(1, QColor(0xE6, 0xEA, 0xF0));
    // The bowl is drawn after the handle, so it covers the handle's ends where they meet the body.
    painter.fillPath(bowl, bowlFill);
    stroke(painter, bowl, pen(QColor(0xD3, 0xD9, 0xE2), 0.9));

    // The rim and the coffee in it.
    const QPainterPath rim = ellipse(44, 36, 112, 20);
    // The rim (y 36…56) is drawn after the bowl, so it covers the bowl's top edge at y 46.
    painter.fillPath(rim, QColor(0xFD, 0xFE, 0xFF));
    stroke(painter, rim, pen(QColor(0xD3, 0xD9, 0xE2), 0.9));
    painter.fillPath(ellipse(51, 40, 98, 14), QColor(0x2A, 0x23, 0x20));
    stroke(painter, ellipse(55, 40.8, 90, 11.2), pen(withAlpha(QColor(0x5B, 0x4A, 0x40), 0.55), 1.2));

    // The blue decoration: two bands under the rim, one at the foot, and a sprig.
    const auto blue = [&](const char* d, double opacity, double width) {
        stroke(painter, SVGShape::parse(QString::fromLatin1(d)), pen(withAlpha(accent, opacity), width, Qt::RoundCap));
    };
    blue("M45.2 53.5C60 61 140 61 154.8 53.5", 0.9, 1.3);
    blue("M46.6 58.4C61 65.6 139 65.6 153.4 58.4", 0.92, 0.7);
    blue("M74.5 113.4C88 118.6 112 118.6 125.5 113.4", 0.92, 0.8);
    blue("M100 84.5 C 100.6 91, 99.6 97.5, 100 104", 0.92, 1.1);
    for (const char* d : {"M100 99.5 C 96.6 99.8, 92.6 97.6, 90.6 93.4 C 94.8 93.6, 98.2 95.8, 100 99.5",
                          "M100 95.5 C 103.4 95.4, 107.2 93, 109 88.8 C 104.8 89.2, 101.6 91.6, 100 95.5"}) {
        const QPainterPath leaf = SVGShape::parse(QString::fromLatin1(d));
        // Each leaf gets a translucent fill, then an outline with round joins at its pointed ends.
        painter.fillPath(leaf, withAlpha(accent, 0.26));
        stroke(painter, leaf, pen(withAlpha(accent, 0.92), 0.8, Qt::FlatCap, Qt::RoundJoin));
    }
    blue("M99.6 99.2 C 96.6 98.2, 93.6 96.4, 91.6 94.2", 0.92, 0.5);
    blue("M100.4 95.2 C 103.4 94.4, 106.2 92.4, 108 89.8", 0.92, 0.5);
    const QPainterPath petals = flower();
    // The white fill goes first, so the 0.26 accent tint shows over white rather than over the
    // stem it overlaps.
    painter.fillPath(petals, Qt::white);
    painter.fillPath(petals, withAlpha(accent, 0.26));
    stroke(painter, petals, pen(withAlpha(accent, 0.92), 0.8));
    // A 3.2-wide dot whose centre, 98.4 + 1.6 and 76.4 + 1.6, is the flower's centre at (100, 78).
    painter.fillPath(ellipse(98.4, 76.4, 3.2, 3.2), withAlpha(accent, 0.92));

    // The glaze's highlight down the bowl's left side.
    stroke(painter, SVGShape::parse(QStringLiteral("M58 60c1 20 8 38 18 48")),
           pen(withAlpha(Qt::white, 0.8), 4, Qt::RoundCap));
    // The highlight above is drawn last, so it lies over the bowl and its decoration.
    painter.restore();
}
