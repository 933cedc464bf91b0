#pragma once
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The plain light backdrop: white in the upper middle, fading to a cool light grey
// towards the edges, over an ellipse that follows the item's shape.
class StudioLight : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit StudioLight(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
};
