/*
 * Decodes, encodes and hashes one your-turn exchange. The nested partner line and branches go
 * through Line's and Branch's own decoders, encoders and key orders, so each level of a written
 * lesson keeps its own field order.
 */
#include "ExchangeStep.h"

JsonResult<ExchangeStep> ExchangeStep::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    ExchangeStep step;
    step.partner = r.required<Line>(QStringLiteral("partner"));
    step.cue = r.required<QString>(QStringLiteral("cue"));
    step.branches = r.required<QList<Branch>>(QStringLiteral("branches"));
    if (!r.ok()) return r.failure();
    return step;
}

QJsonValue ExchangeStep::toJson() const
{
    return QJsonObject{
        {QStringLiteral("partner"), partner.toJson()},
        {QStringLiteral("cue"), cue},
        {QStringLiteral("branches"), Json::encode(branches)},
    };
}

const JsonKeyOrder& ExchangeStep::jsonKeyOrder()
{
    // The written key order is partner, cue, branches; the nested orders apply to the partner
    // object and to each object of the branches array.
    static const JsonKeyOrder order{{{QStringLiteral("partner"), &Line::jsonKeyOrder()},
                                     {QStringLiteral("cue")},
                                     {QStringLiteral("branches"), &Branch::jsonKeyOrder()}}};
    return order;
}

size_t qHash(const ExchangeStep& step, size_t seed) noexcept
{
    return qHashMulti(seed, step.partner, step.cue, step.branches);
}
