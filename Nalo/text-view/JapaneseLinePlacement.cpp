/*
 * Turns measured run geometry into an overall size and into a slot for each child of a Japanese
 * text view. JapaneseTextLayout first breaks the runs for a width into placements, giving each run
 * a line, an x and a scale. bands then reserves room above each line for readings, and linesHeight
 * and lineTops stack the lines with their gaps. sizeThatFits and place both redo this from the
 * width, so they agree only when given the same width. Both also need a Cache that makeCache
 * builds from the children's sizes, with base texts first.
 */
#include "JapaneseLinePlacement.h"

#include <algorithm>
#include <cmath>

using JapaneseTextLayout::Placement;

qsizetype JapaneseLines::baseCount() const
{
    qsizetype count = 0;
    for (const JapaneseRunGeometry& g : geometry)
        count += g.bases.size();
    return count;
}

JapaneseLines::Cache JapaneseLines::makeCache(const QList<QSizeF>& childSizes) const
{
    Cache cache;
    // Only the first baseCount sizes are base texts. The tallest one sets textHeight, and because
    // the comparison is strict, a tie keeps the earlier index.
    const qsizetype count = std::min(baseCount(), childSizes.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (!cache.reference || childSizes[i].height() > cache.textHeight) {
            cache.reference = i;
            cache.textHeight = childSizes[i].height();
        }
    }
    return cache;
}

QList<Placement> JapaneseLines::placements(qreal width) const
{
    return JapaneseTextLayout::placements(geometry, alignment, balanced, glue, width);
}

QList<qreal> JapaneseLines::bands(const QList<Placement>& placements) const
{
    // The line count is the highest line index plus one, and there is always at least one line
    // even when there are no placements.
    qint64 lines = 1;
    for (const Placement& p : placements)
        lines = std::max(lines, p.line + 1);
    QList<qreal> out(lines, 0);
    out[0] = band;
    const qsizetype n = std::min(placements.size(), geometry.size());
    for (qsizetype r = 0; r < n; ++r)
        if (!geometry[r].readings.isEmpty() && placements[r].line >= 0) out[placements[r].line] = band;
    return out;
}

qreal JapaneseLines::linesHeight(const QList<qreal>& bands, qreal textHeight) const
{
    qreal height = 0;
    // Every line but the last adds its band, the text height and the gap; the last adds its band,
    // the text height and the mark thickness. For example, bands {5, 0} with textHeight 20,
    // lineGap 4 and markThickness 2 give 29 + 0 + 20 + 2 = 51.
    for (qsizetype k = 0; k + 1 < bands.size(); ++k)
        height += bands[k] + textHeight + lineGap;
    return height + (bands.isEmpty() ? 0 : bands.last()) + textHeight + markThickness;
}

QList<qint64> JapaneseLines::lineEnds(const QList<Placement>& placements) const
{
    QList<qint64> ends;
    // A run ends its line when it is the last run or when the next run is on a different line,
    // which assumes each line's runs are contiguous.
    for (qsizetype r = 0; r < placements.size(); ++r)
        if (r + 1 == placements.size() || placements[r + 1].line != placements[r].line) ends.append(r);
    return ends;
}

qreal JapaneseLines::runRight(qint64 run, const Placement& placement, const QList<qint64>& lineEnds) const
{
    const JapaneseRunGeometry& g = geometry[run];
    // Only a run that ends its line adds its right overhang to the extent; inside a line the
    // overhang is not counted.
    const qreal overhang = lineEnds.contains(run) ? g.rightOverhang() : 0;
    return placement.x + (g.width + overhang) * placement.scale;
}

QSizeF JapaneseLines::sizeThatFits(std::optional<qreal> width, const Cache& cache, const RomajiSize& romaji) const
{
    // With no width proposed, the runs are broken at the unlimited width.
    const qreal w = width.value_or(JapaneseTextLayout::unlimited);
    const QList<Placement> placed = placements(w);
    const QList<qint64> ends = lineEnds(placed);
    qreal widest = 0;
    const qsizetype n = std::min(placed.size(), geometry.size());
    for (qsizetype r = 0; r < n; ++r)
        widest = std::max(widest, runRight(r, placed[r], ends));
    qreal height = linesHeight(bands(placed), cache.textHeight);
    if (romaji) {
        // The romaji child is asked at the same width, or unspecified when that width is infinite,
        // and its width counts only up to w.
        const QSizeF size = romaji(std::isfinite(w) ? std::optional<qreal>(w) : std::nullopt);
        height += size.height() + romajiGap;
        widest = std::max(widest, std::min(w, size.width()));
    }
    qreal result = widest;
    // With a width, leading alignment reports only what is used, capped at w. Centre and trailing
    // alignment claim the whole width so they can shift text within it. If the result is infinite,
    // it falls back to widest.
    if (width) result = alignment == HorizontalAlignment::leading ? std::min(widest, w) : w;
    if (!std::isfinite(result)) result = widest;
    return {result, height};
}

qreal JapaneseLines::lead(qint64 run, const JapaneseRunGeometry::Box& box, const QList<Placement>& placements) const
{
    // Only the first box of a run that starts a line loses its lead, and centred text uses the
    // separate centred lead.
    const bool startsLine = run == 0 || placements[run].line != placements[run - 1].line;
    if (box.piece != 0 || !startsLine) return 0;
    const JapaneseRunGeometry& g = geometry[run];
    return alignment == HorizontalAlignment::center ? g.centredLead : g.lead;
}

