/*
 * Decodes, encodes and hashes a speaker. id, name and role are required strings, and the voice
 * goes through the JSON codec for VoiceSlot.
 */
#include "Speaker.h"

JsonResult<Speaker> Speaker::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    Speaker speaker;
    speaker.id = r.required<QString>(QStringLiteral("id"));
    speaker.name = r.required<QString>(QStringLiteral("name"));
    speaker.role = r.required<QString>(QStringLiteral("role"));
    // A missing voice fails the decode. The f1 default in the struct therefore applies only to a
    // Speaker built in code.
    speaker.voice = r.required<VoiceSlot>(QStringLiteral("voice"));
    if (!r.ok()) return r.failure();
    return speaker;
}

QJsonValue Speaker::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("role"), role},
        {QStringLiteral("voice"), Json::encode(voice)},
    };
}

const JsonKeyOrder& Speaker::jsonKeyOrder()
{
    static const JsonKeyOrder order{
        {{QStringLiteral("id")}, {QStringLiteral("name")}, {QStringLiteral("role")}, {QStringLiteral("voice")}}};
    return order;
}

size_t qHash(const Speaker& speaker, size_t seed) noexcept
{
    return qHashMulti(seed, speaker.id, speaker.name, speaker.role, speaker.voice);
}
