#pragma once
#include "SoftShadowPicture.h"

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A soft shadow under a rounded rectangle the size of the item, drawn as the drop
// shadow effect draws it but from one small picture stretched at its edges: no
// offscreen layer, no blur pass, and every shadow of the same shape shares a picture.
// The shadow reaches `blur` beyond the item and is moved down by `verticalOffset`;
// the card's face is drawn over it by its owner.
class SoftShadow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY shapeChanged)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY shapeChanged)
    Q_PROPERTY(int samples READ samples WRITE setSamples NOTIFY shapeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shapeChanged)
    Q_PROPERTY(qreal verticalOffset READ verticalOffset WRITE setVerticalOffset NOTIFY shapeChanged)
public:
    explicit SoftShadow(QQuickItem* parent = nullptr);

    qreal cornerRadius() const { return m_shape.cornerRadius; }
    void setCornerRadius(qreal value);
    qreal blur() const { return m_shape.blur; }
    void setBlur(qreal value);
    int samples() const { return m_shape.samples; }
    void setSamples(int value);
    QColor color() const { return m_shape.color; }
    void setColor(const QColor& value);
    qreal verticalOffset() const { return m_verticalOffset; }
    void setVerticalOffset(qreal value);

signals:
    void shapeChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    void changed();

    SoftShadowPicture::Shape m_shape{0, 0, 9, QColor(0, 0, 0, 0), 1};
    qreal m_verticalOffset = 0;
};
