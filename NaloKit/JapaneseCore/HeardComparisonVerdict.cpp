/*
 * Decides the verdict for one heard transcript against the expected keys. compare first looks for
 * the whole answer repeated through the step lattice. It then rejects early on a similarity bound
 * taken from key counts, aligns within the work budget, computes similarity, and walks the aligned
 * path to pick understood, close or notUnderstood. With force, each early exit returns a
 * notUnderstood result on the default path instead of nothing. The string overload prepares both
 * sides with an unlimited budget and always forces a result. WorkBudget is charged along the way
 * for the comparisons each stage makes.
 */
#include "HeardComparison.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace HeardComparison {

namespace {

HeardDetails notUnderstoodDefault(const PreparedHeard& heard)
{
    // Only the transcript line is filled, from the default path with no exact flags, so only
    // single-candidate steps can show ruby there.
    return HeardDetails(HeardResult::notUnderstood(), {}, 0.0, {}, {}, heardLine(heard.defaultPath, {}, heard));
}

qint64 saturatingAdd(qint64 a, qint64 b)
{
    // Meant for non-negative operands; a sum past the maximum clamps to the maximum.
    return b > std::numeric_limits<qint64>::max() - a ? std::numeric_limits<qint64>::max() : a + b;
}

qint64 saturatingMultiply(qint64 a, qint64 b)
{
    qint64 product = 0;
    // __builtin_mul_overflow reports overflow instead of wrapping, and the product then clamps to
    // the maximum.
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<qint64>::max() : product;
}

}

std::optional<HeardDetails> compare(const QList<quint64>& expected, const QList<qint64>& word,
                                    const PreparedHeard& heard, WorkBudget& budget, double required, bool force)
{
    const qint64 c = expected.size();
    // With no expected keys there is nothing to align.
    if (c == 0) return force ? std::optional(notUnderstoodDefault(heard)) : std::nullopt;

    // A repetition is tried only when some reading is long enough to hold the answer twice; for
    // example, c = 3 needs heard.longest of at least 6.
    if (c >= 2 && heard.longest >= 2 * c) {
        if (const auto path = findRepetition(expected, heard, budget))
            return repetitionDetails(expected, word, heard, *path);
    }

    // tooLong is checked only after the repetition search, so an over-long transcript can still be
    // understood as a repetition.
    if (heard.tooLong) return force ? std::optional(notUnderstoodDefault(heard)) : std::nullopt;

    // The best similarity any reading could reach, from the key counts alone.
    double bound = 1.0;
    // Example: c = 4 with shortest 8 gives bound 0.5; c = 10 with longest 6 gives 0.6.
    if (c < heard.shortest)
        bound = double(c) / double(heard.shortest);
    else if (heard.longest < c)
        bound = double(heard.longest) / double(c);
    // Without force, a bound below required minus tolerance returns nothing before any alignment
    // work.
    if (!force && required - tolerance > bound) return std::nullopt;

    qint64 estimate = 0;
    // Each step costs (c + 1) times its key count, with keyless steps counted as one key; for c =
    // 3 and steps of 2, 0 and 5 keys, that is 8 + 4 + 20 = 32.
    for (const Step& step : heard.steps)
        estimate = saturatingAdd(estimate, saturatingMultiply(c + 1, std::max<qint64>(step.keys.size(), 1)));
    budget.countAlignment();
    // Being over budget does not stop the comparison; it is passed on to align.
    const bool overBudget = !budget.fits(estimate);

    const Alignment alignment = align(expected, heard, overBudget, budget);

    qint64 heardKeys = 0;
    // Heard keys are counted only along the chosen path, each step read in its entry's context.
    for (const PathEntry& entry : alignment.path)
        heardKeys += stepKeys(heard.steps[entry.step], entry.context).keys.size();
    // Example: cost 2, c = 5 and 4 heard keys give 1 − 2/5 = 0.6. The divisor is at least 1
    // because c ≥ 1 here.
    const double similarity = 1.0 - double(alignment.cost) / double(std::max(c, heardKeys));
    if (!force && similarity < required - tolerance) return std::nullopt;

    // Charged only after the similarity check passes, and only for paths that go on to the walk.
    budget.charge(saturatingMultiply(c, heardKeys));

    WalkResult found = walk(expected, word, heard, alignment.path);
    // A zero-distance walk is understood, and its digit-matched words and heard texts are kept.
    if (found.distance == 0)
        return HeardDetails(HeardResult::understood(), std::move(found.digitMatched), similarity,
                            std::move(found.heardWords), std::move(found.extraWords), std::move(found.heardLine));
    // A nonzero distance with similarity at least closeThreshold is close, carrying the mismatched
    // words.
    if (similarity >= closeThreshold)
        return HeardDetails(HeardResult::close(std::move(found.mismatches)), std::move(found.digitMatched), similarity,
                            std::move(found.heardWords), std::move(found.extraWords), std::move(found.heardLine));
    // Below that, only the similarity and the transcript line are kept.
    return HeardDetails(HeardResult::notUnderstood(), {}, similarity, {}, {}, std::move(found.heardLine));
}

