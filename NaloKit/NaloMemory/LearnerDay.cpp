/*
 * Learner-day arithmetic on top of Calendar: a moment is placed on the wall clock, moved to the
 * previous calendar date before 04:00, and then counted, keyed or turned back into the moment of
 * 04:00 on some date. When the calendar can't place a moment, each operation still returns a
 * value: plain-second arithmetic, 0 days, or the key "0000-00-00".
 */
#include "LearnerDay.h"

#include "CalendarOffsets.h"

namespace LearnerDay {

namespace {

constexpr double secondsPerDay = 86400;
constexpr double startHourSeconds = startHour * 3600.0;

// 04:00 on a calendar day. Should the calendar have no such moment, the start hour
// is counted from `dayStart` in plain seconds instead.
Date startHourOn(QDate day, Date dayStart, const Calendar& calendar)
{
    if (auto at = calendar.date(day, startHour)) return *at;
    return dayStart.addingSeconds(startHourSeconds);
}

// The calendar date on which the learner day of a wall-clock time begins.
std::optional<QDate> learnerDate(const std::optional<Calendar::Local>& local)
{
    if (!local) return std::nullopt;
    // Example: 03:30 on 7 March belongs to the learner day of 6 March; 04:00 on 7 March to 7
    // March.
    return local->hour < startHour ? local->date.addDays(-1) : local->date;
}

}

std::optional<QDate> calendarDate(Date date, const Calendar& calendar)
{
    return learnerDate(calendar.local(date));
}

std::optional<QDate> calendarDate(Date date, const CalendarOffsets& offsets)
{
    return learnerDate(offsets.local(date));
}

Date atStartHour(Date date, const Calendar& calendar)
{
    const auto local = calendar.local(date);
    if (!local) return date.addingSeconds(startHourSeconds);
    return startHourOn(local->date, date, calendar);
}

Date start(Date date, const Calendar& calendar)
{
    const auto day = calendarDate(date, calendar);
    if (!day) return date.addingSeconds(startHourSeconds);
    return startHourOn(*day, date, calendar);
}

qint64 days(Date from, Date to, const Calendar& calendar)
{
    const auto a = calendarDate(from, calendar);
    const auto b = calendarDate(to, calendar);
    if (!a || !b) return 0;
    return a->daysTo(*b);
}

QString key(Date date, const Calendar& calendar)
{
    const auto day = calendarDate(date, calendar);
    if (!day) return QStringLiteral("0000-00-00");
    return QString::asprintf("%04d-%02d-%02d", day->year(), day->month(), day->day());
}

Date date(qint64 adding, Date to, const Calendar& calendar)
{
    const auto day = calendarDate(to, calendar);
    // With no calendar date, `adding` days of 86400 seconds plus four hours are counted from the
    // moment itself.
    if (!day) return to.addingSeconds(double(adding) * secondsPerDay + startHourSeconds);
    const QDate target = day->addDays(adding);
    // addDays gives an invalid date when the target lies outside QDate's range.
    if (!target.isValid()) return to.addingSeconds(double(adding) * secondsPerDay + startHourSeconds);
    // The plain-second base is used only if the calendar has no 04:00 on the target date.
    return startHourOn(target, to.addingSeconds(double(adding) * secondsPerDay), calendar);
}

}
