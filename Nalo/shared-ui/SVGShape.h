#pragma once
#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A drawing stored as SVG path data (M L H V C S Q Z, absolute and relative), given in
// its own design box and stretched to whatever frame the item gets. The onboarding's
// drawings are made of these; code that paints by hand calls parse() directly.
class SVGShape : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString d READ d WRITE setD NOTIFY dChanged)
    Q_PROPERTY(QSizeF viewBox READ viewBox WRITE setViewBox NOTIFY viewBoxChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit SVGShape(QQuickItem* parent = nullptr);

    // The path in design-box units. Never fails: it stops at the first thing it cannot
    // read (an unknown command, a malformed number, a command short of numbers) and
    // returns what was drawn before.
    static QPainterPath parse(const QString& d);
    // The path of `d` stretched from `viewBox` to the size of `rect`; only scaled, not
    // moved to the rectangle's origin. An empty design box gives an empty path.
    static QPainterPath path(const QString& d, QSizeF viewBox, const QRectF& rect);

    QString d() const { return m_d; }
    void setD(const QString& d);
    QSizeF viewBox() const { return m_viewBox; }
    void setViewBox(QSizeF viewBox);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void dChanged();
    void viewBoxChanged();
    void colorChanged();

private:
    QString m_d;
    QSizeF m_viewBox;
    QColor m_color = Qt::black;
};
