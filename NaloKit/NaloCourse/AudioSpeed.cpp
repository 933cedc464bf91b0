/*
 * Maps AudioSpeed to and from its names through audioSpeedNames, and names the slow-recording
 * suffix.
 */
#include "AudioSpeed.h"

QString rawValue(AudioSpeed value)
{
    return audioSpeedNames.name(value);
}

std::optional<AudioSpeed> audioSpeedFromRawValue(QStringView raw)
{
    return audioSpeedNames.value(raw);
}

QString audioSpeedSlowSuffix()
{
    return QStringLiteral(".slow");
}
