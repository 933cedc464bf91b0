#pragma once
#include "Calendar.h"
#include "Date.h"

#include <QDate>
#include <optional>
#include <utility>
#include <vector>

// A calendar's zone offsets over a span of moments, read once: placing many moments of
// the span then costs a search among the zone's few changes of offset instead of a zone
// lookup each. A moment outside the span is placed as Calendar::local places it.
class CalendarOffsets {
public:
    CalendarOffsets(const Calendar& calendar, Date from, Date to);

    // What Calendar::local gives for the moment.
    std::optional<Calendar::Local> local(Date date) const;

    // The wall clock at a whole second when the zone is `offset` seconds ahead of UTC.
    static Calendar::Local wallClock(qint64 secondsSince1970, int offset);

private:
    const Calendar* m_calendar;
    qint64 m_from = 0;
    qint64 m_to = -1;  // whole seconds since 1970; an empty span when before m_from
    int m_first = 0;   // the offset at m_from
    std::vector<std::pair<qint64, int>> m_changes;  // (milliseconds since 1970, new offset)
};

namespace LearnerDay {
// calendarDate() for many dates placed through the offsets of one span.
std::optional<QDate> calendarDate(Date date, const CalendarOffsets& offsets);
}
