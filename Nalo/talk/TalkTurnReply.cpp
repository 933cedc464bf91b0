/*
 * Reads and writes the relay's reply to one turn as JSON. fromJson needs "reply" and "goals", and
 * each goal needs "id" and "met". When "corrections", "done" or "suggestions" are absent, fromJson
 * fills in their defaults. toJson writes all five fields back out.
 */
#include "TalkTurnReply.h"

#include <QJsonObject>

JsonResult<TalkTurnReply::GoalState> TalkTurnReply::GoalState::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value, QStringLiteral("GoalState"));
    GoalState goal;
    goal.id = r.required<QString>(QStringLiteral("id"));
    goal.met = r.required<bool>(QStringLiteral("met"));
    // Both fields are read before ok() is checked, so a missing or mistyped field returns the
    // reader's failure rather than a half-filled goal.
    if (!r.ok()) return r.failure();
    return goal;
}

QJsonValue TalkTurnReply::GoalState::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("met"), met}};
}

JsonResult<TalkTurnReply> TalkTurnReply::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value, QStringLiteral("TalkTurnReply"));
    TalkTurnReply reply;
    reply.reply = r.required<TalkLine>(QStringLiteral("reply"));
    reply.corrections = r.defaulted<QList<TalkCorrection>>(QStringLiteral("corrections"), {});
    reply.goals = r.required<QList<GoalState>>(QStringLiteral("goals"));
    reply.done = r.defaulted<bool>(QStringLiteral("done"), false);
    reply.suggestions = r.defaulted<QList<TalkLine>>(QStringLiteral("suggestions"), {});
    // Only once all five fields are read is ok() checked; a missing "reply" or "goals" fails the
    // whole reply.
    if (!r.ok()) return r.failure();
    return reply;
}

// Defaulted fields are written too, so the output always carries all five keys, even an empty
// corrections list or done false.
QJsonValue TalkTurnReply::toJson() const
{
    return QJsonObject{
        {QStringLiteral("reply"), reply.toJson()},
        {QStringLiteral("corrections"), Json::encode(corrections)},
        {QStringLiteral("goals"), Json::encode(goals)},
        {QStringLiteral("done"), done},
        {QStringLiteral("suggestions"), Json::encode(suggestions)},
    };
}
