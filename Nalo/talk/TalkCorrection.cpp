/*
 * Reads and writes a correction as a JSON object with the keys said, better and why.
 */
#include "TalkCorrection.h"

#include <QJsonObject>

JsonResult<TalkCorrection> TalkCorrection::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value, QStringLiteral("TalkCorrection"));
    TalkCorrection correction;
    correction.said = r.required<QString>(QStringLiteral("said"));
    correction.better = r.required<QString>(QStringLiteral("better"));
    correction.why = r.required<QString>(QStringLiteral("why"));
    // Any missing or mistyped key fails the whole correction, reported by the reader.
    if (!r.ok()) return r.failure();
    return correction;
}

QJsonValue TalkCorrection::toJson() const
{
    return QJsonObject{
        {QStringLiteral("said"), said}, {QStringLiteral("better"), better}, {QStringLiteral("why"), why}};
}
