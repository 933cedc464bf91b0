/*
 * Drives the update controller against a fake scheduler, an in-memory defaults store and a wall
 * clock the test sets by hand. Every outside action (check, timer, open, verify) is a lambda that
 * records its call and answers from a harness field. Each test sets the stored last-check date or
 * the next check result, then runs evaluate or checkNow to its end in virtual time. It then
 * compares the controller's state, the stored date and the recorded timers. Timers are only
 * collected, so a test fires one by calling its action itself, after moving the wall clock.
 */
#include "MemoryUserDefaults.h"
#include "Task.h"
#include "TestApplication.h"
#include "TestScheduler.h"
#include "UpdateController.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A fixed UTC instant, so every expected date in these tests compares exactly.
const Date tenOClock = Date::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc()));
// In seconds, the unit Date::addingSeconds takes.
constexpr double hour = 3600;
constexpr double day = UpdateController::day;

AppcastItem offeredItem(const QString& version = QStringLiteral("1.4.2"))
{
    AppcastItem item;
    item.build = 57;
    item.shortVersion = version;
    item.url = QUrl(QStringLiteral("https://amvi.example/amvi/downloads/Amvi-") + version + QStringLiteral(".deb"));
    item.length = 10;
    return item;
}

// A controller on a fake wall clock whose check takes a second of virtual time and
// answers what the test says; the schedule is recorded, not run.
struct ControllerHarness {
    ControllerHarness()
    {
        UpdateController::Actions actions;
        // Each call counts itself, then holds for one second of the fake clock before it answers,
        // so two requests made in the same moment overlap.
        actions.check = [this]() -> Async<UpdateResult> {
            ++checks;
            co_await clock.sleep(1s);
            co_return nextResult;
        };
        actions.now = [this] { return now; };
        // Recorded, never run: the test decides when a timer fires, and with what wall time.
        actions.schedule = [this](Date date, std::function<void()> action) {
            timers.push_back({date, std::move(action)});
        };
        actions.open = [this](const QString& package) {
            opened.append(package);
            // The desktop's answer comes from `opens`, so a test can make opening fail.
            return opens;
        };
        actions.verify = [this](const QString&, const AppcastItem&) { return packageIntact; };
        controller = std::make_unique<UpdateController>(std::move(actions), defaults, clock);
    }

    void run(Async<> body)
    {
        const Task<> task = startTask(clock, std::move(body));
        // Virtual time moves on until the task ends; if an hour of it passes first, the
        // expectation fails.
        EXPECT_TRUE(clock.advanceUntil([&] { return task.isFinished(); }, 1h));
    }
    std::optional<Date> checkedAt() const { return defaults.date(UpdateController::checkedAtKey); }
    void lastCheckedSecondsAgo(double seconds)
    {
        // A negative number of seconds puts the stored date in the future.
        defaults.setDate(UpdateController::checkedAtKey, now.addingSeconds(-seconds));
    }
    void makeReady()
    {
        nextResult = UpdateResult::ready(offeredItem(), QStringLiteral("/staged/Amvi-1.4.2.deb"));
        run(controller->checkNow());
        ASSERT_TRUE(controller->canInstall());
    }

    struct Timer {
        Date date;
        std::function<void()> action;
    };

    TestScheduler clock;
    MemoryUserDefaults defaults;
    Date now = tenOClock;
    int checks = 0;
    UpdateResult nextResult = UpdateResult::upToDate();
    bool packageIntact = true;
    bool opens = true;  // what the desktop answers when handed a package
    std::vector<Timer> timers;
    QStringList opened;
    std::unique_ptr<UpdateController> controller;
};

class UpdateControllerTest : public ::testing::Test, public ControllerHarness {};

TEST_F(UpdateControllerTest, FirstLaunchOnlyRemembersTheDay)
{
    // Both settings give the same start: no check, today stored as the check date, and one timer a
    // day on.
    for (const bool automatic : {true, false}) {
        ControllerHarness fresh;
        fresh.defaults.setBool(UpdateController::automaticKey, automatic);
        fresh.run(fresh.controller->evaluate());
        EXPECT_EQ(fresh.checks, 0);
        EXPECT_EQ(fresh.checkedAt(), tenOClock);
        ASSERT_EQ(fresh.timers.size(), 1u);
        EXPECT_EQ(fresh.timers[0].date, tenOClock.addingSeconds(day));
    }
}

TEST_F(UpdateControllerTest, ChecksOnceADay)
{
    // One second short of a day, so the check falls due one second from now and the only timer is
    // at now + 1.
    lastCheckedSecondsAgo(day - 1);
    run(controller->evaluate());
    EXPECT_EQ(checks, 0);
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].date, now.addingSeconds(1));
    run(controller->evaluate());  // the same day again: still one timer
    EXPECT_EQ(timers.size(), 1u);

    // The timer fires a second later: the check is due now.
    now = now.addingSeconds(1);
    timers[0].action();
    // The fired timer is spent, so the controller no longer counts as armed until it schedules
    // again.
    EXPECT_FALSE(controller->isArmed());
    // The check takes one second of virtual time, so the clock runs until that check has ended up
    // to date.
    clock.advanceUntil([&] { return checks == 1 && controller->state().kind == UpdateState::Kind::upToDate; }, 1h);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(checkedAt(), now);
    ASSERT_EQ(timers.size(), 2u);
    // After a check, the next timer is a full day from the check's time.
    EXPECT_EQ(timers[1].date, now.addingSeconds(day));
}

