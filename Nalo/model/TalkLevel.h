#pragma once
#include "EnumNames.h"
#include "Json.h"

#include <QList>
#include <QString>

#include <optional>

// The Talk partner's level: at beginner the session offers suggested lines.
enum class TalkLevel { beginner, open };

inline constexpr auto talkLevelNames =
    makeEnumNames<TalkLevel>("a Talk level", {{TalkLevel::beginner, u"beginner"}, {TalkLevel::open, u"open"}});

namespace TalkLevels {

const QList<TalkLevel>& allCases();
QString rawValue(TalkLevel level);
// Exactly "beginner" or "open".
std::optional<TalkLevel> fromRawValue(const QString& raw);

}

template <>
struct JsonCodec<TalkLevel> : EnumJsonCodec<talkLevelNames> {};
