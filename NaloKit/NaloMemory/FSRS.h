#pragma once
#include "Calendar.h"
#include "CardState.h"
#include "Date.h"
#include "Grade.h"

#include <array>

// FSRS-5, counting elapsed time in whole learner days and putting every due date
// after a passing answer at 04:00 local time; a failed answer comes back ten minutes
// later. A plain value: each call returns a new card and changes nothing else.
struct FSRS {
    using Weights = std::array<double, 19>;

    // The published FSRS-5 defaults, w0 ... w18.
    static const Weights& defaultWeights();

    Weights weights = defaultWeights();

    // The stability each grade would give, from the card's stability and difficulty,
    // the elapsed learner days (0 on the day of the last review) and the
    // retrievability at that time.
    struct Stabilities {
        double again = 0;
        double hard = 0;
        double good = 0;
        double easy = 0;
        double of(Grade grade) const;
    };

    CardState firstReview(Grade grade, Date now, const Calendar& calendar) const;
    CardState review(const CardState& card, Grade grade, Date now, const Calendar& calendar) const;

    Stabilities nextStabilities(double stability, double difficulty, double elapsedDays, double retrievability) const;
    double nextDifficulty(double difficulty, Grade grade) const;
    double initialStability(Grade grade) const;
    double initialDifficulty(Grade grade) const;

    friend bool operator==(const FSRS&, const FSRS&) = default;
};
