#pragma once
#include "SettingsTab.h"
#include "TalkBlock.h"

#include <QString>

#include <optional>

// The Talk list's rules, as plain functions.
namespace TalkListContent {

// The settings tab the notice's action opens for the block at the moment of the press;
// none opens the settings on the tab last selected.
std::optional<SettingsTab> settingsTab(const std::optional<TalkBlock>& block);

// The line under a scene card's title: a closed scene names its unit, an open one its partner.
QString statusLine(bool isOpen, bool isDone, qint64 unitNumber, const QString& partnerName);

}
