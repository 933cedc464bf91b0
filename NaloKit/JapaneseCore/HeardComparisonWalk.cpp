/*
 * Explains which expected words a heard path gets wrong. walk flattens the path into one key
 * sequence that records each key's entry and each step's key range. It fills an edit-distance
 * table against the expected keys and backtraces it three times: neutrally, preferring insertions,
 * and preferring deletions. Among the walks that mark the fewest words, it drops those that blame
 * a word heard exactly. It then prefers fewer steps split across words, and after that fewer っ
 * keys straddling a word boundary. The chosen walk supplies the per-step exact flags,
 * digit-matched words, heard text for mismatched words, extra steps and the sorted mismatch list;
 * `word` maps each expected key index to its markup word.
 */
#include "HeardComparison.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace HeardComparison {

namespace {

// The expected keys of each markup word, ascending.
QMap<qint64, QList<qint64>> keysByWord(const QList<qint64>& word)
{
    // QMap keeps words ascending, and indices are appended in order, so each list is ascending
    // too.
    QMap<qint64, QList<qint64>> keys;
    for (qsizetype j = 0; j < word.size(); ++j)
        keys[word[j]].append(j);
    return keys;
}

qint64 wordOf(const Walk& walk, const QList<qint64>& word, qint64 i)
{
    // Requires key i to be aligned, since the optional is dereferenced unchecked.
    return word[*walk.alignedTo[i]];
}

bool aligned(const Walk& walk, qint64 i)
{
    return walk.alignedTo[i].has_value();
}

// The heard keys from `start` match the word's keys one to one.
bool matchesAt(qint64 start, const QList<qint64>& wordKeys, const QList<quint64>& expected, const FlatPath& flat)
{
    // Requires the range from start to be as long as wordKeys; callers check the length first.
    for (qsizetype m = 0; m < wordKeys.size(); ++m) {
        const size_t i = size_t(start + m);
        if (!keyMatches(expected[wordKeys[m]], flat.keys[i], flat.alternates[i])) return false;
    }
    return true;
}

// A word blamed by this walk was in fact heard exactly, in one step or in the run
// of steps its aligned keys fall in.
bool blamesExactWord(const Walk& walk, const QList<quint64>& expected, const QList<qint64>& word,
                     const QMap<qint64, QList<qint64>>& wordKeys, const FlatPath& flat)
{
    const qint64 n = qint64(flat.keys.size());
    // Returns true as soon as any marked word turns out to be heard exactly.
    for (const qint64 w : walk.marked) {
        const QList<qint64> keys = wordKeys.value(w);
        std::vector<qint64> entries;
        for (qint64 i = 0; i < n; ++i)
            if (aligned(walk, i) && wordOf(walk, word, i) == w) entries.push_back(flat.entryOf[size_t(i)]);
        if (entries.empty()) continue;
        for (const qint64 e : entries) {
            const qint64 start = flat.starts[size_t(e)];
            // First test: a single step whose key count equals the word's and whose keys match it.
            if (flat.ends[size_t(e)] - start == keys.size() && matchesAt(start, keys, expected, flat)) return true;
        }
        // Second test: the span from the first to the last step touching the word.
        const qint64 start = flat.starts[size_t(entries.front())];
        const qint64 end = flat.ends[size_t(entries.back())];
        if (end - start == keys.size() && matchesAt(start, keys, expected, flat)) return true;
    }
    return false;
}

// っ keys aligned with the end of one expected word and followed by a key of the next.
qint64 straddlingGeminates(const Walk& walk, const QList<qint64>& word, const FlatPath& flat)
{
    // The packed key is computed once and reused on later calls.
    static const quint64 geminate = packKey(u"Q");
    const qint64 n = qint64(flat.keys.size());
    qint64 count = 0;
    for (qint64 i = 0; i + 1 < n; ++i) {
        if (flat.keys[size_t(i)] != geminate || !aligned(walk, i) || !aligned(walk, i + 1)) continue;
        // Counted only when the geminate and the key after it are aligned to different words.
        if (wordOf(walk, word, i) != wordOf(walk, word, i + 1)) ++count;
    }
    return count;
}

// The word an extra heard key is blamed on, if any.
std::optional<qint64> blame(qint64 x, const Walk& walk, const QList<qint64>& word, const FlatPath& flat)
{
    const qint64 n = qint64(flat.keys.size());
    // The search looks first only within the extra key's own step.
    const qint64 entry = flat.entryOf[size_t(x)];
    const qint64 start = flat.starts[size_t(entry)];
    const qint64 end = flat.ends[size_t(entry)];

    // Between two keys of one word inside its own step.
    std::optional<qint64> before, after;
    for (qint64 i = x - 1; i >= start; --i)
        if (aligned(walk, i)) {
            before = i;
            break;
        }
    for (qint64 i = x + 1; i < end; ++i)
        if (aligned(walk, i)) {
            after = i;
            break;
        }
    // Example: in-step neighbours aligned to word 2 on both sides of x blame word 2.
    if (before && after && wordOf(walk, word, *before) == wordOf(walk, word, *after))
        return wordOf(walk, word, *before);

    // The word most of its step's aligned keys belong to.
    QMap<qint64, qint64> counts;
    for (qint64 i = start; i < end; ++i)
        if (aligned(walk, i)) ++counts[wordOf(walk, word, i)];
    if (!counts.isEmpty()) {
        qint64 best = counts.firstKey();
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(best)) best = it.key();  // ascending keys: the lower word wins a tie
        return best;
    }

