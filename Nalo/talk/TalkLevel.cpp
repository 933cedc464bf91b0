/*
 * Maps Talk levels to and from their JSON strings.
 */
#include "TalkLevel.h"

namespace TalkLevels {

const QList<TalkLevel>& allCases()
{
    static const QList<TalkLevel> cases{TalkLevel::beginner, TalkLevel::open};
    return cases;
}

QString rawValue(TalkLevel level)
{
    switch (level) {
    case TalkLevel::beginner: return QStringLiteral("beginner");
    case TalkLevel::open: return QStringLiteral("open");
    }
    // Reached only by a value outside the enum; gives an empty string, which fromRawValue never
    // accepts.
    return {};
}

std::optional<TalkLevel> fromRawValue(const QString& raw)
{
    // Searches allCases, so a new level is parsed once it is listed there and given a string.
    for (const TalkLevel level : allCases())
        if (rawValue(level) == raw) return level;
    return std::nullopt;
}

}

JsonResult<TalkLevel> JsonCodec<TalkLevel>::decode(const QJsonValue& v)
{
    // A non-string is a type mismatch; an unknown string names itself in the error.
    if (!v.isString()) return std::unexpected(Json::typeMismatch("string", v));
    if (const auto level = TalkLevels::fromRawValue(v.toString())) return *level;
    return std::unexpected(JsonError{QStringLiteral("not a Talk level: ") + v.toString()});
}