QList<qreal> JapaneseLines::lineTops(const QList<qreal>& bands, qreal top, qreal textHeight) const
{
    QList<qreal> tops;
    qreal y = top;
    for (qreal b : bands) {
        tops.append(y + b);
        y += b + textHeight + lineGap;
    }
    return tops;
}

JapaneseLines::Slots JapaneseLines::place(const QRectF& bounds, std::optional<qreal> width, const Cache& cache) const
{
    Slots out;
    const qreal w = width && std::isfinite(*width) ? *width : bounds.width();
    const QList<Placement> placed = placements(w);
    const QList<qreal> lineBands = bands(placed);
    const QList<qreal> tops = lineTops(lineBands, bounds.top(), cache.textHeight);
    const qsizetype n = std::min(placed.size(), geometry.size());

    auto offered = [](const JapaneseRunGeometry::Box& box, qreal scale) {
        // A shrunk box is offered its scaled width; an unshrunk box gets two extra units of slack.
        return scale < 1 ? box.width * scale : box.width + 2;
    };
    for (qsizetype r = 0; r < n; ++r) {
        const Placement& p = placed[r];
        for (const JapaneseRunGeometry::Box& box : geometry[r].bases) {
            const qreal e = lead(r, box, placed);
            // The box centre, minus the lead, is scaled and then offset by the bounds and the
            // run's x. For example, box.x 10, width 20, lead 0, scale 1, p.x 30 and bounds.left 5
            // give (10+10)·1 + 5 + 30 = 55.
            const qreal x = (box.width * 0.5 + box.x - e) * p.scale + bounds.left() + p.x;
            out.bases.append(Slot{Slot::Anchor::topCentre, {x, tops[p.line]}, offered(box, p.scale), cache.textHeight});
        }
    }
    for (qsizetype r = 0; r < n; ++r) {
        const Placement& p = placed[r];
        for (const JapaneseRunGeometry::Box& box : geometry[r].readings) {
            // Readings hang with their bottom centre on the line's top, inside the band above the
            // base text, and take no lead.
            const qreal x = (box.width * 0.5 + box.x) * p.scale + bounds.left() + p.x;
            out.readings.append(
                Slot{Slot::Anchor::bottomCentre, {x, tops[p.line]}, offered(box, p.scale), std::nullopt});
        }
    }
    for (qint64 r : marked) {
        // Marked indexes outside the placed runs are ignored.
        if (r < 0 || r >= n) continue;
        const Placement& p = placed[r];
        const JapaneseRunGeometry& g = geometry[r];
        // The underline follows the base text where its first or last box moved.
        const qreal first = g.bases.isEmpty() ? 0 : lead(r, g.bases.first(), placed);
        const qreal last = g.bases.isEmpty() ? 0 : lead(r, g.bases.last(), placed);
        const qreal x = (g.markFrom - first) * p.scale + bounds.left() + p.x;
        // The underline starts a fifth of its thickness below the bottom of the base text.
        const qreal y = tops[p.line] + cache.textHeight + 0.2 * markThickness;
        // Both ends shift by their own box's lead, and the length is clamped at zero so it never
        // turns negative.
        const qreal length = std::max<qreal>(g.markTo - last - (g.markFrom - first), 0) * p.scale;
        out.marks.append(Slot{Slot::Anchor::topLeading, {x, y}, length, markThickness});
    }
    // The gauge spans the layout width at the top-left, with zero height.
    if (gauge) out.gauge = Slot{Slot::Anchor::topLeading, bounds.topLeft(), w, 0};
    if (hasRomaji) {
        // Romaji goes below all lines plus romajiGap and is offered the full bounds width, not w.
        const qreal y = bounds.top() + linesHeight(lineBands, cache.textHeight) + romajiGap;
        switch (alignment) {
        case HorizontalAlignment::center:
            out.romaji = Slot{Slot::Anchor::topCentre, {bounds.center().x(), y}, bounds.width(), std::nullopt};
            break;
        case HorizontalAlignment::trailing:
            out.romaji = Slot{Slot::Anchor::topTrailing, {bounds.right(), y}, bounds.width(), std::nullopt};
            break;
        case HorizontalAlignment::leading:
            out.romaji = Slot{Slot::Anchor::topLeading, {bounds.left(), y}, bounds.width(), std::nullopt};
            break;
        }
    }
    return out;
}

std::optional<qreal> JapaneseLines::firstBaseline(const Cache& cache, qreal referenceBaseline) const
{
    // With no base text or no reference child there is no baseline to report.
    if (baseCount() == 0 || !cache.reference) return std::nullopt;
    // The first line always keeps the full band, so the first baseline sits one band below the
    // reference child's own baseline.
    return referenceBaseline + band;
}

std::optional<qreal> JapaneseLines::lastBaseline(const Cache& cache, qreal referenceBaseline, qreal width) const
{
    if (baseCount() == 0 || !cache.reference) return std::nullopt;
    // Adds whole lines as linesHeight does but stops at the last line's band. bands always returns
    // at least one entry, so last() is valid.
    const QList<qreal> lineBands = bands(placements(width));
    qreal y = referenceBaseline;
    for (qsizetype k = 0; k + 1 < lineBands.size(); ++k)
        y += lineBands[k] + cache.textHeight + lineGap;
    return y + lineBands.last();
}
