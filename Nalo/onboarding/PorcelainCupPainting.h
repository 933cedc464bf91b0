#pragma once
#include <QPainter>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// The blue and white porcelain cup of coffee on its saucer, painted from its 200 × 150
// design box stretched to the item (a 4 : 3 item keeps its proportions). The soft
// shadow under the saucer is the view's, not painted here.
class PorcelainCupPainting : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit PorcelainCupPainting(QQuickItem* parent = nullptr);

    // Paints the cup into `size` on a painter at its origin.
    static void draw(QPainter& painter, QSizeF size);
    void paint(QPainter* painter) override;
};
