/*
 * Converts between Date's double seconds and QDateTime. QDateTimes come in through milliseconds
 * since 1970 and the clock through microseconds. Outgoing values are rounded to the nearest
 * millisecond in UTC, so finer fractions live only in the stored double.
 */
#include "Date.h"

#include <QTimeZone>
#include <chrono>
#include <cmath>

Date Date::fromDateTime(const QDateTime& dateTime)
{
    return fromSecondsSince1970(double(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

Date Date::now()
{
    using namespace std::chrono;
    const auto since1970 = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return fromSecondsSince1970(double(since1970) / 1e6);
}

QDateTime Date::toDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(secondsSince1970() * 1000.0)), Qt::UTC);
}

QDateTime Date::toDateTime(const QTimeZone& zone) const
{
    return toDateTime().toTimeZone(zone);
}
