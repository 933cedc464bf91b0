/*
 * Thin wrappers over talkLevelNames: every level once as a cached list, a level's name, and a name
 * parsed back through the same table.
 */
#include "TalkLevel.h"

namespace TalkLevels {

const QList<TalkLevel>& allCases()
{
    static const QList<TalkLevel> cases = talkLevelNames.values();
    return cases;
}

QString rawValue(TalkLevel level)
{
    return talkLevelNames.name(level);
}

std::optional<TalkLevel> fromRawValue(const QString& raw)
{
    return talkLevelNames.value(raw);
}

}
