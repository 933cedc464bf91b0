#include "StudioLight.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGImageNode>

StudioLight::StudioLight(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

QImage StudioLight::picture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // In the frame's unit square the ellipse is a circle: centred at (0.5, 0.34), its end
    // radius 1.25 × the frame (the glaze of the porcelain tile reads radii the same way),
    // so the grey of the last stop is never quite reached inside the frame.
    QRadialGradient light(QPointF(0.5, 0.34), 1.25);
    light.setCoordinateMode(QGradient::ObjectBoundingMode);
    light.setColorAt(0, Qt::white);
    light.setColorAt(0.58, QColor(0xF7, 0xF8, 0xFA));
    light.setColorAt(1, QColor(0xF0, 0xF2, 0xF6));
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), light);
    return image;
}

void StudioLight::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

QSGNode* StudioLight::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(old);
    if (width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (!node) {
        static const QImage shared = picture(QSize(pictureSide, pictureSide));
        node = window()->createImageNode();
        node->setTexture(window()->createTextureFromImage(shared));
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        node->setSourceRect(QRectF(0, 0, pictureSide, pictureSide));
    }
    node->setRect(boundingRect());
    return node;
}
