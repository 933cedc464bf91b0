/*
 * Decodes, encodes and hashes one answer branch; the optional reply and model phrase id are read
 * when present and written only when set, so their absence survives a round trip.
 */
#include "Branch.h"

JsonResult<Branch> Branch::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    Branch branch;
    branch.accepted = r.required<QStringList>(QStringLiteral("accepted"));
    branch.reply = r.optional<Line>(QStringLiteral("reply"));
    branch.modelPhraseID = r.optional<QString>(QStringLiteral("modelPhraseID"));
    if (!r.ok()) return r.failure();
    return branch;
}

QJsonValue Branch::toJson() const
{
    QJsonObject o{{QStringLiteral("accepted"), Json::encode(accepted)}};
    if (reply) o.insert(QStringLiteral("reply"), reply->toJson());
    if (modelPhraseID) o.insert(QStringLiteral("modelPhraseID"), *modelPhraseID);
    return o;
}

const JsonKeyOrder& Branch::jsonKeyOrder()
{
    // The reply's keys are ordered by Line's own key order, nested under "reply".
    static const JsonKeyOrder order{{{QStringLiteral("accepted")},
                                     {QStringLiteral("reply"), &Line::jsonKeyOrder()},
                                     {QStringLiteral("modelPhraseID")}}};
    return order;
}

size_t qHash(const Branch& branch, size_t seed) noexcept
{
    // The has_value flags keep an absent value apart from a present one that hashes as zero or
    // reads as an empty string.
    return qHashMulti(seed, branch.accepted, branch.reply.has_value(), branch.reply ? qHash(*branch.reply) : 0,
                      branch.modelPhraseID.has_value(), branch.modelPhraseID.value_or(QString()));
}
