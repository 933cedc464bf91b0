#pragma once
#include <QList>
#include <QString>

#include <optional>

// The tabs of the settings sheet, in the order of its segments. Never stored.
enum class SettingsTab { general, microphone, talk, privacy, updates };

namespace SettingsTabs {

const QList<SettingsTab>& allCases();
QString rawValue(SettingsTab tab);
// A string that names no case gives no tab.
std::optional<SettingsTab> fromRawValue(const QString& raw);

}
