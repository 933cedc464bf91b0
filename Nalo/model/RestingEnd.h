#pragma once
#include "Calendar.h"
#include "Date.h"

#include <QString>
#include <QTime>

// How a sentence names the end of a rest: "until tomorrow" when it ends on a later
// learner day than now, else "until" and the local time, in the locale's short form,
// rounded up to the minute (the service is back at that minute, not before it).
namespace RestingEnd {
QString words(Date now, Date until, const Calendar& calendar);
// A time of day as the locale writes it short, to the minute.
QString clock(QTime time);
}
