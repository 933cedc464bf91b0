#pragma once
#include "EnumNames.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace AppTabs {
Q_NAMESPACE
QML_ELEMENT

// The three sections of the main window, in the order the section switcher shows them.
// QML reads a case as AppTabs.AppTab.talk: it finds lower-case names only through the
// enumeration's own name.
enum class AppTab { speak, talk, review };
Q_ENUM_NS(AppTab)

}

using AppTab = AppTabs::AppTab;

inline constexpr auto appTabNames = makeEnumNames<AppTab>(
    "a section", {{AppTab::speak, u"speak"}, {AppTab::talk, u"talk"}, {AppTab::review, u"review"}});

namespace AppTabs {

const QList<AppTab>& allCases();
QString rawValue(AppTab tab);
// Exactly "speak", "talk" or "review".
std::optional<AppTab> fromRawValue(const QString& raw);
// The Review badge: the count in decimal digits when it is above 0; none for the other
// sections.
std::optional<QString> badge(AppTab tab, qint64 count);

}

// The column count of a card grid `width` points wide: 2 to 4.
qint64 gridColumns(double width);
