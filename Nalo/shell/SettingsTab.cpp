/*
 * Lists the settings tabs and converts each one to and from its string name.
 */
#include "SettingsTab.h"

namespace SettingsTabs {

const QList<SettingsTab>& allCases()
{
    // This order is the order of the settings segments, so a segment index is a position in this
    // list.
    static const QList<SettingsTab> cases{SettingsTab::general, SettingsTab::microphone, SettingsTab::talk,
                                          SettingsTab::privacy, SettingsTab::updates};
    return cases;
}

QString rawValue(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general: return QStringLiteral("general");
    case SettingsTab::microphone: return QStringLiteral("microphone");
    case SettingsTab::talk: return QStringLiteral("talk");
    case SettingsTab::privacy: return QStringLiteral("privacy");
    case SettingsTab::updates: return QStringLiteral("updates");
    }
    return {};
}

std::optional<SettingsTab> fromRawValue(const QString& raw)
{
    for (const SettingsTab tab : allCases())
        if (rawValue(tab) == raw) return tab;
    return std::nullopt;
}

}
