/*
 * Schedules review items by FSRS-5. A first answer sets stability and difficulty from the grade
 * alone. Later answers move both by the weighted formulas, given the elapsed learner days and the
 * retrievability at that time. A failed answer is due ten minutes later; a passing one at 04:00 of
 * a learner day a whole number of days on, through LearnerDay::date. Stabilities are clamped to
 * 0.01-36500 days and difficulties to 1-10.
 */
#include "FSRS.h"

#include "LearnerDay.h"

#include <cmath>

namespace {

constexpr double minStability = 0.01;
constexpr double maxStability = 36500;
constexpr qint64 maxInterval = 36500;
constexpr double againDelaySeconds = 600;

// Also pulls a value that is not a number to the lower bound: a card read from a
// damaged file must not carry NaN into the next save, where it would be written as
// null and make the whole progress file unreadable.
double clampValue(double x, double low, double high)
{
    if (std::isnan(x)) return low;
    return std::min(std::max(x, low), high);
}

double grade(Grade g)
{
    return double(rawValue(g));
}

// Nearest whole day, halves away from zero.
qint64 wholeDays(double stability, qint64 low, qint64 high)
{
    return qint64(clampValue(std::round(stability), double(low), double(high)));
}

struct Intervals {
    qint64 hard = 1;
    qint64 good = 2;
    qint64 easy = 3;
    // Grade::again falls through to easy, but both callers take their again branch before asking.
    qint64 of(Grade g) const { return g == Grade::hard ? hard : g == Grade::good ? good : easy; }
};

// Keeps hard < good < easy at least one day apart; good and easy may thereby pass the
// longest interval by a day or two.
Intervals spacedIntervals(double hard, double good, double easy)
{
    Intervals out;
    out.hard = wholeDays(hard, 1, maxInterval);
    out.good = std::max(wholeDays(good, 1, maxInterval), out.hard + 1);
    // Example with the defaults on a first review: 1.18385, 3.173 and 15.69105 round to 1, 3 and
    // 16 days, already at least a day apart, so they stand.
    out.easy = std::max(wholeDays(easy, 1, maxInterval), out.good + 1);
    return out;
}

}

const FSRS::Weights& FSRS::defaultWeights()
{
    static const Weights weights = {
        0.40255, 1.18385, 3.173, 15.69105, 7.1949, 0.5345, 1.4604, 0.0046,  1.54575, 0.1192,
        1.01925, 1.9395,  0.11,  0.29605,  2.2698, 0.2315, 2.9898, 0.51655, 0.6621,
    };
    return weights;
}

double FSRS::Stabilities::of(Grade g) const
{
    switch (g) {
    case Grade::again:
        return again;
    case Grade::hard:
        return hard;
    case Grade::good:
        return good;
    case Grade::easy:
        return easy;
    }
    return good;
}

double FSRS::initialStability(Grade g) const
{
    // Again, hard, good and easy take w0 to w3 in turn.
    return weights[size_t(rawValue(g) - 1)];
}

double FSRS::initialDifficulty(Grade g) const
{
    // Higher grades subtract a larger exponential: with the defaults good gives about 5.28 and
    // easy about 3.22.
    return clampValue(weights[4] - std::exp(weights[5] * (grade(g) - 1)) + 1, 1, 10);
}

double FSRS::nextDifficulty(double difficulty, Grade g) const
{
    // Again (G = 1) raises difficulty by 2·w6 scaled by (10 - d) / 9, and easy lowers it; the
    // scale shrinks the step as difficulty nears 10.
    const double damped = difficulty - weights[6] * (grade(g) - 3) * (10 - difficulty) / 9;
    // Then pulls the result a fraction w7 of the way toward the difficulty a first easy answer
    // gives.
    const double reverted = weights[7] * initialDifficulty(Grade::easy) + (1 - weights[7]) * damped;
    return clampValue(reverted, 1, 10);
}

FSRS::Stabilities FSRS::nextStabilities(double s, double d, double t, double r) const
{
    const auto& w = weights;
    Stabilities out;
    if (t < 1) {
        // A second look on the same learner day never raises stability.
        auto sameDay = [&](Grade g) { return std::min(s * std::exp(w[17] * (grade(g) - 3 + w[18])), s); };
        out = {sameDay(Grade::again), sameDay(Grade::hard), sameDay(Grade::good), sameDay(Grade::easy)};
    } else {
        // Stability after forgetting, never above the stability held before the lapse.
        out.again = std::min(w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) * std::exp(w[14] * (1 - r)), s);
        // Growth after recall is larger for lower difficulty, lower present stability and lower
        // retrievability; hard scales the gain by w15 and easy by w16.
        auto recalled = [&](double penaltyOrBonus) {
            return s
                   * (std::exp(w[8]) * (11 - d) * std::pow(s, -w[9]) * (std::exp(w[10] * (1 - r)) - 1) * penaltyOrBonus
                      + 1);
        };
        out.hard = recalled(w[15]);
        out.good = recalled(1);
        out.easy = recalled(w[16]);
    }
    for (double* x : {&out.again, &out.hard, &out.good, &out.easy})
        *x = clampValue(*x, minStability, maxStability);
    return out;
}

CardState FSRS::firstReview(Grade g, Date now, const Calendar& calendar) const
{
    CardState card;
    card.stability = initialStability(g);
    card.difficulty = initialDifficulty(g);
    if (g == Grade::again) {
        card.due = now.addingSeconds(againDelaySeconds);
    } else {
        // First intervals come from the weights w1-w3 themselves, the same values initialStability
        // gives for hard, good and easy.
        const Intervals intervals = spacedIntervals(weights[1], weights[2], weights[3]);
        card.due = LearnerDay::date(intervals.of(g), now, calendar);
    }
    card.lastReview = now;
    card.reps = 1;
    card.lapses = 0;
    return card;
}

CardState FSRS::review(const CardState& card, Grade g, Date now, const Calendar& calendar) const
{
    const qint64 days = LearnerDay::days(card.lastReview, now, calendar);
    // Counted as CardState::elapsedDays counts: fewer than one learner day, a clock set back
    // included, is 0, which selects the same-day formulas.
    const double t = days < 1 ? 0.0 : double(days);
    const Stabilities next = nextStabilities(card.stability, card.difficulty, t, card.retrievabilityAfter(t));

    CardState out;
    out.stability = next.of(g);
    if (g == Grade::again) {
        out.due = now.addingSeconds(againDelaySeconds);
    } else {
        // On the same learner day, or an earlier one, the chosen grade's own stability sets the
        // interval, without the spacing across grades.
        const qint64 interval = days <= 0 ? wholeDays(out.stability, 1, maxInterval)
                                          : spacedIntervals(next.hard, next.good, next.easy).of(g);
        out.due = LearnerDay::date(interval, now, calendar);
    }
    out.difficulty = nextDifficulty(card.difficulty, g);
    out.lastReview = now;
    out.reps = card.reps + 1;
    out.lapses = g == Grade::again ? card.lapses + 1 : card.lapses;
    return out;
}
