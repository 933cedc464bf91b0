/*
 * Decodes, encodes and hashes the onboarding record: three Lines (welcome, ask, served)
 * interleaved with two phrase ids, all of them required. The phrase ids are stored as plain
 * strings, and nothing here checks that the pool holds a phrase with that id.
 */
#include "Onboarding.h"

JsonResult<Onboarding> Onboarding::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    Onboarding onboarding;
    onboarding.welcome = r.required<Line>(QStringLiteral("welcome"));
    onboarding.orderPhraseID = r.required<QString>(QStringLiteral("orderPhraseID"));
    onboarding.ask = r.required<Line>(QStringLiteral("ask"));
    onboarding.answerPhraseID = r.required<QString>(QStringLiteral("answerPhraseID"));
    onboarding.served = r.required<Line>(QStringLiteral("served"));
    if (!r.ok()) return r.failure();
    return onboarding;
}

QJsonValue Onboarding::toJson() const
{
    return QJsonObject{
        {QStringLiteral("welcome"), welcome.toJson()}, {QStringLiteral("orderPhraseID"), orderPhraseID},
        {QStringLiteral("ask"), ask.toJson()},         {QStringLiteral("answerPhraseID"), answerPhraseID},
        {QStringLiteral("served"), served.toJson()},
    };
}

const JsonKeyOrder& Onboarding::jsonKeyOrder()
{
    // Each of the three line keys carries Line's order, so a rewritten file lists id, speaker,
    // text, translation inside each of them.
    static const JsonKeyOrder order{{{QStringLiteral("welcome"), &Line::jsonKeyOrder()},
                                     {QStringLiteral("orderPhraseID")},
                                     {QStringLiteral("ask"), &Line::jsonKeyOrder()},
                                     {QStringLiteral("answerPhraseID")},
                                     {QStringLiteral("served"), &Line::jsonKeyOrder()}}};
    return order;
}

size_t qHash(const Onboarding& onboarding, size_t seed) noexcept
{
    // Covers the same five fields that operator== compares.
    return qHashMulti(seed, onboarding.welcome, onboarding.orderPhraseID, onboarding.ask, onboarding.answerPhraseID,
                      onboarding.served);
}
