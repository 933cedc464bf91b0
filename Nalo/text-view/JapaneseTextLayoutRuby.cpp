/*
 * Places the bases and ruby readings of one Japanese run along a line, picking each reading's size
 * from a largest-first list of candidates until the reading fits over its base plus the overhang
 * allowed on each side. geometry walks the pieces in order. Pieces without a reading become plain
 * boxes. Two or more consecutive readings go through groupBoxes. A lone reading is handled inline,
 * where a numeric base may be kerned, other bases are spread, and all-digit readings can be
 * aligned to digitStart. How far a reading may overhang depends on the kana beside it, found
 * through sideBefore, sideAfter and localKana. geometry also records the first piece's hang and
 * lead and the mark span between leading and trailing punctuation.
 */
#include "JapaneseTextLayout.h"

#include <algorithm>
#include <cmath>

namespace JapaneseTextLayout {

namespace {

// Whole numbers with halves away from zero.
qreal nearest(qreal v)
{
    return std::round(v);
}

qreal clampTo(qreal v, qreal low, qreal high)
{
    // Expects low <= high; if low exceeds high the result is always low.
    return std::max(low, std::min(v, high));
}

bool holdsDigit(const QString& text)
{
    const QStringList list = characters(text);
    return std::any_of(list.begin(), list.end(), isDigit);
}

// A word reading may reach over half of the kana or punctuation right beside it, and
// never more than one ruby em.
qreal wordAllowance(const std::optional<KanaStretch>& side, const JapaneseMetrics& metrics, qreal size)
{
    // With no neighbour context, or no kana beside the base, the reading may not overhang at all.
    if (!side || side->kana.isEmpty()) return 0;
    // For the before side, pieces arrive reversed, so the first character is always the one
    // touching the base.
    const QString nearestCharacter = characters(side->kana).first();
    if (isDigit(nearestCharacter) || !isKanaOrPunctuation(nearestCharacter)) return 0;
    // Example: a neighbour 20 wide with a ruby em of 8 gives min(10, 8) = 8.
    return std::min(0.5 * metrics.baseWidth(nearestCharacter), metrics.rubyEm(size));
}

qreal numberAllowance(const std::optional<KanaStretch>& side, const JapaneseMetrics& metrics, qreal size,
                      bool digitRubies)
{
    // When digit rubies are active on the line, a quarter ruby em is subtracted from the half-kana
    // reach that kanaOverhang allows.
    const qreal taken = digitRubies ? metrics.rubyEm(size) * 0.25 : 0;
    return kanaOverhang(side ? std::optional<QString>(side->kana) : std::nullopt, side && side->rubyBeyond, metrics,
                        size, taken);
}

qreal allowance(const QString& base, const std::optional<KanaStretch>& side, const JapaneseMetrics& metrics, qreal size,
                bool digitRubies)
{
    // A base holding any digit uses the number rule; all other bases use the word rule.
    return holdsDigit(base) ? numberAllowance(side, metrics, size, digitRubies) : wordAllowance(side, metrics, size);
}

// Rebuilds pieces 0..end-1 in reverse order, with each text's characters also reversed and
// readings kept, so a forward walk reads outward leftwards from position end.
QList<JapaneseRun::Piece> reversedPieces(const QList<JapaneseRun::Piece>& pieces, qsizetype end)
{
    QList<JapaneseRun::Piece> out;
    out.reserve(end);
    for (qsizetype k = end - 1; k >= 0; --k) {
        QStringList list = characters(pieces[k].text);
        std::reverse(list.begin(), list.end());
        out.append(JapaneseRun::Piece{list.join(QString()), pieces[k].reading});
    }
    return out;
}

std::optional<KanaStretch> sideBefore(const QList<JapaneseRun::Piece>& pieces, qsizetype start,
                                      const std::optional<KanaStretch>& before)
{
    // At the run's start, the neighbouring context supplied by the caller is used unchanged.
    if (start == 0) return before;
    return localKana(reversedPieces(pieces, start), before);
}

std::optional<KanaStretch> sideAfter(const QList<JapaneseRun::Piece>& pieces, qsizetype end,
                                     const std::optional<KanaStretch>& after)
{
    // Past the last piece, the caller's after context is used unchanged.
    if (end >= pieces.size()) return after;
    return localKana(pieces.mid(end), after);
}

// Measurements for one candidate ruby size: the reading's width and the overhang allowed before
// and after the base.
struct SingleReading {
    qreal size = 0;
    qreal width = 0;
    qreal before = 0;
    qreal after = 0;
};

}

// Returns candidates largest first, with no repeats of the last value. Example, size 20: first
// max(10, 9) = 10; second max(10, 6.5) = 10 is not smaller, so it is skipped; third round(18) *
// 0.5 = 9 is added, giving [10, 9]. Size 13: first max(7, 9) = 9; second 6.5 is added; third
// max(6, 6.5) = 6.5 is not below 6.5, giving [9, 6.5].
QList<qreal> rubySizes(qreal size)
{
    QList<qreal> sizes{std::max<qreal>(nearest(size * 0.5), 9)};
    const qreal second = std::max<qreal>(nearest(size) * 0.5, 6.5);
    if (sizes.last() > second) sizes.append(second);
    const qreal third = std::max<qreal>(nearest(size * 0.9) * 0.5, 6.5);
    if (third < sizes.last()) sizes.append(third);
    return sizes;
}

QList<qreal> rubySizes(qreal cap, bool all, bool firstTwo, qreal size)
{
    const QList<qreal> candidates = rubySizes(size);
    QList<qreal> sizes = candidates;
    if (firstTwo && sizes.size() > 2) sizes.resize(2);
    if (all) return sizes;
    // Drops sizes above the cap, with 0.01 of tolerance for rounding.
    sizes.removeIf([cap](qreal s) { return s > cap + 0.01; });
    // If every candidate exceeds the cap, the smaller of the last candidate and the cap is used,
    // so the list is never empty.
    if (sizes.isEmpty()) sizes.append(std::min(candidates.last(), cap));
    return sizes;
}

// Overhang allowed over neighbouring kana: the sum of their rounded-up widths, or half that minus
// taken when another ruby lies beyond the kana, capped at two ruby ems. Example: widths 10.2 and
// 9.8 sum to 11 + 10 = 21; with rubyBeyond and taken 2 this gives 8.5; with an em of 8 the cap is
// 16, so 8.5 is returned.
qreal kanaOverhang(const std::optional<QString>& kana, bool rubyBeyond, const JapaneseMetrics& metrics, qreal size,
                   qreal taken)
{
    if (!kana || kana->isEmpty()) return 0;
    qreal sum = 0;
    for (const QString& character : characters(*kana))
        sum += std::ceil(metrics.baseWidth(character));
    const qreal reach = rubyBeyond ? std::max<qreal>(sum * 0.5 - taken, 0) : sum;
    return std::min(reach, 2 * metrics.rubyEm(size));
}

// Measures a group's readings at one size. Example: widths 10, 12 and 8 with an em of 8 give a gap
// of 2 and a total of 30 + 2 * 2 = 34.
GroupReadingMeasure groupReadings(const QStringList& readings, const JapaneseMetrics& metrics, bool digitRubies,
                                  const std::optional<KanaStretch>& before, qreal size, qreal baseWidth,
                                  const QList<JapaneseRun::Piece>& pieces, const std::optional<KanaStretch>& after)
{
    GroupReadingMeasure measure;
    measure.widths = metrics.rubyWidths(readings, size);
    const qreal em = metrics.rubyEm(size);
    measure.gap = em * 0.25;
    qreal sum = 0;
    for (qreal w : measure.widths)
        sum += w;
    measure.total = sum + qreal(std::max<qsizetype>(readings.size() - 1, 0)) * measure.gap;
    // wider compares only the readings' widths, without gaps, against the base.
    const bool wider = sum > baseWidth + 0.01;
    // Readings wider than their bases keep half an em away from a ruby group that
    // stands right beside them.
    auto side = [&](const std::optional<KanaStretch>& context, const QString& base) {
        if (wider && context && context->kana.isEmpty() && context->rubyBeyond) return -0.5 * em;
        return allowance(base, context, metrics, size, digitRubies);
    };
    // Side allowances are computed only when there are pieces, from the first and last base texts.
    if (!pieces.isEmpty()) {
        measure.before = side(before, pieces.first().text);
        measure.after = side(after, pieces.last().text);
    }
    return measure;
}

// Lays out consecutive pieces that all carry readings. Bases sit side by side from x0, readings
// start centred over their bases, then are pushed apart to keep a gap while staying within the
// allowed overhang. Box indices are start + k.
GroupBoxes groupBoxes(const QList<JapaneseRun::Piece>& pieces, qint64 start, qreal cursor,
                      const JapaneseMetrics& metrics, const std::optional<KanaStretch>& before, qreal rubyMargin,
                      const std::optional<KanaStretch>& after, std::optional<qreal> cap, bool digitRubies)
{
    GroupBoxes out;
    const qsizetype n = pieces.size();
    if (n == 0) return out;
    QList<qreal> bw;
    QStringList readings;
    qreal base = 0;
    for (const JapaneseRun::Piece& piece : pieces) {
        bw.append(metrics.baseWidth(piece.text));
        base += bw.last();
        // A piece without a reading contributes an empty reading string.
        readings.append(piece.reading.value_or(QString()));
    }

    // With no cap, every candidate size is tried.
    const QList<qreal> candidates = rubySizes(cap.value_or(0), !cap.has_value(), false, metrics.points);
    qreal size = candidates.first();
    GroupReadingMeasure m = groupReadings(readings, metrics, digitRubies, before, size, base, pieces, after);
    for (qsizetype c = 1; c < candidates.size(); ++c) {
        // Stops at the first size whose total fits the bases plus both allowances; otherwise the
        // smallest candidate is kept even if it still overflows.
        if (!(m.total > base + m.before + m.after)) break;
        size = candidates[c];
        m = groupReadings(readings, metrics, digitRubies, before, size, base, pieces, after);
    }

    // Width the readings still need beyond the bases and allowances; it widens the group's
    // advance.
    const qreal excess = std::max<qreal>(m.total - base - m.before - m.after, 0);
    // When there is more room after than before, the bases shift right by up to excess. Example:
    // before 0, after 4, excess 6: shift = 5, so x0 = cursor + min(6, 5) = cursor + 5.
    const qreal shift = (m.after + excess - m.before) * 0.5;
    const qreal x0 = shift > 0 ? cursor + std::min(excess, shift) : cursor;

    QList<qreal> centred;
    qreal x = x0;
    for (qsizetype k = 0; k < n; ++k) {
        out.bases.append(JapaneseRunGeometry::Box{pieces[k].text, x, bw[k], std::nullopt, start + k, false});
        centred.append(x + (bw[k] - m.widths[k]) * 0.5);
        x += bw[k];
    }

    const QList<qreal>& rw = m.widths;
    const qreal gap = m.gap;
    // Left to right, moves each later reading right until it clears the previous one by gap.
    auto pushForward = [&](QList<qreal>& p) {
        for (qsizetype k = 0; k + 1 < n; ++k)
            p[k + 1] = std::max(p[k + 1], p[k] + rw[k] + gap);
    };
    // Right to left, moves each earlier reading left until it clears the next one by gap.
    auto pushBackward = [&](QList<qreal>& p) {
        for (qsizetype k = n - 1; k >= 1; --k)
            p[k - 1] = std::min(p[k - 1], p[k] - gap - rw[k - 1]);
    };
    QList<qreal> forward = centred;
    pushForward(forward);
    QList<qreal> backward = centred;
    pushBackward(backward);
    // The forward and backward solutions are combined with midpoints as a starting layout.
    QList<qreal> xs = midpoints(forward, backward);

    // Keeps the first reading from starting further left than its allowance, then restores gaps to
    // the right.
    xs[0] = std::max(xs[0], cursor - m.before);
    pushForward(xs);
    // Keeps the last reading from ending past the group's right limit. The backward pass runs
    // last, so gaps win over the left limit.
    xs[n - 1] = std::min(xs[n - 1], cursor + base + excess + m.after - rw[n - 1]);
    pushBackward(xs);

    out.readings = readingBoxes(readings, xs, rw, size, start);
    out.advance = base + excess;
    // hang is how far the first reading starts left of the first base, clamped to between 0 and
    // the smaller of rubyMargin and one ruby em.
    out.hang = clampTo(x0 - xs[0], 0, std::min(rubyMargin, metrics.rubyEm(size)));
    return out;
}

JapaneseRunGeometry geometry(const QList<JapaneseRun::Piece>& pieces, const JapaneseMetrics& metrics,
                             const std::optional<KanaStretch>& before, const std::optional<KanaStretch>& after,
                             qreal rubyMargin, qreal digitStart, std::optional<qreal> cap, bool digitRubies)
{
    JapaneseRunGeometry g;
    qreal cursor = 0;
    const qsizetype n = pieces.size();
    qsizetype i = 0;
    // cursor is the running x. Each branch adds the width it uses and advances i past the pieces
    // it consumed.
    while (i < n) {
        const JapaneseRun::Piece& piece = pieces[i];
        qreal baseWidth = metrics.baseWidth(piece.text);
        if (!piece.reading) {
            g.bases.append(JapaneseRunGeometry::Box{piece.text, cursor, baseWidth, std::nullopt, i, false});
            cursor += baseWidth;
            ++i;
            continue;
        }

        // Two or more consecutive pieces with readings are laid out together as one group.
        if (i + 1 < n && pieces[i + 1].reading) {
            qsizetype end = i + 1;
            while (end < n && pieces[end].reading)
                ++end;
            const GroupBoxes group =
                groupBoxes(pieces.mid(i, end - i), i, cursor, metrics, sideBefore(pieces, i, before), rubyMargin,
                           sideAfter(pieces, end, after), cap, digitRubies);
            g.bases.append(group.bases);
            g.readings.append(group.readings);
            // Only a group at the run's start sets hang.
            if (i == 0) g.hang = group.hang;
            cursor += group.advance;
            i = end;
            continue;
        }

        const std::optional<KanaStretch> sideB = sideBefore(pieces, i, before);
        const std::optional<KanaStretch> sideA = sideAfter(pieces, i + 1, after);
        const QString& base = piece.text;
        const QString& reading = *piece.reading;
        const bool number = holdsDigit(base);
        // An empty base never counts as all digits.
        const bool allDigits = !base.isEmpty() && isAllDigits(base);

        // All-digit bases on a line with digit rubies try at most the first two sizes.
        const QList<qreal> candidates =
            rubySizes(cap.value_or(0), !cap.has_value(), digitRubies && allDigits, metrics.points);
        auto measureAt = [&](qreal size) {
            return SingleReading{size, metrics.rubyWidth(reading, size),
                                 allowance(base, sideB, metrics, size, digitRubies),
                                 allowance(base, sideA, metrics, size, digitRubies)};
        };
        SingleReading r = measureAt(candidates.first());
        for (qsizetype c = 1; c < candidates.size(); ++c) {
            if (!(r.width > baseWidth + r.before + r.after)) break;
            r = measureAt(candidates[c]);
        }

        bool kern = false;
        // A numeric base outside digit-ruby mode may use its kerned width, but only if that is
        // narrower by more than 0.01 and the reading still fits over it plus both allowances.
        if (number && !(digitRubies && allDigits)) {
            const qreal kerned = metrics.baseWidth(base, true);
            if (kerned < baseWidth - 0.01 && r.width <= kerned + r.before + r.after + 0.01) {
                kern = true;
                baseWidth = kerned;
            }
        }

        // Splits the reading's overflow d between the two sides, and whatever the allowances
        // cannot take becomes excess. Example: d = 10, before 3, after 6: half = 5, useBefore =
        // min(5, 3) = 3, useAfter = min(7, 6) = 6, excess = 1.
        const qreal d = r.width - baseWidth;
        qreal useBefore = 0;
        qreal useAfter = 0;
        qreal excess = 0;
        if (d > 0) {
            const qreal half = std::min(r.after, d * 0.5);
            useBefore = std::min(d - half, r.before);
            useAfter = std::min(d - useBefore, r.after);
            excess = d - useBefore - useAfter;
        }

        // Numbers of a line with several number readings start their digits at one x.
        if (digitRubies && allDigits && digitStart > excess * 0.5 + 0.01) {
            // Grows excess by 2t and reduces useBefore by t, so the base, placed at cursor +
            // excess / 2, starts exactly at cursor + digitStart. Example: digitStart 4, excess 2
            // gives t = 3, excess 8, and the base at cursor + 4.
            const qreal t = digitStart - excess * 0.5;
            useBefore -= t;
            excess += 2 * t;
        }

        const qreal em = metrics.rubyEm(r.size);
        if (i == 0) {
            if (!number) {
                const qsizetype units = baseUnits(base).size();
                // Spreading gives each unit excess / units of extra width with the unit centred in
                // it, so the first glyph starts excess / (2 * units) into its cell.
                const qreal q = excess > 0 && units > 0 ? excess / (2 * qreal(units)) : 0;
                g.hang = clampTo(useBefore + q, 0, std::min(rubyMargin, em));
            } else {
                // For a number, hang takes as much of useBefore + excess as the limit allows. lead
                // keeps the rest, capped at a quarter of the font points and offset by half the
                // excess, because the base sits excess / 2 into its cell.
                const qreal reach = clampTo(useBefore + excess, 0, std::min(rubyMargin, em));
                g.hang = reach;
                g.lead = std::min(useBefore + excess - reach, metrics.points * 0.25) - excess * 0.5;
                g.centredLead = std::min<qreal>(metrics.points * 0.25 - excess * 0.5, 0);
            }
        }

        // Only non-numeric bases are spread to absorb excess; other bases are one box centred in
        // the widened space and carry the kern flag.
        if (excess > 0 && !number) {
            // Spread the base: each unit in the middle of a cell widened by the same amount.
            const QStringList units = baseUnits(base);
            // An empty base yields no units, so no base box is added for it.
            if (!units.isEmpty()) {
                QList<qreal> unitWidths;
                qreal sum = 0;
                for (const QString& unit : units) {
                    unitWidths.append(metrics.baseWidth(unit));
                    sum += unitWidths.last();
                }
                // added also spreads any difference between the whole text's width and the sum of
                // unit widths. Example: baseWidth 40, excess 8 and units 20 + 20 give added = 4
                // and cells 24 wide.
                const qreal added = (baseWidth + excess - sum) / qreal(units.size());
                qreal x = cursor;
                for (qsizetype u = 0; u < units.size(); ++u) {
                    g.bases.append(
                        JapaneseRunGeometry::Box{units[u], x, unitWidths[u] + added, std::nullopt, i, false});
                    x += unitWidths[u] + added;
                }
            }
        } else {
            g.bases.append(JapaneseRunGeometry::Box{base, cursor + excess * 0.5, baseWidth, std::nullopt, i, kern});
        }

        // A wider reading starts useBefore left of the cursor; a narrower one is centred over the
        // base.
        const qreal readingX = baseWidth < r.width ? cursor - useBefore : cursor + (baseWidth - r.width) * 0.5;
        g.readings.append(JapaneseRunGeometry::Box{reading, readingX, r.width, r.size, i, false});
        cursor += baseWidth + excess;
        ++i;
    }

    g.width = cursor;
    const QString leading = leadingPunctuation(pieces);
    const QString trailing = trailingPunctuation(pieces);
    // The mark span runs from the first base's x past any leading punctuation to the last base's
    // end before any trailing punctuation, and never ends before it starts.
    g.markFrom = (g.bases.isEmpty() ? 0 : g.bases.first().x) + (leading.isEmpty() ? 0 : metrics.baseWidth(leading));
    if (g.bases.isEmpty()) {
        g.markTo = g.markFrom;
    } else {
        const JapaneseRunGeometry::Box& last = g.bases.last();
        g.markTo = std::max(g.markFrom, last.x + last.width - (trailing.isEmpty() ? 0 : metrics.baseWidth(trailing)));
    }
    return g;
}

}
