/*
 * Names the end of a rest: "until tomorrow" when it falls on a later learner day than now, else
 * the local end time, rounded up to the minute, in the locale's short form without seconds.
 */
#include "RestingEnd.h"

#include "LearnerDay.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace RestingEnd {

QString clock(QTime time)
{
    // The locale's short time, without seconds: some locales (C among them) put them in.
    static const QRegularExpression seconds(QStringLiteral("[:.]?s+"));
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return QLocale().toString(time, format);
}

QString words(Date now, Date until, const Calendar& calendar)
{
    if (LearnerDay::days(now, until, calendar) > 0) return QStringLiteral("until tomorrow");
    // Rounding up means an end at 10:02:05 reads as 10:03, never 10:02.
    const double seconds = std::ceil(until.secondsSince1970() / 60.0) * 60.0;
    const QTime time = Date::fromSecondsSince1970(seconds).toDateTime(calendar.timeZone).time();
    return QStringLiteral("until ") + clock(time);
}

}
