#pragma once
#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A stroked SVG path in its design box, stretched to the item and drawn from its start
// up to `trimEnd` of its length: the write-on strokes of the onboarding.
class TrimmedStroke : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString d READ d WRITE setD NOTIFY changed)
    Q_PROPERTY(QSizeF viewBox READ viewBox WRITE setViewBox NOTIFY changed)
    Q_PROPERTY(qreal trimEnd READ trimEnd WRITE setTrimEnd NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    // In design-box units.
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)
    Q_PROPERTY(bool roundCap READ roundCap WRITE setRoundCap NOTIFY changed)

public:
    explicit TrimmedStroke(QQuickItem* parent = nullptr);

    QString d() const { return m_d; }
    void setD(const QString& d);
    QSizeF viewBox() const { return m_viewBox; }
    void setViewBox(QSizeF box);
    qreal trimEnd() const { return m_trimEnd; }
    void setTrimEnd(qreal end);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);
    bool roundCap() const { return m_roundCap; }
    void setRoundCap(bool round);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QString m_d;
    QPainterPath m_path;
    QSizeF m_viewBox{1, 1};
    qreal m_trimEnd = 1;
    QColor m_color = Qt::black;
    qreal m_lineWidth = 1;
    bool m_roundCap = true;
};
