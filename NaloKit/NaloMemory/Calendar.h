#pragma once
#include "Date.h"

#include <QDate>
#include <QTimeZone>
#include <optional>

// The learner's calendar. Only its time zone matters: dates are worked out in the
// Gregorian calendar of that zone, whatever calendar system or locale the desktop
// uses, so day keys always carry Gregorian years.
struct Calendar {
    QTimeZone timeZone = QTimeZone::utc();

    // The desktop's current time zone: what the application passes.
    static Calendar system();

    // What the wall clock shows at a moment.
    struct Local {
        QDate date;
        int hour = 0;  // 0-23
        friend bool operator==(const Local&, const Local&) = default;
    };

    // Absent for moments outside the calendar's range (8.64e15 seconds, some 270
    // million years, either side of 1970) or that are not numbers.
    std::optional<Local> local(Date date) const;

    // The moment at which the wall clock shows hour:minute:second on day. When that
    // time happens twice (clocks going back) the first of the two; when it is skipped
    // (clocks going forward) the first moment after the gap.
    std::optional<Date> date(QDate day, int hour, int minute = 0, int second = 0) const;

    friend bool operator==(const Calendar&, const Calendar&) = default;
};
