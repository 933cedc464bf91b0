/*
 * Lays out the visible children that are not Repeaters in wrapped rows, with the items of each row
 * sharing a baseline. The static lines(), sizeThatFits() and place() depend only on a Measurer
 * callback: lines() breaks the items into rows, sizeThatFits() totals the rows, and place() turns
 * rows into frames. updatePolish() runs them over the real children, first with no width limit to
 * get the implicit width, then at the flow's width for the implicit height and the frames. Every
 * layout-affecting change goes through relayout(), which m_laying silences while updatePolish()
 * resizes children.
 */
#include "WordFlow.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

WordFlow::Measure measureWithin(const WordFlow::Measurer& measure, qint64 index, double maxWidth)
{
    // Asks for the ideal size first. It re-measures at maxWidth only when that limit is finite and
    // the item exceeds it, so infinity never reaches the measurer.
    const WordFlow::Measure ideal = measure(index, std::nullopt);
    if (std::isfinite(maxWidth) && ideal.size.width() > maxWidth) return measure(index, maxWidth);
    return ideal;
}

}

WordFlow::WordFlow(QQuickItem* parent) : QQuickItem(parent) {}

QList<WordFlow::Line> WordFlow::lines(qint64 count, const Measurer& measure, double spacing, double maxWidth)
{
    QList<Line> lines;
    Line open;
    for (qint64 i = 0; i < count; ++i) {
        const Measure m = measureWithin(measure, i, maxWidth);
        const double w = m.size.width();
        // An item alone on a line is never moved, however wide. The 0.5 slack keeps rounding from
        // wrapping an item that fits: width 60 + spacing 8 + item 32 against a limit of 100 stays
        // on the line.
        if (!open.indices.isEmpty() && open.width + spacing + w > maxWidth + 0.5) {
            lines.append(open);
            open = {};
        }
        open.width = open.indices.isEmpty() ? w : open.width + spacing + w;
        open.indices.append(i);
        // Ascent and descent are tracked separately, so the line's height is tall enough for items
        // whose baselines differ.
        open.ascent = std::max(open.ascent, m.baseline);
        open.descent = std::max(open.descent, m.size.height() - m.baseline);
    }
    if (!open.indices.isEmpty()) lines.append(open);
    return lines;
}

QSizeF WordFlow::sizeThatFits(const QList<Line>& lines, double lineSpacing, std::optional<double> proposedWidth)
{
    // Three lines of height 20 with lineSpacing 4 give 20 × 3 + 4 × 2 = 68; no lines give an empty
    // size.
    double width = 0;
    double height = 0;
    for (const Line& line : lines) {
        width = std::max(width, line.width);
        height += line.ascent + line.descent;
    }
    if (lines.size() >= 2) height += lineSpacing * double(lines.size() - 1);
    if (proposedWidth) width = std::min(width, *proposedWidth);
    return {width, height};
}

QList<QRectF> WordFlow::place(qint64 count, const Measurer& measure, const QRectF& bounds, Alignment alignment,
                              double spacing, double lineSpacing)
{
    // Every index falls in exactly one line, so each frame is written below.
    QList<QRectF> frames(count);
    double y = bounds.top();
    for (const Line& line : lines(count, measure, spacing, bounds.width())) {
        double x = bounds.left();
        // These offsets use the line's own width, so a line wider than the bounds starts left of
        // them when centred or trailing.
        if (alignment == Alignment::Center) x = bounds.left() + (bounds.width() - line.width) / 2;
        if (alignment == Alignment::Trailing) x = bounds.right() - line.width;
        for (const qint64 index : line.indices) {
            // Measuring at the same width lines() used keeps each frame the size it was wrapped
            // at.
            const Measure m = measureWithin(measure, index, bounds.width());
            // Offsetting by line.ascent − baseline puts each item's baseline on the line's common
            // baseline.
            frames[index] = QRectF(QPointF(x, y + line.ascent - m.baseline), m.size);
            x += m.size.width() + spacing;
        }
        y += line.ascent + line.descent + lineSpacing;
    }
    return frames;
}

void WordFlow::setAlignment(Alignment alignment)
{
    if (m_alignment == alignment) return;
    m_alignment = alignment;
    emit alignmentChanged();
    relayout();
}

void WordFlow::setSpacing(double spacing)
{
    if (m_spacing == spacing) return;
    m_spacing = spacing;
    emit spacingChanged();
    relayout();
}

