#pragma once
#include <QDateTime>
#include <compare>

// A moment as stored: seconds (with fraction) since 2001-01-01 00:00:00 UTC.
// Stored dates keep the double exactly, so they round-trip through JSON unchanged;
// QDateTime (milliseconds) is only for calendar work and display.
struct Date {
    static constexpr double secondsFrom1970To2001 = 978307200.0;

    double secondsSinceReferenceDate = 0;

    static Date fromSecondsSince1970(double seconds) { return {seconds - secondsFrom1970To2001}; }
    static Date fromDateTime(const QDateTime& dateTime);
    // The wall clock: for dates that are shown or stored, never for waits.
    static Date now();

    double secondsSince1970() const { return secondsSinceReferenceDate + secondsFrom1970To2001; }
    // The moment as a UTC QDateTime, rounded to the millisecond.
    QDateTime toDateTime() const;
    // The same moment in the given zone, for calendar work.
    QDateTime toDateTime(const QTimeZone& zone) const;

    Date addingSeconds(double seconds) const { return {secondsSinceReferenceDate + seconds}; }
    double secondsSince(Date other) const { return secondsSinceReferenceDate - other.secondsSinceReferenceDate; }

    friend auto operator<=>(const Date&, const Date&) = default;
    friend bool operator==(const Date&, const Date&) = default;
};
