/*
 * Converts a Talk turn request, and each earlier line in its history, to and from JSON objects.
 * Each fromJson reads every field through one JsonObjectReader and returns that reader's failure
 * instead of a partly filled value if any required key is missing or mistyped. Each toJson writes
 * back the same keys its fromJson reads.
 */
#include "TalkTurnRequest.h"

#include <QJsonArray>
#include <QJsonObject>

QString TalkTurnRequest::Said::rawValue(Role role)
{
    // The wire word comes from the roleNames table, which the Role JSON codec also reads, so an
    // encoded role decodes to the same role.
    return roleNames.name(role);
}

JsonResult<TalkTurnRequest::Said> TalkTurnRequest::Said::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value, QStringLiteral("Said"));
    Said said;
    said.role = r.required<Role>(QStringLiteral("role"));
    said.japanese = r.required<QString>(QStringLiteral("japanese"));
    // The check comes once, after every field has been read, and a partly filled Said is dropped
    // on any failure.
    if (!r.ok()) return r.failure();
    return said;
}

QJsonValue TalkTurnRequest::Said::toJson() const
{
    return QJsonObject{{QStringLiteral("role"), rawValue(role)}, {QStringLiteral("japanese"), japanese}};
}

JsonResult<TalkTurnRequest> TalkTurnRequest::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value, QStringLiteral("TalkTurnRequest"));
    TalkTurnRequest request;
    request.sceneId = r.required<QString>(QStringLiteral("sceneId"));
    request.level = r.required<TalkLevel>(QStringLiteral("level"));
    request.history = r.required<QList<Said>>(QStringLiteral("history"));
    request.learnerLine = r.required<QString>(QStringLiteral("learnerLine"));
    request.goalsMet = r.required<QList<QString>>(QStringLiteral("goalsMet"));
    // The same all-or-nothing rule as Said: no request comes back unless every key decoded.
    if (!r.ok()) return r.failure();
    return request;
}

QJsonValue TalkTurnRequest::toJson() const
{
    return QJsonObject{
        {QStringLiteral("sceneId"), sceneId},
        {QStringLiteral("level"), TalkLevels::rawValue(level)},
        {QStringLiteral("history"), Json::encode(history)},
        {QStringLiteral("learnerLine"), learnerLine},
        {QStringLiteral("goalsMet"), QJsonArray::fromStringList(goalsMet)},
    };
}