void WordFlow::setLineSpacing(double lineSpacing)
{
    if (m_lineSpacing == lineSpacing) return;
    m_lineSpacing = lineSpacing;
    emit lineSpacingChanged();
    relayout();
}

QList<QQuickItem*> WordFlow::flowItems() const
{
    QList<QQuickItem*> items;
    for (QQuickItem* child : childItems()) {
        if (child->inherits("QQuickRepeater")) continue;
        if (!child->isVisible()) continue;
        items.append(child);
    }
    return items;
}

WordFlow::Measure WordFlow::measureItem(QQuickItem* item, std::optional<double> width) const
{
    // Measuring gives the item the width in question, since its implicit height (a
    // wrapping text's) follows its width; the placing pass sets the final one.
    item->setWidth(width.value_or(item->implicitWidth()));
    const double h = item->implicitHeight();
    // An item with no positive baseline offset uses its full height as its baseline, so it aligns
    // by its bottom.
    if (!(item->baselineOffset() > 0)) return {QSizeF(item->width(), h), h};
    double baseline = item->baselineOffset();
    // A text item's baseline offset is its first line's: step down to the last line,
    // the lines being of one height.
    const QVariant font = item->property("font");
    if (item->property("lineCount").isValid() && font.canConvert<QFont>()) {
        const double padding = item->property("topPadding").toDouble() + item->property("bottomPadding").toDouble();
        const double content = std::max(0.0, h - padding);
        const double lineHeight = QFontMetricsF(font.value<QFont>()).height();
        const double lines = lineHeight > 0 ? std::max(1.0, std::round(content / lineHeight)) : 1;
        // Content of 60 with a line height of 20 counts 3 lines, so the baseline moves down by 2 ×
        // 60 / 3 = 40.
        baseline += (lines - 1) * content / lines;
    }
    return {QSizeF(item->width(), h), baseline};
}

void WordFlow::updatePolish()
{
    // A hidden flow is skipped; ItemVisibleHasChanged calls relayout() when it is shown again.
    if (!isVisible()) return;
    // Resizing children below fires their implicit-size signals; the flag keeps those from
    // requesting another polish in a loop.
    m_laying = true;
    const QList<QQuickItem*> items = flowItems();
    const Measurer measure = [this, &items](qint64 index, std::optional<double> width) {
        return measureItem(items[index], width);
    };
    const qint64 count = items.size();
    const double unlimited = std::numeric_limits<double>::infinity();
    // The implicit width is the widest line when nothing wraps.
    setImplicitWidth(sizeThatFits(lines(count, measure, m_spacing, unlimited), m_lineSpacing, std::nullopt).width());
    // Without a set width the height is also measured unwrapped, and place() falls back to the
    // implicit width.
    const double maxWidth = widthValid() ? width() : unlimited;
    setImplicitHeight(sizeThatFits(lines(count, measure, m_spacing, maxWidth), m_lineSpacing, std::nullopt).height());
    const QList<QRectF> frames =
        place(count, measure, QRectF(0, 0, std::isfinite(maxWidth) ? maxWidth : implicitWidth(), height()), m_alignment,
              m_spacing, m_lineSpacing);
    for (qint64 i = 0; i < count; ++i) {
        items[i]->setPosition(frames[i].topLeft());
        items[i]->setSize(frames[i].size());
    }
    m_laying = false;
}

void WordFlow::relayout()
{
    if (!m_laying) polish();
}

void WordFlow::watch(QQuickItem* item)
{
    connect(item, &QQuickItem::implicitWidthChanged, this, &WordFlow::relayout);
    connect(item, &QQuickItem::implicitHeightChanged, this, &WordFlow::relayout);
    connect(item, &QQuickItem::baselineOffsetChanged, this, &WordFlow::relayout);
    connect(item, &QQuickItem::visibleChanged, this, &WordFlow::relayout);
}

void WordFlow::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemChildAddedChange) {
        watch(data.item);
        relayout();
    } else if (change == ItemChildRemovedChange) {
        // Drops every connection from the removed child to this flow, including the ones watch()
        // made.
        disconnect(data.item, nullptr, this, nullptr);
        relayout();
    } else if (change == ItemVisibleHasChanged) {
        relayout();
    }
    QQuickItem::itemChange(change, data);
}

void WordFlow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Wrapping depends only on width, so a change in height alone needs no new layout.
    if (newGeometry.width() != oldGeometry.width()) relayout();
}

void WordFlow::componentComplete()
{
    QQuickItem::componentComplete();
    relayout();
}
