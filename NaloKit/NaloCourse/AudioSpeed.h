#pragma once
#include "EnumNames.h"
#include "Json.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <optional>

// The speed of a course recording.
enum class AudioSpeed : quint8 { natural, slow };

inline constexpr auto audioSpeedNames =
    makeEnumNames<AudioSpeed>("an audio speed", {{AudioSpeed::natural, u"natural"}, {AudioSpeed::slow, u"slow"}});

QString rawValue(AudioSpeed value);
// Only the exact strings "natural" and "slow" name a case.
std::optional<AudioSpeed> audioSpeedFromRawValue(QStringView raw);
// Appended to a line's or phrase's id to name its slow recording: ".slow".
QString audioSpeedSlowSuffix();

inline size_t qHash(AudioSpeed value, size_t seed = 0) noexcept
{
    return qHash(rawValue(value), seed);
}

template <>
struct JsonCodec<AudioSpeed> : EnumJsonCodec<audioSpeedNames> {};
