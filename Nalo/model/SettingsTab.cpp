/*
 * Turns settings tabs into their names and back through the settingsTabNames table.
 */
#include "SettingsTab.h"

namespace SettingsTabs {

const QList<SettingsTab>& allCases()
{
    static const QList<SettingsTab> cases = settingsTabNames.values();
    return cases;
}

QString rawValue(SettingsTab tab)
{
    return settingsTabNames.name(tab);
}

std::optional<SettingsTab> fromRawValue(const QString& raw)
{
    return settingsTabNames.value(raw);
}

}
