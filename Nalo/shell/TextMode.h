#pragma once
#include "Json.h"

#include <QList>
#include <QString>

#include <optional>

// When the Japanese text of a lesson line shows: at once, after the first listen, or
// only when the learner asks.
enum class TextMode { show, afterFirstListen, earOnly };

namespace TextModes {

const QList<TextMode>& allCases();
QString rawValue(TextMode mode);
std::optional<TextMode> fromRawValue(const QString& raw);

}

template <>
struct JsonCodec<TextMode> {
    static JsonResult<TextMode> decode(const QJsonValue& v);
    static QJsonValue encode(TextMode mode) { return TextModes::rawValue(mode); }
};
