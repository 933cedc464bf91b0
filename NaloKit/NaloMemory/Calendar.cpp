#include "Calendar.h"

#include "CalendarOffsets.h"

#include <cmath>

namespace {

constexpr qint64 secondsPerDay = 86400;
constexpr qint64 julianDayOf1970 = 2440588;
// The calendar answers for 8.64e15 seconds (10^11 days) either side of 1970; beyond
// that the millisecond arithmetic of QDateTime would overflow.
constexpr double rangeLimit = 8.64e15;
// No zone's offset reaches 15 hours, so the moment a wall-clock time names lies
// within this many seconds of that time read as UTC.
constexpr qint64 offsetReach = 15 * 3600;

int offsetAt(const QTimeZone& zone, qint64 secondsSince1970)
{
    return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(secondsSince1970 * 1000, Qt::UTC));
}

}

Calendar Calendar::system()
{
    return Calendar{QTimeZone::systemTimeZone()};
}

std::optional<Calendar::Local> Calendar::local(Date date) const
{
    const double seconds = std::floor(date.secondsSince1970());
    if (!(std::abs(seconds) <= rangeLimit)) return std::nullopt;
    const qint64 whole = qint64(seconds);
    return CalendarOffsets::wallClock(whole, offsetAt(timeZone, whole));
}

std::optional<Date> Calendar::date(QDate day, int hour, int minute, int second) const
{
    if (!day.isValid()) return std::nullopt;
    const qint64 dayIndex = day.toJulianDay() - julianDayOf1970;
    if (std::abs(double(dayIndex) * secondsPerDay) > rangeLimit) return std::nullopt;
    const qint64 wallClock = dayIndex * secondsPerDay + hour * 3600 + minute * 60 + second;

    // Assumes at most one change of offset within a day and a half of the wanted time.
    const int earlier = offsetAt(timeZone, wallClock - offsetReach);
    const int later = offsetAt(timeZone, wallClock + offsetReach);
    std::optional<qint64> found;
    for (const int offset : {earlier, later}) {
        const qint64 moment = wallClock - offset;
        if (offsetAt(timeZone, moment) == offset && (!found || moment < *found)) found = moment;
    }
    if (found) return Date::fromSecondsSince1970(double(*found));

    // Skipped by the clocks going forward: the first moment after the gap is the change itself.
    if (later <= earlier) return std::nullopt;
    const auto change = timeZone.nextTransition(QDateTime::fromMSecsSinceEpoch((wallClock - later) * 1000, Qt::UTC));
    if (!change.atUtc.isValid()) return std::nullopt;
    return Date::fromSecondsSince1970(double(change.atUtc.toMSecsSinceEpoch()) / 1000.0);
}
