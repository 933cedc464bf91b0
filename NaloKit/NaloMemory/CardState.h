#pragma once
#include "Calendar.h"
#include "Date.h"
#include "Json.h"

// How well the learner is expected to remember one review item, and when it is next due.
struct CardState {
    double stability = 0;   // days after which recall probability has fallen to 0.9
    double difficulty = 0;  // 1 (easiest) to 10 (hardest)
    Date due;
    Date lastReview;
    qint64 reps = 0;    // reviews so far, the first included
    qint64 lapses = 0;  // later reviews graded again

    // The probability, 0 to 1, that the item is recalled now.
    double retrievability(Date now, const Calendar& calendar) const;
    // The same after `elapsedDays` whole learner days (0 for the day of the last review).
    double retrievabilityAfter(double elapsedDays) const;
    // Learner days from the last review to now, as the formulas count them: anything
    // below one day, a clock set back included, is 0.
    double elapsedDays(Date now, const Calendar& calendar) const;

    static JsonResult<CardState> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;

    friend bool operator==(const CardState&, const CardState&) = default;
};
