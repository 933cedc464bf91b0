/*
 * Lists the text modes in a fixed order, converts each to and from its stored string, and decodes
 * a text mode from JSON.
 */
#include "TextMode.h"

namespace TextModes {

const QList<TextMode>& allCases()
{
    // SettingsPaneModel uses positions in this list as the control's index, so changing the order
    // changes what each index means.
    static const QList<TextMode> cases{TextMode::show, TextMode::afterFirstListen, TextMode::earOnly};
    return cases;
}

QString rawValue(TextMode mode)
{
    switch (mode) {
    case TextMode::show: return QStringLiteral("show");
    case TextMode::afterFirstListen: return QStringLiteral("afterFirstListen");
    case TextMode::earOnly: return QStringLiteral("earOnly");
    }
    return {};
}

std::optional<TextMode> fromRawValue(const QString& raw)
{
    // A linear scan over the three cases. An unknown string gives nullopt.
    for (const TextMode mode : allCases())
        if (rawValue(mode) == raw) return mode;
    return std::nullopt;
}

}

JsonResult<TextMode> JsonCodec<TextMode>::decode(const QJsonValue& v)
{
    // A value that is not a string fails with a type mismatch, and a string that names no mode
    // fails with a message that quotes it.
    if (!v.isString()) return std::unexpected(Json::typeMismatch("string", v));
    if (const auto mode = TextModes::fromRawValue(v.toString())) return *mode;
    return std::unexpected(JsonError{QStringLiteral("not a text mode: ") + v.toString()});
}
