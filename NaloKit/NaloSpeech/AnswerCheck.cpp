/*
 * Scores one heard take against groups of accepted answers and keeps the best-ranked comparison.
 * Every answer is first prepared through the shared cache. Each heard variant (the take itself, or
 * its courtesy variants) is then prepared with a share of the lookup allowance. After that, every
 * variant is compared with every answer in order, and each comparison gets the best similarity so
 * far as its required level. Rank orders results by verdict, then distance, then mismatches, and
 * the first understood result ends the search.
 */
#include "AnswerCheck.h"

#include "HeardComparison.h"
#include "JapaneseCourtesy.h"
#include "PreparedAnswers.h"

#include <cmath>
#include <optional>

namespace AnswerCheck {

Rank Rank::of(const HeardDetails& details)
{
    // Example: an understood result with similarity 0.9 ranks {0, 0.1, 0}, and a close one with
    // similarity 0.8 and two mismatched words ranks {1, 0.2, 2}.
    switch (details.result.kind) {
    case HeardResult::Kind::understood:
        return {0, 1.0 - details.similarity, 0};
    case HeardResult::Kind::close:
        return {1, 1.0 - details.similarity, details.result.mismatches.size()};
    case HeardResult::Kind::notUnderstood:
        break;
    }
    // A not-understood result, or any kind that falls out of the switch, ranks last.
    return {2, 1.0 - details.similarity, 0};
}

bool operator<(const Rank& r, const Rank& s)
{
    if (r.verdict != s.verdict) return r.verdict < s.verdict;
    // Distances within the tolerance count as equal and fall through to mismatches: close at
    // distance 0.2 with three mismatches loses to close at 0.2 + 1e-12 with one mismatch.
    if (std::abs(r.distance - s.distance) > HeardComparison::tolerance) return r.distance < s.distance;
    return r.mismatches < s.mismatches;
}

Check check(const HeardTake& take, const QList<QStringList>& accepted, bool courtesy, const Lexicon& lexicon,
            WorkBudget budget)
{
    QList<QList<PreparedExpected>> prepared;
    QStringList all;
    qint64 expectedCount = 0;
    for (const QStringList& group : accepted) {
        QList<PreparedExpected>& row = prepared.emplace_back();
        for (const QString& answer : group) {
            row.append(PreparedAnswers::shared().prepared(answer));
            // The largest key count over all answers is passed to every heard preparation below.
            expectedCount = std::max(expectedCount, row.last().keyCount());
            // This flat list of all answers is used only to build the courtesy variants.
            all.append(answer);
        }
    }

    QList<HeardTake> variants{take};
    qint64 cap = lookupAllowance;
    if (courtesy) {
        variants = JapaneseCourtesy::variants(take.text, take.tokens, all);
        const qint64 v = std::max<qint64>(variants.size(), 1);
        // The allowance is split evenly over the variants, with at least one lookup each: 3
        // variants get 4096 / 3 = 1365, and more than 4096 variants get 1 each. The max with 1
        // keeps an empty variant list from dividing by zero.
        cap = v <= lookupAllowance ? lookupAllowance / v : 1;
    }

    QList<PreparedHeard> heard;
    qint64 readings = 0;
    for (const HeardTake& variant : variants) {
        heard.append(HeardComparison::prepareHeard(variant.text, variant.tokens, lexicon, budget, cap, expectedCount,
                                                   /*skipJudging=*/false));
        // Readings sums the step counts of all prepared variants and is reported whatever the
        // outcome.
        readings += heard.last().stepCount();
    }

    struct Best {
        qint64 group = 0;
        QString answer;
        HeardDetails details;
        Rank rank;
    };
    std::optional<Best> best;
    qint64 examined = 0;
    for (const PreparedHeard& variant : heard) {
        for (qsizetype g = 0; g < prepared.size(); ++g) {
            for (qsizetype i = 0; i < prepared[g].size(); ++i) {
                const PreparedExpected& answer = prepared[g][i];
                // The best similarity so far is the required level for the next comparison; before
                // any result is kept, it is 0.
                const double required = best ? best->details.similarity : 0.0;
                // Force is set only while nothing is kept yet; a comparison that yields no details
                // is skipped.
                std::optional<HeardDetails> details = HeardComparison::compare(
                    answer.keys, answer.word, variant, budget, required, /*force=*/!best.has_value());
                ++examined;
                if (!details) continue;
                const Rank rank = Rank::of(*details);
                // An equal rank does not replace the best: the earliest variant, group
                // and answer wins a tie.
                if (!best || rank < best->rank) best = Best{g, accepted[g][i], std::move(*details), rank};
                // The first understood result ends the search at once, even if a later answer
                // might score closer; examined then counts only the comparisons made up to that
                // point.
                if (best->details.result.isUnderstood())
                    return Check{best->group,       best->answer, best->details, budget.used,
                                 budget.alignments, examined,     readings};
            }
        }
    }

    // When no comparison was kept, the check reports group 0, an empty answer and not understood,
    // with examined set to 0 whatever was tried.
    if (!best)
        return Check{0, QString(), HeardDetails(HeardResult::notUnderstood()), budget.used, budget.alignments,
                     0, readings};
    return Check{best->group, best->answer, best->details, budget.used, budget.alignments, examined, readings};
}

AnswerResult check(const HeardTake& take, const QStringList& answers, bool courtesy, const Lexicon& lexicon)
{
    // The budget is built here, so each call starts from the standard limit; this overload drops
    // the group index.
    Check found = check(take, QList<QStringList>{answers}, courtesy, lexicon, WorkBudget(WorkBudget::standardLimit));
    return {std::move(found.answer), std::move(found.details)};
}

GroupResult check(const HeardTake& take, const QList<QStringList>& groups, bool courtesy, const Lexicon& lexicon)
{
    Check found = check(take, groups, courtesy, lexicon, WorkBudget(WorkBudget::standardLimit));
    return {found.group, std::move(found.answer), std::move(found.details)};
}

}
