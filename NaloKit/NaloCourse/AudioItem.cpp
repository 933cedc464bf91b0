/*
 * Reads and writes one recording record as a JSON object and hashes it; fromJson and toJson use
 * the same five keys, with voice and speed going through their Json codecs.
 */
#include "AudioItem.h"

JsonResult<AudioItem> AudioItem::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    AudioItem item;
    item.id = r.required<QString>(QStringLiteral("id"));
    item.markup = r.defaulted<QString>(QStringLiteral("markup"), {});
    item.text = r.required<QString>(QStringLiteral("voiceText"));
    item.voice = r.required<VoiceSlot>(QStringLiteral("voice"));
    item.speed = r.required<AudioSpeed>(QStringLiteral("speed"));
    // The reader's state is checked once, after every field is read; a failed required field
    // returns the reader's failure rather than the partly filled item.
    if (!r.ok()) return r.failure();
    return item;
}

QJsonValue AudioItem::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("markup"), markup},
        {QStringLiteral("voice"), Json::encode(voice)},
        {QStringLiteral("speed"), Json::encode(speed)},
        {QStringLiteral("voiceText"), text},
    };
}

const JsonKeyOrder& AudioItem::jsonKeyOrder()
{
    static const JsonKeyOrder order{{{QStringLiteral("id")},
                                     {QStringLiteral("markup")},
                                     {QStringLiteral("voice")},
                                     {QStringLiteral("speed")},
                                     {QStringLiteral("voiceText")}}};
    return order;
}

size_t qHash(const AudioItem& item, size_t seed) noexcept
{
    // Mixes all five fields, the same ones the defaulted operator== compares, so equal items hash
    // equally.
    return qHashMulti(seed, item.id, item.text, item.voice, item.speed, item.markup);
}
