#include "RestingEnd.h"

#include "LearnerDay.h"

#include <QLocale>
#include <QTime>

#include <cmath>

namespace RestingEnd {

QString words(Date now, Date until, const Calendar& calendar)
{
    if (LearnerDay::days(now, until, calendar) > 0) return QStringLiteral("until tomorrow");
    const double seconds = std::ceil(until.secondsSince1970() / 60.0) * 60.0;
    const QTime time = Date::fromSecondsSince1970(seconds).toDateTime(calendar.timeZone).time();
    return QStringLiteral("until ") + QLocale().toString(time, QLocale::ShortFormat);
}

}
