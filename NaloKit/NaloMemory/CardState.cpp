#include "CardState.h"

#include "LearnerDay.h"

#include <algorithm>
#include <cmath>

namespace {
// FSRS-5's forgetting curve: R = (1 + factor * t / S)^-0.5, with R = 0.9 at t = S.
// The power is taken as one over the square root: the due list works it out for every
// due card on each redraw, and pow() costs several times as much.
constexpr double curveFactor = 19.0 / 81.0;
}

double CardState::elapsedDays(Date now, const Calendar& calendar) const
{
    const qint64 days = LearnerDay::days(lastReview, now, calendar);
    return days < 1 ? 0.0 : double(days);
}

double CardState::retrievabilityAfter(double elapsedDays) const
{
    const double r = 1.0 / std::sqrt(1.0 + curveFactor * elapsedDays / std::max(stability, 0.01));
    return std::clamp(r, 0.0, 1.0);
}

double CardState::retrievability(Date now, const Calendar& calendar) const
{
    return retrievabilityAfter(elapsedDays(now, calendar));
}

JsonResult<CardState> CardState::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value, QStringLiteral("card"));
    CardState card;
    card.stability = r.required<double>(QStringLiteral("stability"));
    card.difficulty = r.required<double>(QStringLiteral("difficulty"));
    card.due = r.required<Date>(QStringLiteral("due"));
    card.lastReview = r.required<Date>(QStringLiteral("lastReview"));
    card.reps = r.required<qint64>(QStringLiteral("reps"));
    card.lapses = r.required<qint64>(QStringLiteral("lapses"));
    if (!r.ok()) return r.failure();
    return card;
}

QJsonValue CardState::toJson() const
{
    return QJsonObject{
        {QStringLiteral("stability"), stability},     {QStringLiteral("difficulty"), difficulty},
        {QStringLiteral("due"), Json::encode(due)},   {QStringLiteral("lastReview"), Json::encode(lastReview)},
        {QStringLiteral("reps"), Json::encode(reps)}, {QStringLiteral("lapses"), Json::encode(lapses)},
    };
}
