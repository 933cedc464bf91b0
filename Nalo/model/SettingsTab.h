#pragma once
#include "EnumNames.h"

#include <QList>
#include <QString>

#include <optional>

// The tabs of the settings sheet, in the order of its segments. Never stored.
enum class SettingsTab { general, microphone, talk, privacy, updates };

inline constexpr auto settingsTabNames =
    makeEnumNames<SettingsTab>("a settings tab", {{SettingsTab::general, u"general"},
                                                  {SettingsTab::microphone, u"microphone"},
                                                  {SettingsTab::talk, u"talk"},
                                                  {SettingsTab::privacy, u"privacy"},
                                                  {SettingsTab::updates, u"updates"}});

namespace SettingsTabs {

const QList<SettingsTab>& allCases();
QString rawValue(SettingsTab tab);
// A string that names no case gives no tab.
std::optional<SettingsTab> fromRawValue(const QString& raw);

}
