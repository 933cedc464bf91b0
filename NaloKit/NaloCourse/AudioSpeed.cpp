#include "AudioSpeed.h"

QString rawValue(AudioSpeed value)
{
    return value == AudioSpeed::natural ? QStringLiteral("natural") : QStringLiteral("slow");
}

std::optional<AudioSpeed> audioSpeedFromRawValue(QStringView raw)
{
    if (raw == u"natural") return AudioSpeed::natural;
    if (raw == u"slow") return AudioSpeed::slow;
    return std::nullopt;
}

QString audioSpeedSlowSuffix()
{
    return QStringLiteral(".slow");
}

JsonResult<AudioSpeed> JsonCodec<AudioSpeed>::decode(const QJsonValue& v)
{
    auto raw = JsonCodec<QString>::decode(v);
    if (!raw) return std::unexpected(raw.error());
    if (auto value = audioSpeedFromRawValue(*raw)) return *value;
    return std::unexpected(JsonError{QStringLiteral("\"%1\" is not an audio speed").arg(*raw)});
}
