#include "AppTab.h"

#include <algorithm>
#include <cmath>

namespace AppTabs {

const QList<AppTab>& allCases()
{
    static const QList<AppTab> cases{AppTab::speak, AppTab::talk, AppTab::review};
    return cases;
}

QString rawValue(AppTab tab)
{
    switch (tab) {
    case AppTab::speak: return QStringLiteral("speak");
    case AppTab::talk: return QStringLiteral("talk");
    case AppTab::review: return QStringLiteral("review");
    }
    return {};
}

std::optional<AppTab> fromRawValue(const QString& raw)
{
    for (const AppTab tab : allCases())
        if (rawValue(tab) == raw) return tab;
    return std::nullopt;
}

std::optional<QString> badge(AppTab tab, qint64 count)
{
    if (tab != AppTab::review || count <= 0) return std::nullopt;
    return QString::number(count);
}

}

qint64 gridColumns(double width)
{
    const double usable = width < 1200 ? width - 64 : width - 80;
    const double columns = std::floor((std::min(usable, 1320.0) + 20) / 280);
    // A width that is not a number falls to the smallest grid.
    if (!(columns >= 2)) return 2;
    return columns > 4 ? 4 : qint64(columns);
}
