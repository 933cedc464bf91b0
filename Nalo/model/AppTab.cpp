/*
 * Maps AppTab to and from its raw names through appTabNames, gives the Review badge text, and
 * picks a card-grid column count from a width.
 */
#include "AppTab.h"

#include <algorithm>
#include <cmath>

namespace AppTabs {

const QList<AppTab>& allCases()
{
    // Built once, on the first call.
    static const QList<AppTab> cases = appTabNames.values();
    return cases;
}

QString rawValue(AppTab tab)
{
    return appTabNames.name(tab);
}

std::optional<AppTab> fromRawValue(const QString& raw)
{
    return appTabNames.value(raw);
}

std::optional<QString> badge(AppTab tab, qint64 count)
{
    if (tab != AppTab::review || count <= 0) return std::nullopt;
    return QString::number(count);
}

}

qint64 gridColumns(double width)
{
    // Example: width 900 leaves 836, and (836 + 20) / 280 = 3.06 floors to 3. Usable width is
    // capped at 1320, giving at most 4.
    const double usable = width < 1200 ? width - 64 : width - 80;
    const double columns = std::floor((std::min(usable, 1320.0) + 20) / 280);
    // A width that is not a number falls to the smallest grid.
    if (!(columns >= 2)) return 2;
    return columns > 4 ? 4 : qint64(columns);
}