    // A whole extra step inside a word.
    before.reset();
    after.reset();
    for (qint64 i = start - 1; i >= 0; --i)
        if (aligned(walk, i)) {
            before = i;
            break;
        }
    for (qint64 i = end; i < n; ++i)
        if (aligned(walk, i)) {
            after = i;
            break;
        }
    if (before && after && wordOf(walk, word, *before) == wordOf(walk, word, *after))
        return wordOf(walk, word, *before);
    // An extra key that none of the rules places marks no word.
    return std::nullopt;
}

}

FlatPath flatten(const PreparedHeard& heard, const Path& path)
{
    FlatPath flat;
    for (qsizetype e = 0; e < path.size(); ++e) {
        const StepReading reading = stepKeys(heard.steps[path[e].step], path[e].context);
        // starts and ends give each entry's half-open key range, so a keyless step gets start ==
        // end.
        flat.starts.push_back(qint64(flat.keys.size()));
        for (qsizetype m = 0; m < reading.keys.size(); ++m) {
            flat.keys.push_back(reading.keys[m]);
            // Only a step's first key carries an alternate, and 0 stands for none.
            flat.alternates.push_back(m == 0 ? reading.alternate : 0);
            flat.entryOf.push_back(e);
        }
        flat.ends.push_back(qint64(flat.keys.size()));
    }
    return flat;
}

DistanceTable distances(const QList<quint64>& expected, const FlatPath& flat)
{
    const qint64 c = expected.size();
    const qint64 n = qint64(flat.keys.size());
    DistanceTable table;
    // Row-major (c + 1) × (n + 1): row j is the expected prefix length, column i the heard prefix
    // length, and row 0 holds i insertions.
    table.columns = n + 1;
    table.cells.resize(size_t((c + 1) * (n + 1)));
    qint64* above = table.cells.data();
    for (qint64 i = 0; i <= n; ++i)
        above[i] = i;
    for (qint64 j = 1; j <= c; ++j) {
        qint64* row = above + table.columns;
        const quint64 e = expected[j - 1];
        row[0] = j;
        for (qint64 i = 1; i <= n; ++i) {
            const qint64 substitution = keyMatches(e, flat.keys[size_t(i - 1)], flat.alternates[size_t(i - 1)]) ? 0 : 1;
            // Levenshtein recurrence, with a key matching through its alternate costing 0; for
            // example, expected [a, b] against heard [a, x, b] ends at 1.
            row[i] = std::min(std::min(row[i - 1], above[i]) + 1, above[i - 1] + substitution);
        }
        above = row;
    }
    return table;
}

