#pragma once
#include "HeardDetails.h"
#include "HeardTake.h"
#include "Lexicon.h"
#include "WorkBudget.h"

#include <QList>
#include <QString>
#include <QStringList>

// The check of one spoken answer: the heard take, and each of its courtesy
// variants, against every accepted answer of a phrase, keeping the best result.
// Runs on worker threads; several checks may run at once.
namespace AnswerCheck {

// The lattice's run lookups, shared out over the heard variants of one check.
inline constexpr qint64 lookupAllowance = 4096;

struct Check {
    // The group of the best answer, and that answer as markup; 0 and empty when
    // nothing was compared.
    qint64 group = 0;
    QString answer;
    HeardDetails details;
    // The budget's `used` and `alignments` at the end.
    qint64 work = 0;
    qint64 alignments = 0;
    // Answer comparisons made, and steps of all prepared heard variants.
    qint64 examined = 0;
    qint64 readings = 0;

    friend bool operator==(const Check&, const Check&) = default;
};

// How good a result is; lower is better. Distances within 1e-9 count as equal,
// so this is not a strict weak order: compare two ranks, never sort by it.
struct Rank {
    // 0 understood, 1 close, 2 not understood.
    qint64 verdict = 2;
    // 1 − similarity.
    double distance = 1.0;
    // Mismatched words of a `close` verdict; 0 otherwise.
    qint64 mismatches = 0;

    static Rank of(const HeardDetails& details);

    friend bool operator<(const Rank& r, const Rank& s);
    friend bool operator>(const Rank& r, const Rank& s) { return s < r; }
    friend bool operator<=(const Rank& r, const Rank& s) { return !(s < r); }
    friend bool operator>=(const Rank& r, const Rank& s) { return !(r < s); }
    // Exact, without the tolerance.
    friend bool operator==(const Rank&, const Rank&) = default;
};

struct AnswerResult {
    QString answer;
    HeardDetails details;
    friend bool operator==(const AnswerResult&, const AnswerResult&) = default;
};

struct GroupResult {
    qint64 group = 0;
    QString answer;
    HeardDetails details;
    friend bool operator==(const GroupResult&, const GroupResult&) = default;
};

// `accepted` holds groups of answers in course markup. The check draws on its own
// copy of `budget` (callers pass a fresh one of WorkBudget::standardLimit).
Check check(const HeardTake& take, const QList<QStringList>& accepted, bool courtesy, const Lexicon& lexicon,
            WorkBudget budget);
// One group, with the standard budget.
AnswerResult check(const HeardTake& take, const QStringList& answers, bool courtesy, const Lexicon& lexicon);
// Several groups, with the standard budget.
GroupResult check(const HeardTake& take, const QList<QStringList>& groups, bool courtesy, const Lexicon& lexicon);

}
