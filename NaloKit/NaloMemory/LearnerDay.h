#pragma once
#include "Calendar.h"
#include "Date.h"

#include <QDate>
#include <QString>
#include <optional>

// The learner's day runs from 04:00 to 04:00 local time, so that practice after
// midnight still counts for the evening before. Every operation works in the
// Gregorian calendar of the given calendar's time zone.
namespace LearnerDay {

inline constexpr int startHour = 4;

// 04:00 on the learner day that holds the date.
Date start(Date date, const Calendar& calendar);
// Whole learner days from one date to another; negative when `to` lies in an earlier
// learner day, 0 when the calendar can't place either date.
qint64 days(Date from, Date to, const Calendar& calendar);
// "2026-03-07": the Gregorian year, month and day of the date's learner day.
QString key(Date date, const Calendar& calendar);
// 04:00 on the learner day `adding` days after the date's learner day.
Date date(qint64 adding, Date to, const Calendar& calendar);
// 04:00:00 on the calendar day of the date.
Date atStartHour(Date date, const Calendar& calendar);

// The calendar date on which the date's learner day begins (the day before for times
// up to 03:59:59); absent when the date lies outside the calendar's range.
std::optional<QDate> calendarDate(Date date, const Calendar& calendar);

}