Walk backtrace(int mode, const QList<quint64>& expected, const QList<qint64>& word, const FlatPath& flat,
               const DistanceTable& table)
{
    const qint64 n = qint64(flat.keys.size());
    Walk walk;
    walk.alignedTo = QList<std::optional<qint64>>(n, std::nullopt);
    std::vector<qint64> extra;

    enum class Move { insertion, diagonal, deletion };
    // Walks back from the full-length cell to the origin.
    qint64 j = expected.size();
    qint64 i = n;
    while (j > 0 || i > 0) {
        const qint64 u = table.at(j, i);
        const bool match =
            j > 0 && i > 0 && keyMatches(expected[j - 1], flat.keys[size_t(i - 1)], flat.alternates[size_t(i - 1)]);
        // An insertion skips an extra heard key, a deletion skips an expected key nobody said, and
        // a diagonal pairs the two.
        const bool insertion = i > 0 && (j == 0 || u == table.at(j, i - 1) + 1);
        const bool diagonal = j > 0 && i > 0 && u == table.at(j - 1, i - 1) + (match ? 0 : 1);
        const bool deletion = j > 0 && u == table.at(j - 1, i) + 1;

        // Modes 1 and 2 take insertion or deletion whenever it fits the table; otherwise the order
        // is insertion at j = 0, then diagonal, then deletion, then insertion.
        Move move = Move::insertion;
        if (mode == 1 && insertion)
            move = Move::insertion;
        else if (mode == 2 && deletion)
            move = Move::deletion;
        else if (j == 0)
            move = Move::insertion;
        else if (diagonal)
            move = Move::diagonal;
        else if (deletion)
            move = Move::deletion;

        switch (move) {
        case Move::insertion:
            extra.push_back(i - 1);
            --i;
            break;
        case Move::diagonal:
            // A substituted key stays aligned but marks its word and is remembered as substituted.
            walk.alignedTo[i - 1] = j - 1;
            if (!match) {
                walk.marked.insert(word[j - 1]);
                walk.substituted.insert(i - 1);
            }
            --i;
            --j;
            break;
        case Move::deletion:
            walk.marked.insert(word[j - 1]);
            // A gap at i means an expected key was missed between heard keys i − 1 and i.
            walk.gaps.append(i);
            --j;
            break;
        }
    }

    // Extras are blamed only after the full walk, so blame sees every aligned key.
    for (const qint64 x : extra)
        if (const auto w = blame(x, walk, word, flat)) walk.marked.insert(*w);
    return walk;
}

qint64 splitSteps(const Walk& walk, const QList<qint64>& word, const FlatPath& flat)
{
    qint64 split = 0;
    // Counts steps whose aligned keys span more than one expected word.
    for (size_t e = 0; e < flat.starts.size(); ++e) {
        std::optional<qint64> first;
        for (qint64 i = flat.starts[e]; i < flat.ends[e]; ++i) {
            if (!aligned(walk, i)) continue;
            const qint64 w = wordOf(walk, word, i);
            if (!first) {
                first = w;
            } else if (*first != w) {
                ++split;
                break;
            }
        }
    }
    return split;
}

bool isExactRun(qint64 from, qint64 to, const Walk& walk)
{
    // An empty range counts as exact.
    for (qint64 i = from; i < to; ++i)
        if (!aligned(walk, i) || walk.substituted.contains(i)) return false;
    return true;
}

bool isConsecutive(qint64 from, qint64 to, const Walk& walk)
{
    // Starting at 1 or later keeps i − 1 valid; each aligned key must follow the previous key's
    // expected index by exactly one.
    for (qint64 i = std::max<qint64>(from, 1); i < to; ++i) {
        if (!aligned(walk, i) || !aligned(walk, i - 1)) return false;
        if (*walk.alignedTo[i] != *walk.alignedTo[i - 1] + 1) return false;
    }
    return true;
}

QList<qint64> digitMatchedWords(const QList<qint64>& word, const QList<bool>& flags, const QSet<qint64>& marked)
{
    QMap<qint64, bool> value;
    // A word is flagged only if every one of its keys is flagged, so a single unflagged key clears
    // it.
    for (qsizetype j = 0; j < word.size() && j < flags.size(); ++j) {
        const auto it = value.find(word[j]);
        if (it == value.end())
            value.insert(word[j], flags[j]);
        else if (!flags[j])
            *it = false;
    }
    QList<qint64> matched;
    for (auto it = value.cbegin(); it != value.cend(); ++it)
        if (it.value() && !marked.contains(it.key())) matched.append(it.key());
    return matched;
}

QMap<qint64, QString> heardWordTexts(const QMap<qint64, QList<qint64>>& entries,
                                     const std::function<QString(qint64)>& text)
{
    QMap<qint64, QString> texts;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        QString joined;
        // Step surfaces are joined in the order the entries were listed.
        for (const qint64 e : it.value())
            joined += text(e);
        texts.insert(it.key(), joined);
    }
    return texts;
}

