/*
 * Test helpers that build a Calendar for a named zone and Dates from wall-clock fields, either in
 * that zone or in UTC. A bad zone ID or an invalid local time is reported as a non-fatal test
 * failure, and the helper still returns a value. PrintTo makes googletest show a Date as ISO text
 * with its raw seconds.
 */
#pragma once
#include "Calendar.h"
#include "Date.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <ostream>

inline Calendar zone(const char* ianaID)
{
    // An unknown ID gives an invalid QTimeZone; the failing check names the ID.
    const QTimeZone tz(ianaID);
    EXPECT_TRUE(tz.isValid()) << ianaID;
    return Calendar{tz};
}

inline Calendar london()
{
    return zone("Europe/London");
}  // clocks change
inline Calendar tokyo()
{
    return zone("Asia/Tokyo");
}  // no clock changes

// A wall-clock time that happens exactly once in the calendar's zone.
inline Date at(const Calendar& calendar, int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    const QDateTime local(QDate(year, month, day), QTime(hour, minute, second), calendar.timeZone);
    EXPECT_TRUE(local.isValid());
    return Date::fromDateTime(local);
}

inline Date utc(int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC));
}

inline void PrintTo(const Date& d, std::ostream* os)
{
    *os << d.toDateTime().toString(Qt::ISODateWithMs).toStdString() << " (" << d.secondsSinceReferenceDate << ")";
}
