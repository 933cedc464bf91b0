/*
 * Builds a line's Layout. It splits words into runs, finds the kana stretch on each side of every
 * run, measures each run's geometry with metrics for the point size and weight, and fills the
 * JapaneseLines settings that line placement reads. When the line holds digit rubies, it measures
 * again to give every reading one size and every number base one starting x.
 */
#include "JapaneseTextLayoutDriver.h"

#include <algorithm>
#include <cmath>

namespace JapaneseTextLayout {

Layout layout(const QList<MarkupWord>& words, HorizontalAlignment alignment, const QSet<qint64>& marks, bool balanced,
              bool hasRomaji, bool joinsParticles, qreal points, qreal weight, qreal rubyMargin, MeasureCache& cache)
{
    Layout out;
    out.metrics = JapaneseMetrics(points, weight, cache);
    out.runs = runs(words);
    const bool digitRubies = hasDigitRubies(out.runs);
    const qsizetype n = out.runs.size();

    // The first run gets no before-stretch and the last no after-stretch. A before-stretch looks
    // at the previous run and, if there is one, the run before it. An after-stretch looks at the
    // next run and the first piece of the run after that.
    QList<std::optional<KanaStretch>> before(n);
    QList<std::optional<KanaStretch>> after(n);
    for (qsizetype k = 0; k < n; ++k) {
        if (k > 0) {
            std::optional<QList<JapaneseRun::Piece>> twoBefore;
            if (k >= 2) twoBefore = out.runs[k - 2].pieces;
            before[k] = kanaBefore(twoBefore, out.runs[k - 1].pieces);
        }
        if (k + 1 < n) {
            std::optional<JapaneseRun::Piece> next;
            if (k + 2 < n && !out.runs[k + 2].pieces.isEmpty()) next = out.runs[k + 2].pieces.first();
            after[k] = kanaAfter(out.runs[k + 1].pieces, next);
        }
    }

    auto measureAll = [&](qreal digitStart, std::optional<qreal> cap) {
        QList<JapaneseRunGeometry> all;
        all.reserve(n);
        for (qsizetype k = 0; k < n; ++k)
            all.append(geometry(out.runs[k].pieces, out.metrics, before[k], after[k], rubyMargin, digitStart, cap,
                                digitRubies));
        return all;
    };

    out.geometry = measureAll(0, std::nullopt);
    if (digitRubies) {
        std::optional<qreal> cap;
        // At most three passes. Each pass gathers every sized reading box and stops once all sizes
        // are within 0.01 of the smallest; otherwise it remeasures with that smallest size as the
        // cap. For example, sizes 10, 9 and 9 lead to a pass capped at 9. The last cap is kept for
        // the start pass below.
        for (int pass = 0; pass < 3; ++pass) {
            QList<qreal> sizes;
            for (const JapaneseRunGeometry& g : std::as_const(out.geometry))
                for (const JapaneseRunGeometry::Box& box : g.readings)
                    if (box.size) sizes.append(*box.size);
            if (sizes.isEmpty()) break;
            const qreal smallest = *std::min_element(sizes.begin(), sizes.end());
            if (std::none_of(sizes.begin(), sizes.end(), [&](qreal s) { return s > smallest + 0.01; })) break;
            out.geometry = measureAll(0, smallest);
            cap = smallest;
        }
        const QList<qreal> starts = digitStarts(0, n, out.runs, out.geometry);
        // If any number base starts more than 0.25 left of the furthest start, every run is
        // remeasured with that furthest x as digitStart and the same cap. For example, starts of 2
        // and 3 lead to a remeasure at 3.
        if (!starts.isEmpty()) {
            const qreal furthest = *std::max_element(starts.begin(), starts.end());
            if (std::any_of(starts.begin(), starts.end(), [&](qreal s) { return s < furthest - 0.25; }))
                out.geometry = measureAll(furthest, cap);
        }
    }

    JapaneseLines& lines = out.lines;
    lines.geometry = out.geometry;
    lines.marked = markedRuns(out.runs, marks);
    lines.alignment = alignment;
    lines.balanced = balanced;
    lines.band = out.metrics.band;
    // These spacings scale with the point size. At 20 points the line gap is round(2.4) = 2, the
    // mark thickness of 1.8 is raised to the minimum of 2, and the romaji gap is round(3.6) = 4.
    lines.lineGap = std::round(points * 0.12);
    lines.markThickness = std::max<qreal>(points * 0.09, 2);
    lines.romajiGap = std::round(points * 0.18);
    lines.hasRomaji = hasRomaji;
    // Without joinsParticles the glue keeps its default, and only lines.gauge is forced below.
    if (joinsParticles) lines.glue = glue(out.runs, words);
    lines.gauge = false;
    return out;
}

}
