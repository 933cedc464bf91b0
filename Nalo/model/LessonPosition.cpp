/*
 * Reads and writes the saved place inside a lesson as a JSON object with six keys.
 */
#include "LessonPosition.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

JsonResult<LessonPosition> LessonPosition::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value, QStringLiteral("LessonPosition"));
    LessonPosition position;
    position.step = r.required<LessonStep>(QStringLiteral("step"));
    position.listenPhase = r.required<qint64>(QStringLiteral("listenPhase"));
    position.queue = r.required<QList<qint64>>(QStringLiteral("queue"));
    position.cursor = r.required<qint64>(QStringLiteral("cursor"));
    const auto requeued = r.required<QList<qint64>>(QStringLiteral("requeued"));
    position.reached = r.required<LessonStep>(QStringLiteral("reached"));
    // All six keys are read before this single check, so a position is returned only when every
    // read succeeded.
    if (!r.ok()) return r.failure();
    // The list becomes a set, so a repeated index in the stored array counts once.
    position.requeued = QSet<qint64>(requeued.begin(), requeued.end());
    return position;
}

QJsonValue LessonPosition::toJson() const
{
    // Sorted, so the same position always writes the same bytes.
    QList<qint64> sent(requeued.begin(), requeued.end());
    std::sort(sent.begin(), sent.end());
    // Steps are written as their raw integers, everything else as JSON numbers or arrays.
    return QJsonObject{
        {QStringLiteral("step"), Json::encode(step)},     {QStringLiteral("listenPhase"), QJsonValue(listenPhase)},
        {QStringLiteral("queue"), Json::encode(queue)},   {QStringLiteral("cursor"), QJsonValue(cursor)},
        {QStringLiteral("requeued"), Json::encode(sent)}, {QStringLiteral("reached"), Json::encode(reached)},
    };
}
