#pragma once
#include "EnumNames.h"
#include "Json.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// One of the four recorded voices. A slot whose string begins with "m" is a male voice,
// with "f" a female one.
enum class VoiceSlot : quint8 { f1, f2, m1, m2 };

inline constexpr auto voiceSlotNames = makeEnumNames<VoiceSlot>(
    "a voice slot", {{VoiceSlot::f1, u"f1"}, {VoiceSlot::f2, u"f2"}, {VoiceSlot::m1, u"m1"}, {VoiceSlot::m2, u"m2"}});

QString rawValue(VoiceSlot value);
// Only the exact strings "f1", "f2", "m1", "m2" name a case.
std::optional<VoiceSlot> voiceSlotFromRawValue(QStringView raw);
// All four slots, in declaration order.
const QList<VoiceSlot>& allVoiceSlots();

inline size_t qHash(VoiceSlot value, size_t seed = 0) noexcept
{
    return qHash(rawValue(value), seed);
}

template <>
struct JsonCodec<VoiceSlot> : EnumJsonCodec<voiceSlotNames> {};
