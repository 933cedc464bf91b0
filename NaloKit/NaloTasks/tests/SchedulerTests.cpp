/*
 * Tests the scheduler contract on TestScheduler's virtual clock, where order and moments can be
 * checked exactly, and on the real monotonic and boottime clocks, where only order and
 * not-before-deadline can be checked, with a TestScheduler used only to pump the Qt event loop.
 */
#include "Scheduler.h"
#include "TestScheduler.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

namespace {

// Builds a moment as an offset from zero, where a fresh TestScheduler starts.
Instant at(Duration sinceStart)
{
    return Instant(sinceStart);
}

}

TEST(TestSchedulerTest, RunsActionsInDeadlineOrderThenScheduleOrder)
{
    TestScheduler clock;
    std::vector<int> ran;
    clock.schedule(at(20ms), [&] { ran.push_back(3); });
    clock.schedule(at(10ms), [&] { ran.push_back(1); });
    clock.schedule(at(10ms), [&] { ran.push_back(2); });
    // At 15 ms both 10 ms actions are due and run in schedule order; the 20 ms one waits, and the
    // clock lands on the target.
    clock.advance(15ms);
    EXPECT_EQ(ran, (std::vector{1, 2}));
    EXPECT_EQ(clock.now(), at(15ms));
    clock.advance(5ms);
    EXPECT_EQ(ran, (std::vector{1, 2, 3}));
}

TEST(TestSchedulerTest, ActionsRunAtTheirOwnMomentAndMayScheduleMore)
{
    TestScheduler clock;
    std::vector<Instant> seen;
    clock.schedule(at(1s), [&] {
        seen.push_back(clock.now());
        clock.post([&] { seen.push_back(clock.now()); });
        // Scheduled from inside the action at 1 s, so it is due at 3 s, still within the 9 s
        // advance.
        clock.schedule(clock.now() + 2s, [&] { seen.push_back(clock.now()); });
    });
    clock.advance(9s);
    EXPECT_EQ(seen, (std::vector{at(1s), at(1s), at(3s)}));
    EXPECT_EQ(clock.now(), at(9s));
}

TEST(TestSchedulerTest, NothingRunsInsideScheduleAndCancelledActionsNever)
{
    TestScheduler clock;
    int ran = 0;
    const auto id = clock.post([&] { ++ran; });
    clock.post([&] { ran += 10; });
    EXPECT_EQ(ran, 0);
    clock.cancel(id);
    // Cancelling twice must be harmless; only the action adding 10 runs.
    clock.cancel(id);
    clock.advance();
    EXPECT_EQ(ran, 10);
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST(TestSchedulerTest, AdvanceUntilStopsWhereTheConditionTurnsTrue)
{
    TestScheduler clock;
    bool done = false;
    clock.schedule(at(2500ms), [&] { done = true; });
    EXPECT_TRUE(clock.advanceUntil([&] { return done; }, 10s));
    EXPECT_EQ(clock.now(), at(2500ms));

    bool never = false;
    EXPECT_FALSE(clock.advanceUntil([&] { return never; }, 1s));
    // The failed wait still spends its whole limit: 2500 ms plus 1 s.
    EXPECT_EQ(clock.now(), at(3500ms));
}

class ClockSchedulerTest : public ::testing::TestWithParam<Scheduler& (*)()> {};

TEST_P(ClockSchedulerTest, RunsActionsOnTheEventLoopNeverBeforeTheirMoment)
{
    Scheduler& scheduler = GetParam()();
    TestScheduler pump;  // only for its event-loop helper
    const Instant deadline = scheduler.now() + 3ms;
    std::optional<Instant> ranAt;
    bool posted = false;
    scheduler.schedule(deadline, [&] { ranAt = scheduler.now(); });
    scheduler.post([&] { posted = true; });
    const auto cancelled = scheduler.post([] { ADD_FAILURE() << "a cancelled action ran"; });
    scheduler.cancel(cancelled);
    EXPECT_FALSE(posted);

    // Real clocks deliver through the event loop, so the test pumps it; by then the post has run
    // as well.
    ASSERT_TRUE(pump.pumpUntil([&] { return ranAt.has_value(); }));
    EXPECT_TRUE(posted);
    EXPECT_GE(*ranAt, deadline);
}

INSTANTIATE_TEST_SUITE_P(Clocks, ClockSchedulerTest, ::testing::Values(&Scheduler::monotonic, &Scheduler::boottime),
                         [](const auto& info) {
                             return info.index == 0 ? std::string("monotonic") : std::string("boottime");
                         });

TEST(TestSchedulerPump, GivesUpWhenTheConditionNeverHolds)
{
    // A watchdog that fires a little early must not leave the pump waiting for ever.
    TestScheduler pump;
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(pump.pumpUntil([] { return false; }, 10ms));
}
