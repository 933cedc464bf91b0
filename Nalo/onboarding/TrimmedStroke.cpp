/*
 * Each setter stores its value, emits the shared changed signal and schedules a repaint only when
 * the value differs. Setting d also parses the path data once, so paint works from the cached
 * path. Paint stretches the design box to the item and strokes either the whole path or the part
 * PathTrim::trimmed gives for trimEnd.
 */
#include "TrimmedStroke.h"

#include "PathTrim.h"
#include "SVGShape.h"

#include <QPainter>

TrimmedStroke::TrimmedStroke(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void TrimmedStroke::setD(const QString& d)
{
    if (m_d == d) return;
    m_d = d;
    m_path = SVGShape::parse(d);
    emit changed();
    update();
}

void TrimmedStroke::setViewBox(QSizeF box)
{
    if (m_viewBox == box) return;
    m_viewBox = box;
    emit changed();
    update();
}

void TrimmedStroke::setTrimEnd(qreal end)
{
    if (qFuzzyCompare(m_trimEnd, end)) return;
    m_trimEnd = end;
    emit changed();
    update();
}

void TrimmedStroke::setColor(const QColor& color)
{
    if (m_color == color) return;
    m_color = color;
    emit changed();
    update();
}

void TrimmedStroke::setLineWidth(qreal width)
{
    if (qFuzzyCompare(m_lineWidth, width)) return;
    m_lineWidth = width;
    emit changed();
    update();
}

void TrimmedStroke::setRoundCap(bool round)
{
    if (m_roundCap == round) return;
    m_roundCap = round;
    emit changed();
    update();
}

void TrimmedStroke::paint(QPainter* painter)
{
    // An empty viewBox would divide by zero in the scale below, and a trimEnd at or below 0 has
    // nothing to draw, so both return first.
    if (m_viewBox.isEmpty() || m_trimEnd <= 0) return;
    const QPainterPath part = m_trimEnd >= 1 ? m_path : PathTrim::trimmed(m_path, m_trimEnd);
    painter->setRenderHint(QPainter::Antialiasing);
    // Scaling comes before the pen, so lineWidth is scaled with the box: a width of 3 in a 280 ×
    // 120 box drawn on a 560 × 240 item is 6 pixels wide.
    painter->scale(width() / m_viewBox.width(), height() / m_viewBox.height());
    QPen pen(m_color, m_lineWidth, Qt::SolidLine, m_roundCap ? Qt::RoundCap : Qt::FlatCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(part);
}
