#pragma once
#include "Json.h"

#include <QList>
#include <QString>

#include <optional>

// The Talk partner's level: at beginner the session offers suggested lines.
enum class TalkLevel { beginner, open };

namespace TalkLevels {

const QList<TalkLevel>& allCases();
QString rawValue(TalkLevel level);
// Exactly "beginner" or "open".
std::optional<TalkLevel> fromRawValue(const QString& raw);

}

template <>
struct JsonCodec<TalkLevel> {
    static JsonResult<TalkLevel> decode(const QJsonValue& v);
    static QJsonValue encode(TalkLevel level) { return TalkLevels::rawValue(level); }
};