HeardDetails compare(const QString& expected, const QString& heard, const QList<HeardToken>& tokens,
                     const Lexicon& lexicon)
{
    const PreparedExpected answer = prepareExpected(expected);
    WorkBudget budget = WorkBudget::unlimited();
    const PreparedHeard prepared =
        prepareHeard(heard, tokens, lexicon, budget, 400, answer.keyCount(), /*skipJudging=*/false);
    // With force there is always a result.
    return *compare(answer.keys, answer.word, prepared, budget, 0.0, /*force=*/true);
}

std::optional<Path> findRepetition(const QList<quint64>& expected, const PreparedHeard& heard, WorkBudget& budget)
{
    const qint64 c = expected.size();
    // A negative node count clamps to 0, which leaves the search loop with nothing to do.
    const qint64 last = std::max<qint64>(heard.nodes, 0);
    if (c == 0) return std::nullopt;

    // Each record holds a reached state, the index of the record it was extended from, and the
    // step taken; only the root has parent −1.
    struct Record {
        State state;
        qint64 parent = -1;
        qint64 step = -1;
    };
    std::vector<Record> records{Record{State{}, -1, -1}};
    // seen lets each distinct state be expanded once, which keeps the search bounded by the number
    // of states rather than paths.
    QHash<State, qint64> seen{{State{}, 0}};
    // arrived[n] lists the indices of records whose state sits at node n.
    std::vector<std::vector<qint64>> arrived(size_t(last + 1));
    arrived[0].push_back(0);
    qint64 comparisons = 0;

    for (qint64 n = 0; n < last && n < heard.outgoing.size(); ++n) {
        // Steps only lead forward, so this node's list no longer grows.
        for (const qint64 index : arrived[size_t(n)]) {
            const State state = records[size_t(index)].state;
            for (const qint64 s : heard.outgoing[n]) {
                const Step& step = heard.steps[s];
                const StepReading reading = stepKeys(step, state.context);
                qint64 offset = state.offset;
                qint64 times = state.times;
                bool matched = true;
                for (qsizetype m = 0; m < reading.keys.size(); ++m) {
                    ++comparisons;
                    // offset stays below c because it wraps to 0 on reaching c.
                    const quint64 want = expected[offset];
                    // Only a step's first key may match through its alternate.
                    if (reading.keys[m] != want && !(m == 0 && reading.alternate != 0 && reading.alternate == want)) {
                        matched = false;
                        break;
                    }
                    // Each wrap completes one pass over the answer; times stops at 2 so that
                    // passes beyond the second do not create new states.
                    if (++offset == c) {
                        offset = 0;
                        times = std::min<qint64>(times + 1, 2);
                    }
                }
                if (!matched) continue;
                const State next{step.to, reading.next, offset, times};
                // The first record of a state wins, and later arrivals by other steps are dropped.
                if (seen.contains(next)) continue;
                const qint64 added = qint64(records.size());
                seen.insert(next, added);
                records.push_back(Record{next, index, s});
                arrived[size_t(step.to)].push_back(added);
            }
        }
    }
    // Charged once after the search, one unit per key compared.
    budget.charge(comparisons);

    for (const qint64 index : arrived[size_t(last)]) {
        // Accepts only a state at the last node that sits exactly on a pass boundary with at least
        // two passes; for c = 3 that means 6, 9 or more keys matched in order.
        if (records[size_t(index)].state.offset != 0 || records[size_t(index)].state.times != 2) continue;
        Path path;
        for (qint64 at = index; records[size_t(at)].parent >= 0; at = records[size_t(at)].parent) {
            const Record& record = records[size_t(at)];
            // An entry's context is its parent's context, the context its step was read in.
            path.append(PathEntry{record.step, records[size_t(record.parent)].state.context});
        }
        // The chain was followed from the end back to the root.
        std::reverse(path.begin(), path.end());
        return path;
    }
    return std::nullopt;
}

HeardDetails repetitionDetails(const QList<quint64>& expected, const QList<qint64>& word, const PreparedHeard& heard,
                               const Path& path)
{
    const qint64 c = expected.size();
    // One flag per expected key, set when a number step supplied that key in any pass.
    QList<bool> flags(c, false);
    QList<qint64> steps;
    qint64 j = 0;
    for (const PathEntry& entry : path) {
        const Step& step = heard.steps[entry.step];
        steps.append(entry.step);
        const qsizetype count = stepKeys(step, entry.context).keys.size();
        // j counts keys along the whole path, and j % c folds each pass back onto the answer; with
        // c = 3, key 4 sets flags[1].
        for (qsizetype m = 0; m < count; ++m, ++j)
            if (step.number && c > 0) flags[j % c] = true;
    }
    // Every step is passed as exact so its ruby shows as confirmed, and similarity is a full 1.0.
    return HeardDetails(HeardResult::understood(), digitMatchedWords(word, flags, {}), 1.0, {}, {},
                        heardLine(steps, QList<bool>(steps.size(), true), heard));
}

}