WalkResult walk(const QList<quint64>& expected, const QList<qint64>& word, const PreparedHeard& heard, const Path& path)
{
    const FlatPath flat = flatten(heard, path);
    const DistanceTable table = distances(expected, flat);
    const QMap<qint64, QList<qint64>> wordKeys = keysByWord(word);
    const qint64 n = qint64(flat.keys.size());
    const qint64 c = expected.size();

    // The walks that blame the fewest words, in mode order.
    std::vector<Walk> fewest;
    for (int mode = 0; mode < 3; ++mode) {
        Walk candidate = backtrace(mode, expected, word, flat, table);
        // Ties are kept in mode order, and a strictly smaller count resets the list.
        if (!fewest.empty() && candidate.marked.size() > fewest.front().marked.size()) continue;
        if (!fewest.empty() && candidate.marked.size() < fewest.front().marked.size()) fewest.clear();
        fewest.push_back(std::move(candidate));
    }
    std::vector<const Walk*> kept;
    for (const Walk& candidate : fewest)
        if (!blamesExactWord(candidate, expected, word, wordKeys, flat)) kept.push_back(&candidate);
    // When every fewest walk blames an exact word, the first of them is used anyway.
    const Walk* chosen = &fewest.front();
    if (!kept.empty()) {
        chosen = kept.front();
        for (size_t r = 1; r < kept.size(); ++r) {
            const qint64 split = splitSteps(*kept[r], word, flat);
            const qint64 chosenSplit = splitSteps(*chosen, word, flat);
            if (split < chosenSplit
                || (n >= 2 && split == chosenSplit
                    && straddlingGeminates(*kept[r], word, flat) < straddlingGeminates(*chosen, word, flat)))
                chosen = kept[r];
        }
    }
    const Walk& best = *chosen;

    WalkResult result;
    // The distance is the table's full cost and does not depend on which walk was chosen.
    result.distance = table.at(c, n);

    QList<bool> exact;
    QList<qint64> steps;
    for (qsizetype e = 0; e < path.size(); ++e) {
        const qint64 start = flat.starts[size_t(e)];
        const qint64 end = flat.ends[size_t(e)];
        const bool gapInside =
            std::any_of(best.gaps.cbegin(), best.gaps.cend(), [&](qint64 g) { return g > start && g < end; });
        // A step is exact when it has keys, each of them aligned without substitution to
        // consecutive expected keys, and no gap falls strictly inside it. For example, keys
        // aligned to 7, 8, 9 are exact, but a gap inside makes the step inexact.
        exact.append(end > start && isExactRun(start, end, best) && isConsecutive(start + 1, end, best) && !gapInside);
        steps.append(path[e].step);
    }

    QList<bool> flags(c, false);
    for (qint64 i = 0; i < n; ++i) {
        if (!aligned(best, i) || best.substituted.contains(i)) continue;
        // An expected key is flagged when a number step matched it exactly.
        if (heard.steps[path[flat.entryOf[size_t(i)]].step].number) flags[*best.alignedTo[i]] = true;
    }
    result.digitMatched = digitMatchedWords(word, flags, best.marked);

    QMap<qint64, QList<qint64>> entries;
    for (qint64 i = 0; i < n; ++i) {
        // Only marked words get heard text, built from the steps their aligned keys come from,
        // each step once and in key order.
        if (!aligned(best, i) || !best.marked.contains(wordOf(best, word, i))) continue;
        QList<qint64>& list = entries[wordOf(best, word, i)];
        if (!list.contains(flat.entryOf[size_t(i)])) list.append(flat.entryOf[size_t(i)]);
    }
    result.heardWords = heardWordTexts(entries, [&](qint64 e) { return heard.steps[path[e].step].surface; });

    for (qsizetype e = 0; e < path.size(); ++e) {
        const qint64 start = flat.starts[size_t(e)];
        const qint64 end = flat.ends[size_t(e)];
        // A step whose keys are all unaligned is extra; keyless steps are never listed.
        if (end > start
            && !std::any_of(best.alignedTo.cbegin() + start, best.alignedTo.cbegin() + end,
                            [](const std::optional<qint64>& a) { return a.has_value(); }))
            result.extraWords.append(heard.steps[path[e].step].surface);
    }

    // QSet order is arbitrary, so the list is sorted to make it ascending.
    result.mismatches = QList<qint64>(best.marked.cbegin(), best.marked.cend());
    std::sort(result.mismatches.begin(), result.mismatches.end());
    result.heardLine = heardLine(steps, exact, heard);
    return result;
}

}
