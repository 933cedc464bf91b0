#pragma once
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The plain light backdrop: white in the upper middle, fading to a cool light grey
// towards the edges, over an ellipse that follows the item's shape. The light changes
// by a few shades over the whole frame, so a small picture of it stretched to the item
// looks the same as drawing it at full size, and costs no window-sized image.
class StudioLight : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit StudioLight(QQuickItem* parent = nullptr);

    // The light drawn over a frame of `size` pixels.
    static QImage picture(QSize size);
    // The side of the square picture the item stretches.
    static constexpr int pictureSide = 128;

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
};
