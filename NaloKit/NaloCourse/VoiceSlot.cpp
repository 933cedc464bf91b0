#include "VoiceSlot.h"

QString rawValue(VoiceSlot value)
{
    switch (value) {
    case VoiceSlot::f1: return QStringLiteral("f1");
    case VoiceSlot::f2: return QStringLiteral("f2");
    case VoiceSlot::m1: return QStringLiteral("m1");
    case VoiceSlot::m2: return QStringLiteral("m2");
    }
    return {};
}

std::optional<VoiceSlot> voiceSlotFromRawValue(QStringView raw)
{
    for (const VoiceSlot slot : allVoiceSlots())
        if (raw == rawValue(slot)) return slot;
    return std::nullopt;
}

const QList<VoiceSlot>& allVoiceSlots()
{
    static const QList<VoiceSlot> all{VoiceSlot::f1, VoiceSlot::f2, VoiceSlot::m1, VoiceSlot::m2};
    return all;
}

JsonResult<VoiceSlot> JsonCodec<VoiceSlot>::decode(const QJsonValue& v)
{
    auto raw = JsonCodec<QString>::decode(v);
    if (!raw) return std::unexpected(raw.error());
    if (auto value = voiceSlotFromRawValue(*raw)) return *value;
    return std::unexpected(JsonError{QStringLiteral("\"%1\" is not a voice slot").arg(*raw)});
}
