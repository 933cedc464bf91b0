/*
 * Pins down the learner day, which runs from 04:00 to 04:00 local time in a calendar's zone. It
 * checks the day's date key, its start, counts of days between moments and the 04:00 of later
 * days, across month and year ends and clock changes. It also checks how a Calendar resolves
 * repeated and skipped wall-clock times, what it answers outside its range, and that
 * CalendarOffsets built for a span places moments exactly as the zone does.
 */
#include "CalendarOffsets.h"
#include "LearnerDay.h"
#include "MemoryTestSupport.h"

#include <limits>

namespace {

// One moment, with the learner day key and start it should get in its calendar.
struct KeyCase {
    const char* name;
    Calendar calendar;
    Date moment;
    const char* key;
    Date start;
};

}

TEST(LearnerDay, BeginsAtFourInTheCalendarsZone)
{
    const Calendar lon = london(), tyo = tokyo();
    // 03:30 on the day the clocks go forward is summer time yet still before 04:00, so it belongs
    // to the day before; on the day they go back, 05:00 is after that day's 04:00 start.
    const KeyCase cases[] = {
        {"just before four belongs to the evening before", lon, at(lon, 2026, 3, 7, 3, 59, 59), "2026-03-06",
         at(lon, 2026, 3, 6, 4)},
        {"four starts the new day", lon, at(lon, 2026, 3, 7, 4), "2026-03-07", at(lon, 2026, 3, 7, 4)},
        {"late evening", lon, at(lon, 2026, 3, 7, 23, 30), "2026-03-07", at(lon, 2026, 3, 7, 4)},
        {"after midnight across a month end", tyo, at(tyo, 2026, 3, 1, 0, 10), "2026-02-28", at(tyo, 2026, 2, 28, 4)},
        {"across a year end", tyo, at(tyo, 2027, 1, 1, 2), "2026-12-31", at(tyo, 2026, 12, 31, 4)},
        {"summer time", lon, at(lon, 2026, 7, 1, 3, 30), "2026-06-30", at(lon, 2026, 6, 30, 4)},
        {"a day whose clocks go forward", lon, at(lon, 2026, 3, 29, 3, 30), "2026-03-28", at(lon, 2026, 3, 28, 4)},
        {"a day whose clocks go back", lon, at(lon, 2026, 10, 25, 5), "2026-10-25", at(lon, 2026, 10, 25, 4)},
        {"fractions of a second before four", lon, at(lon, 2026, 3, 7, 4).addingSeconds(-0.001), "2026-03-06",
         at(lon, 2026, 3, 6, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LearnerDay::key(c.moment, c.calendar), QString::fromLatin1(c.key));
        EXPECT_EQ(LearnerDay::start(c.moment, c.calendar), c.start);
    }
}

TEST(LearnerDay, KeyFollowsTheCalendarPassedIn)
{
    const Date moment = utc(2026, 3, 7, 2);
    EXPECT_EQ(LearnerDay::key(moment, london()), QStringLiteral("2026-03-06"));  // 02:00 there
    EXPECT_EQ(LearnerDay::key(moment, tokyo()), QStringLiteral("2026-03-07"));   // 11:00 there
    // 02:00 UTC is the evening of 6 March in Los Angeles, so its learner day is 6 March.
    EXPECT_EQ(LearnerDay::key(moment, zone("America/Los_Angeles")), QStringLiteral("2026-03-06"));
}

TEST(LearnerDay, CountsWholeLearnerDays)
{
    const Calendar lon = london(), tyo = tokyo();
    struct Case {
        const char* name;
        Calendar calendar;
        Date from, to;
        qint64 days;
    } cases[] = {
        {"evening to small hours", tyo, at(tyo, 2026, 3, 6, 23, 30), at(tyo, 2026, 3, 7, 3, 30), 0},
        {"across four in the morning", tyo, at(tyo, 2026, 3, 7, 3, 30), at(tyo, 2026, 3, 7, 4, 30), 1},
        {"backwards", tyo, at(tyo, 2026, 3, 10, 12), at(tyo, 2026, 3, 7, 12), -3},
        {"over the spring change: 47 hours are two days", lon, at(lon, 2026, 3, 28, 10), at(lon, 2026, 3, 30, 10), 2},
        {"over the autumn change: 25 hours are one day", lon, at(lon, 2026, 10, 24, 10), at(lon, 2026, 10, 25, 10), 1},
        {"a year", lon, at(lon, 2026, 1, 1, 12), at(lon, 2027, 1, 1, 12), 365},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Days count the 04:00 boundaries crossed, not elapsed hours, and the count is negative
        // when `to` comes before `from`.
        EXPECT_EQ(LearnerDay::days(c.from, c.to, c.calendar), c.days);
    }
}

TEST(LearnerDay, LaterDaysStartAtFourLocalTimeAcrossClockChanges)
{
    const Calendar lon = london();
    const Date evening = at(lon, 2026, 3, 28, 21);
    EXPECT_EQ(LearnerDay::date(1, evening, lon), utc(2026, 3, 29, 3));  // 04:00 summer time
    EXPECT_EQ(LearnerDay::date(2, evening, lon), utc(2026, 3, 30, 3));
    EXPECT_EQ(LearnerDay::date(0, evening, lon), utc(2026, 3, 28, 4));  // still winter time
    const Date autumn = at(lon, 2026, 10, 24, 21);
    EXPECT_EQ(LearnerDay::date(1, autumn, lon), utc(2026, 10, 25, 4));  // back to winter time
    // One learner day back from 24 October is 23 October, still in summer time, so its 04:00 is
    // 03:00 UTC.
    EXPECT_EQ(LearnerDay::date(-1, autumn, lon), utc(2026, 10, 23, 3));

    const Calendar tyo = tokyo();
    // 02:00 on 28 March belongs to the learner day of 27 March, so one day on is 28 March at
    // 04:00.
    EXPECT_EQ(LearnerDay::date(1, at(tyo, 2026, 3, 28, 2), tyo), at(tyo, 2026, 3, 28, 4));
    EXPECT_EQ(LearnerDay::atStartHour(at(tyo, 2026, 3, 28, 2), tyo), at(tyo, 2026, 3, 28, 4));
    // atStartHour takes the calendar date of the moment itself, so both 02:00 and 23:00 on 28
    // March give 04:00 on that same date.
    EXPECT_EQ(LearnerDay::atStartHour(at(tyo, 2026, 3, 28, 23), tyo), at(tyo, 2026, 3, 28, 4));
}

TEST(Calendar, ResolvesRepeatedAndSkippedWallClockTimes)
{
    const Calendar lon = london();
    // 01:30 happens twice on the autumn day: the first, still in summer time.
    EXPECT_EQ(lon.date(QDate(2026, 10, 25), 1, 30), utc(2026, 10, 25, 0, 30));
    // 01:30 is skipped on the spring day: the first moment after the gap, 02:00 summer time.
    EXPECT_EQ(lon.date(QDate(2026, 3, 29), 1, 30), utc(2026, 3, 29, 1));
    // Skipped times move forward by the gap: 02:30 that morning is 02:30 summer time, which is
    // 01:30 UTC.
    EXPECT_EQ(lon.date(QDate(2026, 3, 29), 2, 30), utc(2026, 3, 29, 1, 30));

    // Casey station moved its clocks from 04:00 to 07:00 on 7 October 2018: that learner
    // day starts at the change.
    const Calendar casey = zone("Antarctica/Casey");
    // Both the day's start and one day on from the 6th land on that change, 20:00 UTC on 6
    // October.
    EXPECT_EQ(LearnerDay::start(at(casey, 2018, 10, 7, 12), casey), utc(2018, 10, 6, 20));
    EXPECT_EQ(LearnerDay::date(1, at(casey, 2018, 10, 6, 12), casey), utc(2018, 10, 6, 20));

    const auto local = lon.local(utc(2026, 10, 25, 1, 30));  // the second 01:30
    ASSERT_TRUE(local.has_value());
    // Reading a moment back gives the wall-clock time it shows, even in the repeated hour; 01:00
    // UTC on the spring day shows hour 2.
    EXPECT_EQ(local->date, QDate(2026, 10, 25));
    EXPECT_EQ(local->hour, 1);
    EXPECT_EQ(lon.local(utc(2026, 3, 29, 1))->hour, 2);
}

TEST(Calendar, GivesNoAnswerOutsideItsRange)
{
    const Calendar lon = london();
    for (double seconds :
         {1e300, -1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        const Date far{seconds};
        SCOPED_TRACE(seconds);
        // Huge, infinite and NaN moments have no local time; day counts then fall to 0 and keys to
        // "0000-00-00".
        EXPECT_FALSE(lon.local(far).has_value());
        EXPECT_EQ(LearnerDay::days(far, at(lon, 2026, 3, 7, 12), lon), 0);
        EXPECT_EQ(LearnerDay::key(far, lon), QStringLiteral("0000-00-00"));
    }
    // A large but finite moment still gets a local time, so the range ends beyond it.
    EXPECT_TRUE(lon.local(Date{8e15}).has_value());
}

TEST(Calendar, OffsetsOfASpanPlaceMomentsAsTheZoneDoes)
{
    struct Case {
        const char* name;
        Calendar calendar;
        Date from;
        Date to;
    };
    const Case cases[] = {
        {"a year with both clock changes", london(), utc(2025, 9, 1, 0), utc(2026, 11, 1, 0)},
        {"a zone without clock changes", tokyo(), utc(2025, 9, 1, 0), utc(2026, 11, 1, 0)},
        {"a span of one moment", london(), utc(2026, 3, 29, 1), utc(2026, 3, 29, 1)},
        {"an empty span", london(), utc(2026, 3, 29, 1), utc(2025, 3, 29, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built once for a span, the offsets must agree with the zone's own answer up to three
        // days beyond either end, including spans of one moment or none.
        const CalendarOffsets offsets(c.calendar, c.from, c.to);
        // Every 37 minutes from before the span to after it, and the clock changes'
        // own seconds.
        for (Date moment = c.from.addingSeconds(-86400.0 * 3); moment <= c.to.addingSeconds(86400.0 * 3);
             moment = moment.addingSeconds(37 * 60.0))
            ASSERT_EQ(offsets.local(moment), c.calendar.local(moment)) << moment.secondsSince1970();
        for (const Date moment : {utc(2026, 3, 29, 0, 59, 59), utc(2026, 3, 29, 1), utc(2025, 10, 26, 0, 59, 59),
                                  utc(2025, 10, 26, 1), utc(2026, 10, 25, 1)})
            EXPECT_EQ(offsets.local(moment), c.calendar.local(moment)) << moment.secondsSince1970();
    }
    // Outside the calendar's range, a span's offsets give no local time, as the Calendar itself
    // gives none.
    EXPECT_FALSE(CalendarOffsets(london(), utc(2026, 1, 1, 0), utc(2026, 2, 1, 0)).local(Date{1e300}).has_value());
}
