#pragma once
#include <QtGlobal>

#include <limits>

// The work allowance of one spoken-answer check, passed by reference to every
// lattice and comparison of that check. Running out never fails anything: the
// lattice stops looking up runs of tokens and the alignments fall back to the
// readings of single tokens.
struct WorkBudget {
    // What the answer check allows for one spoken answer.
    static constexpr qint64 standardLimit = 4'000'000;
    static constexpr qint64 largest = std::numeric_limits<qint64>::max();

    qint64 limit = standardLimit;
    // Saturates at `largest` instead of overflowing.
    qint64 used = 0;
    qint64 alignments = 0;

    explicit WorkBudget(qint64 limit) : limit(limit) {}
    // A budget that never runs out (a single comparison, the heard words for display).
    static WorkBudget unlimited() { return WorkBudget(largest); }

    // Adds work done; amounts of zero or less change nothing.
    void charge(qint64 units)
    {
        if (units <= 0) return;
        used = units > largest - used ? largest : used + units;
    }
    void countAlignment()
    {
        if (alignments < largest) ++alignments;
    }

    // `used` is still below `limit` (the lattice's test before a run lookup).
    bool hasRoom() const { return used < limit; }
    // Work of this size still fits: not (limit − work < used), computed without overflow.
    bool fits(qint64 work) const
    {
        qint64 rest = 0;
        if (__builtin_sub_overflow(limit, work, &rest)) return work < 0;
        return rest >= used;
    }

    friend bool operator==(const WorkBudget&, const WorkBudget&) = default;
};
