/*
 * Plain functions behind the home screen's continue card and unit rows: step bars from a saved
 * lesson position, the start title, a unit's badge and its name, and spoken labels.
 */
#include "HomeContent.h"

#include <algorithm>

namespace HomeContent {

Bars bars(const std::optional<LessonPosition>& position)
{
    if (!position) return {};
    // The listen step counts in thirds: a listenPhase of 2 gives about 0.67, with no clamp.
    if (position->step == LessonStep::listen) return {LessonStep::listen, double(position->listenPhase) / 3};
    // An empty queue gives 0 instead of dividing by zero.
    if (position->queue.isEmpty()) return {position->step, 0};
    // Example: cursor 3 of 4 gives 0.75; a cursor past the end stays at 1.
    return {position->step, std::min(double(position->cursor) / double(position->queue.size()), 1.0)};
}

QString startTitle(bool hasPosition)
{
    return hasPosition ? QStringLiteral("Continue") : QStringLiteral("Start");
}

Badge badge(const HomeModel::UnitRow& row)
{
    // A unit still closed shows no badge whatever its done count.
    if (!row.isOpen) return Badge::none;
    if (row.done == row.unit.lessons.size()) return Badge::check;
    if (row.done > 0) return Badge::ring;
    return Badge::none;
}

QString badgeName(Badge badge)
{
    switch (badge) {
    case Badge::none:
        return QStringLiteral("none");
    case Badge::ring:
        return QStringLiteral("ring");
    case Badge::check:
        return QStringLiteral("check");
    }
    return {};
}

QString accessibleLabel(const HomeModel::UnitRow& row)
{
    QString label = unitLine(row.unit);
    const qint64 total = row.unit.lessons.size();
    // A closed unit names the one before it, whose number is one less.
    if (!row.isOpen)
        return label + QStringLiteral(". Opens when unit ") + QString::number(row.unit.number - 1)
               + QStringLiteral(" is done.");
    if (row.done == total) return label + QStringLiteral(". Done.");
    if (row.done == 0) return label;
    return label + QStringLiteral(". ") + lessonCountText(row.done, total) + QStringLiteral(" done.");
}

QString unitLine(const Unit& unit)
{
    return QStringLiteral("Unit ") + QString::number(unit.number) + QStringLiteral(", ") + unit.title;
}

}
