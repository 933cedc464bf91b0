#include "StudioLight.h"

#include <QPainter>
#include <QRadialGradient>

StudioLight::StudioLight(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setOpaquePainting(true);
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void StudioLight::paint(QPainter* painter)
{
    // In the item's unit square the ellipse is a circle: centred at (0.5, 0.34), its end
    // radius 1.25 × the frame (the glaze of the porcelain tile reads radii the same way),
    // so the grey of the last stop is never quite reached inside the frame.
    QRadialGradient light(QPointF(0.5, 0.34), 1.25);
    light.setCoordinateMode(QGradient::ObjectBoundingMode);
    light.setColorAt(0, Qt::white);
    light.setColorAt(0.58, QColor(0xF7, 0xF8, 0xFA));
    light.setColorAt(1, QColor(0xF0, 0xF2, 0xF6));
    painter->fillRect(QRectF(0, 0, width(), height()), light);
}
