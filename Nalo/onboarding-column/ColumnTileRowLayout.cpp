/*
 * Works out the sizes of the onboarding tile row. update lays the text out in the narrow style at
 * scale 1. tilesFor then scales the row's widths, height and font size by the capped text scale
 * and keeps only as many tiles as there are words. rowHeight wraps those scaled tiles with
 * WordFlow at the current width, and every change emits changed so that views read the results
 * again.
 */
#include "ColumnTileRowLayout.h"

#include "WordFlow.h"

#include <algorithm>
#include <cmath>

double ColumnTileRowLayout::scaleFor(double textScale)
{
    // Example: 1.234 gives 1.23, and 2.0 is capped to 1.6.
    return std::round(std::min(textScale, 1.6) * 100.0) / 100.0;
}

ColumnTileRowLayout::Tiles ColumnTileRowLayout::tilesFor(const OnboardingTileRow& row, qint64 tiles, double textScale)
{
    Tiles result;
    result.scale = scaleFor(textScale);
    // A negative count becomes zero, and more words than laid-out widths are cut to the number of
    // widths.
    result.count = std::min<qint64>(row.widths.size(), std::max<qint64>(tiles, 0));
    for (qint64 i = 0; i < result.count; ++i)
        result.widths.append(row.widths.at(i) * result.scale);
    result.height = row.height * result.scale;
    result.fontSize = row.fontSize * result.scale;
    return result;
}

double ColumnTileRowLayout::rowHeight(const Tiles& tiles, double width)
{
    // The optional argument is ignored: a tile's size does not depend on the space offered.
    const auto measure = [&tiles](qint64 index, std::optional<double>) {
        return WordFlow::Measure{QSizeF(tiles.widths.at(index), tiles.height), tiles.height};
    };
    // A negative width is treated as zero when wrapping, and 8 is the gap between tiles and lines.
    const auto lines = WordFlow::lines(tiles.count, measure, 8, std::max(width, 0.0));
    return WordFlow::sizeThatFits(lines, 8, width).height();
}

void ColumnTileRowLayout::setWidth(qreal width)
{
    if (m_width == width) return;
    m_width = width;
    // A width change affects only rowHeight, which is worked out on each read, so update is not
    // needed.
    emit changed();
}

void ColumnTileRowLayout::setTiles(const QStringList& tiles)
{
    if (m_tiles == tiles) return;
    m_tiles = tiles;
    update();
}

void ColumnTileRowLayout::setText(const QString& text)
{
    if (m_text == text) return;
    m_text = text;
    update();
}

void ColumnTileRowLayout::setTextScale(qreal textScale)
{
    if (m_textScale == textScale) return;
    m_textScale = textScale;
    update();
}

void ColumnTileRowLayout::update()
{
    // The tile-row layout keeps its own process-wide memo, so asking again is cheap.
    const OnboardingTileRow row = OnboardingTileRow::layout(m_text, style(), 1);
    m_result = tilesFor(row, m_tiles.size(), m_textScale);
    emit changed();
}
