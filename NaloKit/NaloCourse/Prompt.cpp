/*
 * Decodes, encodes and hashes a make-it-yours prompt. Unlike a phrase's alsoAccepted, "accepted"
 * is required here, so a prompt without it fails to decode.
 */
#include "Prompt.h"

JsonResult<Prompt> Prompt::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    Prompt prompt;
    prompt.id = r.required<QString>(QStringLiteral("id"));
    prompt.cue = r.required<QString>(QStringLiteral("cue"));
    // The model answer is referenced by phrase id only; no lookup happens here.
    prompt.answerPhraseID = r.required<QString>(QStringLiteral("answerPhraseID"));
    prompt.accepted = r.required<QStringList>(QStringLiteral("accepted"));
    if (!r.ok()) return r.failure();
    return prompt;
}

QJsonValue Prompt::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("cue"), cue},
        {QStringLiteral("answerPhraseID"), answerPhraseID},
        {QStringLiteral("accepted"), Json::encode(accepted)},
    };
}

const JsonKeyOrder& Prompt::jsonKeyOrder()
{
    static const JsonKeyOrder order{{{QStringLiteral("id")},
                                     {QStringLiteral("cue")},
                                     {QStringLiteral("answerPhraseID")},
                                     {QStringLiteral("accepted")}}};
    return order;
}

size_t qHash(const Prompt& prompt, size_t seed) noexcept
{
    return qHashMulti(seed, prompt.id, prompt.cue, prompt.answerPhraseID, prompt.accepted);
}
