/*
 * Breaks a line's runs into lines and places them. breakLines groups each glued run with the run
 * before it and fills lines greedily. It then either bisects for a narrower width that evens the
 * lines out, or moves runs to tidy a lone short last or first line. placements takes widths and
 * overhangs from each run's geometry, calls breakLines with no gap, then shrinks any overfull line
 * and aligns each line inside the width. mapPlacements applies a caller's function to each run.
 */
#include "JapaneseTextLayout.h"

#include <algorithm>
#include <cmath>

namespace JapaneseTextLayout {

namespace {

// An index outside the list reads as 0 here and as false below, so shorter overhang or glue lists
// mean no overhang and no glue for the missing runs.
qreal at(const QList<qreal>& list, qint64 i)
{
    return i >= 0 && i < list.size() ? list[i] : 0;
}

bool at(const QList<bool>& list, qint64 i)
{
    return i >= 0 && i < list.size() && list[i];
}

using Lines = QList<QList<qint64>>;

// Holds references to breakLines' argument lists, so it is valid only during that call.
struct Breaker {
    const QList<qreal>& widths;
    const QList<qreal>& left;
    const QList<qreal>& right;
    qreal gap;
    QList<QList<qint64>> groups;

    // Fills lines greedily, a glue group at a time; a group wider than the width still
    // gets a line of its own.
    Lines fill(qreal maximum) const
    {
        Lines lines;
        QList<qint64> current;
        qreal x = 0;
        for (const QList<qint64>& group : groups) {
            qreal w = qreal(group.size() - 1) * gap;
            for (qint64 run : group)
                w += at(widths, run);
            // A line that already has runs breaks before a group whose gap, width and last-run
            // right overhang would pass the maximum. For example, with a maximum of 100, x at 60,
            // gap 0 and a group 45 wide, 105 > 100 starts a new line. An empty line always takes
            // the group.
            if (!current.isEmpty() && x + gap + w + at(right, group.last()) > maximum) {
                lines.append(current);
                current.clear();
            }
            // A fresh line counts its first run's left overhang in x, which the break test above
            // then carries along.
            if (current.isEmpty())
                x = w + at(left, group.first());
            else
                x += w + gap;
            current.append(group);
        }
        if (!current.isEmpty()) lines.append(current);
        return lines;
    }
};

}

QList<QList<qint64>> breakLines(const QList<qreal>& widths, bool balanced, const QList<qreal>& leftOverhangs,
                                const QList<qreal>& rightOverhangs, const QList<bool>& glue, bool firstLineFix,
                                qreal gap, qreal width)
{
    Breaker breaker{widths, leftOverhangs, rightOverhangs, gap, {}};
    // Run 0 always opens a group, even if glued. Glue {false, true, false, true} gives groups {0,
    // 1} and {2, 3}.
    for (qint64 run = 0; run < widths.size(); ++run) {
        if (at(glue, run) && !breaker.groups.isEmpty())
            breaker.groups.last().append(run);
        else
            breaker.groups.append(QList<qint64>{run});
    }

    Lines lines = breaker.fill(width);
    const bool finite = std::isfinite(width);
    // With an infinite width, or when everything fits on one line, the greedy result stands.
    if (!finite || lines.size() < 2) return lines;

    if (balanced) {
        // The narrowest width that still needs no more lines evens them out.
        qreal widest = 0;
        for (qreal w : widths)
            widest = std::max(widest, w);
        // Runs 24 bisection steps between the widest single run (no wider than the given width)
        // and the given width. high starts at the width, whose fill gives exactly count lines, so
        // fill(high) never needs more lines than the greedy result.
        qreal low = std::min(widest, width);
        qreal high = width;
        const qsizetype count = lines.size();
        for (int step = 0; step < 24; ++step) {
            const qreal mid = (low + high) * 0.5;
            if (breaker.fill(mid).size() <= count)
                high = mid;
            else
                low = mid;
        }
        return breaker.fill(high);
    }

    // A last line of one short run takes the last breakable runs of the line before.
    if (lines.last().size() == 1 && at(widths, lines.last().first()) < width / 3) {
        // Only applies when the last line is one run narrower than a third of the width. j steps
        // back past glued runs so the moved tail starts a group, and j ≥ 1 leaves the line before
        // with at least one run. For example, at width 300 with {0, 1, 2} then {3} of width 50,
        // runs 2 and 3 move together if they fit.
        QList<qint64>& before = lines[lines.size() - 2];
        qsizetype j = before.size() - 1;
        while (j >= 1 && at(glue, before[j]))
            --j;
        if (j >= 1) {
            QList<qint64> candidate = before.mid(j);
            candidate.append(lines.last().first());
            qreal w = at(leftOverhangs, candidate.first()) + at(rightOverhangs, candidate.last())
                      + qreal(candidate.size() - 1) * gap;
            for (qint64 run : candidate)
                w += std::min(width, at(widths, run));
            if (w <= width) {
                before.resize(j);
                lines.last() = candidate;
            }
        }
    }

    // A first line of one short run joins a second line that cannot be broken.
    if (firstLineFix && lines.first().size() == 1 && at(widths, lines.first().first()) < width / 3) {
        // Only applies with firstLineFix (placements passes it for non-centred lines), when the
        // first line is one run under a third of the width and every run after the first on the
        // second line is glued. The joined line is kept if the width is at least 85 % of its
        // width. For example, 340 wide fits in 300, because 300 ≥ 289, and the overflow is then
        // shrunk in placements.
        const QList<qint64>& second = lines[1];
        const bool unbreakable =
            std::all_of(second.begin() + 1, second.end(), [&](qint64 run) { return at(glue, run); });
        if (unbreakable) {
            QList<qint64> joined = lines.first() + second;
            qreal w = at(leftOverhangs, joined.first()) + at(rightOverhangs, joined.last());
            for (qint64 run : joined)
                w += at(widths, run);
            if (width >= 0.85 * w) {
                lines.removeAt(1);
                lines.first() = joined;
            }
        }
    }
    return lines;
}

QList<Placement> placements(const QList<JapaneseRunGeometry>& geometry, HorizontalAlignment alignment, bool balanced,
                            const QList<bool>& glue, qreal width)
{
    QList<qreal> widths;
    QList<qreal> left;
    QList<qreal> right;
    for (const JapaneseRunGeometry& g : geometry) {
        widths.append(g.width);
        // Where a line starts, the part of the first reading that may stand in the margin
        // does not push the text in; centred lines keep the whole overhang.
        left.append(alignment == HorizontalAlignment::center ? g.leftOverhang() : g.leftOverhang() - g.hang);
        right.append(g.rightOverhang());
    }
    // The gap is 0, so runs abut and any spacing lies within each run's own width.
    const Lines lines =
        breakLines(widths, balanced, left, right, glue, alignment != HorizontalAlignment::center, 0, width);

    // Runs left out of every line keep a default Placement, and an empty geometry gives an empty
    // result.
    QList<Placement> out(geometry.size());
    const bool finite = std::isfinite(width);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QList<qint64>& line = lines[i];
        if (line.isEmpty()) continue;
        qreal natural = left[line.first()] + right[line.last()];
        for (qint64 run : line)
            natural += widths[run];
        qreal f = 1;
        qreal offset = 0;
        if (finite) {
            // An overfull line shrinks to fit. For example, a natural width of 400 in a width of
            // 300 gives f = 0.75, used 300 and offset 0. With an infinite width, f stays 1 and the
            // offset 0 for any alignment.
            f = natural > width ? width / natural : 1;
            const qreal used = natural * f;
            if (alignment == HorizontalAlignment::center)
                offset = (width - used) * 0.5;
            else if (alignment == HorizontalAlignment::trailing)
                offset = width - used;
        }
        qreal x = offset + left[line.first()] * f;
        for (qint64 run : line) {
            out[run] = Placement{i, x, f};
            x += widths[run] * f;
        }
    }
    return out;
}

// Stops at the shorter list and passes each run's index along with its placement and geometry.
QList<qreal> mapPlacements(const QList<Placement>& placements, const QList<JapaneseRunGeometry>& geometry,
                           const std::function<qreal(qint64, const Placement&, const JapaneseRunGeometry&)>& transform)
{
    QList<qreal> out;
    const qsizetype n = std::min(placements.size(), geometry.size());
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        out.append(transform(i, placements[i], geometry[i]));
    return out;
}

}
