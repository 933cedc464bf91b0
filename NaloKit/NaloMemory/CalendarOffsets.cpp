/*
 * Places moments on a calendar's wall clock from zone offsets read once for a span. The
 * constructor records the offset at the span's first second and each change the zone reports up to
 * its last second. local then searches those changes, and sends moments outside the span, or every
 * moment when the span is left empty, to Calendar::local. Only a pointer to the calendar is kept,
 * so the calendar must outlive this object.
 */
#include "CalendarOffsets.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 secondsPerDay = 86400;
constexpr qint64 julianDayOf1970 = 2440588;
// As far as Calendar::local answers.
constexpr double rangeLimit = 8.64e15;

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    // Rounds toward negative infinity: -1 / 86400 gives day -1, not 0.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}

Calendar::Local CalendarOffsets::wallClock(qint64 secondsSince1970, int offset)
{
    const qint64 wallClock = secondsSince1970 + offset;
    const qint64 day = floorDiv(wallClock, secondsPerDay);
    // Example: second 0 at offset 3600 is wall clock 3600 on day 0, 01:00 on 1 January 1970;
    // second -1 at offset 0 is day -1, hour 23.
    return Calendar::Local{QDate::fromJulianDay(julianDayOf1970 + day), int((wallClock - day * secondsPerDay) / 3600)};
}

CalendarOffsets::CalendarOffsets(const Calendar& calendar, Date from, Date to) : m_calendar(&calendar)
{
    const double first = std::floor(from.secondsSince1970());
    const double last = std::floor(to.secondsSince1970());
    // Ends that are not numbers, lie out of range or come in the wrong order keep the default
    // empty span, so every moment goes to Calendar::local.
    if (!(std::abs(first) <= rangeLimit && std::abs(last) <= rangeLimit) || last < first) return;
    m_from = qint64(first);
    m_to = qint64(last);
    m_first = calendar.timeZone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(m_from * 1000, Qt::UTC));
    if (!calendar.timeZone.hasTransitions()) return;
    const auto changes = calendar.timeZone.transitions(QDateTime::fromMSecsSinceEpoch(m_from * 1000, Qt::UTC),
                                                       QDateTime::fromMSecsSinceEpoch(m_to * 1000, Qt::UTC));
    for (const QTimeZone::OffsetData& change : changes)
        m_changes.emplace_back(change.atUtc.toMSecsSinceEpoch(), change.offsetFromUtc);
}

std::optional<Calendar::Local> CalendarOffsets::local(Date date) const
{
    const double seconds = std::floor(date.secondsSince1970());
    // Written negated so that a moment that is not a number also fails the test and falls back.
    if (!(seconds >= double(m_from) && seconds <= double(m_to))) return m_calendar->local(date);
    const qint64 whole = qint64(seconds);
    // The last change at or before the moment decides; before the first, the span's own.
    const auto after = std::upper_bound(m_changes.begin(), m_changes.end(), whole * 1000,
                                        [](qint64 at, const std::pair<qint64, int>& change) { return at < change.first; });
    return wallClock(whole, after == m_changes.begin() ? m_first : std::prev(after)->second);
}