TEST_F(UpdateControllerTest, AutomaticOffLeavesOnlyCheckNow)
{
    defaults.setBool(UpdateController::automaticKey, false);
    // Three days overdue, yet with the switch off evaluate neither checks nor schedules.
    lastCheckedSecondsAgo(3 * day);
    run(controller->evaluate());
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(timers.empty());

    run(controller->checkNow());
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(checkedAt(), now);
    EXPECT_TRUE(timers.empty());
}

TEST_F(UpdateControllerTest, ConcurrentRequestsShareOneCheck)
{
    const Task<> first = startTask(clock, controller->checkNow());
    const Task<> second = startTask(clock, controller->checkNow());
    // One step lets both tasks start, so the shared check is under way.
    clock.advance();
    EXPECT_EQ(controller->state(), UpdateState::checking());
    clock.advanceUntil([&] { return first.isFinished() && second.isFinished(); }, 1h);
    EXPECT_TRUE(first.isFinished());
    EXPECT_TRUE(second.isFinished());
    // Both requests waited on one call of the check action.
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(controller->state(), UpdateState::upToDate());

    run(controller->checkNow());  // a later request runs a check of its own
    EXPECT_EQ(checks, 2);
}

TEST_F(UpdateControllerTest, AFailedCheckIsTriedAgainAnHourLater)
{
    lastCheckedSecondsAgo(2 * day);
    nextResult = UpdateResult::failed(QStringLiteral("Amvi could not check for updates. Try again later."));
    run(controller->evaluate());
    EXPECT_EQ(controller->state(),
              UpdateState::failed(QStringLiteral("Amvi could not check for updates. Try again later.")));
    // The failure still moves the stored date, from two days back to 23 hours before now, while
    // the retry timer is an hour out.
    EXPECT_EQ(checkedAt(), now.addingSeconds(-23 * hour));
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].date, now.addingSeconds(hour));
}

TEST_F(UpdateControllerTest, AFailedCheckKeepsTheOfferInHand)
{
    makeReady();
    const UpdateState ready = controller->state();
    nextResult = UpdateResult::failed(QStringLiteral("offline"));
    run(controller->checkNow());
    // A failed check leaves a ready offer in place: the state and canInstall stay as they were.
    EXPECT_EQ(controller->state(), ready);
    EXPECT_TRUE(controller->canInstall());

    nextResult = UpdateResult::upToDate();
    run(controller->checkNow());
    // An up-to-date answer drops the offer, so the next failure is shown as it is.
    EXPECT_FALSE(controller->canInstall());
    nextResult = UpdateResult::failed(QStringLiteral("offline"));
    run(controller->checkNow());
    EXPECT_EQ(controller->state(), UpdateState::failed(QStringLiteral("offline")));
}

TEST_F(UpdateControllerTest, InstallsOnlyAPackageThatStillVerifies)
{
    // Nothing can be installed before a check has made an offer.
    EXPECT_EQ(controller->install(), std::nullopt);
    makeReady();
    EXPECT_EQ(controller->install(), QStringLiteral("/staged/Amvi-1.4.2.deb"));
    // A successful install keeps the offer; only the verify action's answer changes that.
    EXPECT_TRUE(controller->canInstall());

    packageIntact = false;
    // When the staged package no longer verifies, install returns nothing, sets a failed state and
    // drops the offer, and the open action is never called.
    EXPECT_EQ(controller->install(), std::nullopt);
    EXPECT_EQ(controller->state(), UpdateState::failed(QStringLiteral(
                                       "The update changed after Amvi checked it, so Amvi did not open it.")));
    EXPECT_FALSE(controller->canInstall());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(UpdateControllerTest, ADateFromAWrongClockDoesNotStopTheChecks)
{
    lastCheckedSecondsAgo(-2 * day);  // stored while the clock ran two days ahead
    run(controller->evaluate());
    // Two days ahead is treated as a wrong clock: the check runs at once and now replaces the
    // stored date.
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(checkedAt(), now);

    // Less than a day ahead waits for it.
    ControllerHarness other;
    other.defaults.setDate(UpdateController::checkedAtKey, other.now.addingSeconds(hour));
    other.run(other.controller->evaluate());
    EXPECT_EQ(other.checks, 0);
    ASSERT_EQ(other.timers.size(), 1u);
    // One hour ahead is kept as stored, so the timer lands a day after that date, at now + 1 hour
    // + 1 day.
    EXPECT_EQ(other.timers[0].date, other.now.addingSeconds(hour + day));
}

TEST_F(UpdateControllerTest, ATimerOutlivingItsControllerDoesNothing)
{
    run(controller->evaluate());
    ASSERT_EQ(timers.size(), 1u);
    controller = nullptr;
    // The action runs after its controller is gone; even an hour of virtual time later, no check
    // has started.
    timers[0].action();
    clock.advance(1h);
    EXPECT_EQ(checks, 0);
}

TEST(ScheduleOnMainThread, WaitsUntilTheWallClockDate)
{
    TestScheduler clock;
    Date wall = tenOClock;
    const auto now = [&] { return wall; };
    int fired = 0;
    // Due one day after the wall-clock time.
    scheduleOnMainThread(clock, now, tenOClock.addingSeconds(day), [&] { ++fired; });
    // Five seconds in the past, so it is due at once.
    scheduleOnMainThread(clock, now, tenOClock.addingSeconds(-5), [&] { fired += 10; });
    EXPECT_EQ(fired, 0);  // never inside the call
    clock.advance();
    // The past date fires at the first advance; the other keeps waiting.
    EXPECT_EQ(fired, 10);
    // The clock stops one second before the target date, so the last second is what fires it.
    clock.advance(std::chrono::seconds(86'399));
    EXPECT_EQ(fired, 10);
    clock.advance(1s);
    EXPECT_EQ(fired, 11);
}

}
