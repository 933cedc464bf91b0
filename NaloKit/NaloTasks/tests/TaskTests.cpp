/*
 * Tests Task, Async and Continuation on a TestScheduler: when bodies start, how virtual sleeps
 * end, how cancellation reaches awaits, timers and onCancel handlers, how results return through
 * nested awaits and task awaits, and how long captures live. Each test moves the clock by hand, so
 * every expectation about what has run holds at an exact virtual moment.
 */
#include "Continuation.h"
#include "Task.h"
#include "Tasks.h"
#include "TestScheduler.h"

#include <QObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

class TaskTest : public ::testing::Test {
protected:
    Instant at(Duration sinceStart) const { return Instant(sinceStart); }

    TestScheduler clock;
};

// Logs whether the sleep ended by cancellation or by its time passing, so tests can tell which one
// woke it.
Async<> sleepThenRecord(Scheduler& clock, Duration length, std::vector<std::string>* log)
{
    log->push_back("start");
    co_await clock.sleep(length);
    log->push_back(Tasks::isCancelled() ? "cancelled" : "slept");
}

// A playback in the manner of the course-audio player: polls every 30 ms while the
// sound plays, and stops the sound when its task is cancelled.
struct FakeSound {
    bool playing = false;
    int stops = 0;
};

Async<bool> playToEnd(Scheduler& clock, FakeSound* sound, Duration length)
{
    sound->playing = true;
    const Instant end = clock.now() + length;
    // Each pass sleeps 30 ms, so the loop ends on the first poll at or past `end`, or on the pass
    // after a cancel.
    while (clock.now() < end && !Tasks::isCancelled())
        co_await clock.sleep(30ms);
    // Checked again after the loop because the loop also ends on cancellation; only then is the
    // stop counted.
    if (Tasks::isCancelled()) {
        sound->playing = false;
        ++sound->stops;
        co_return false;
    }
    sound->playing = false;
    co_return true;
}

Async<int> awaitValue(Continuation<int> arrival)
{
    const int value = co_await arrival;
    co_return value;
}

}

TEST_F(TaskTest, BodyStartsOnTheSchedulersNextTurnNotInsideStart)
{
    std::vector<std::string> log;
    const Task<> task = startTask(clock, sleepThenRecord(clock, 1s, &log));
    // startTask must run none of the body; the first advance runs it up to its sleep.
    EXPECT_TRUE(log.empty());
    clock.advance();
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    EXPECT_FALSE(task.isFinished());
}

TEST_F(TaskTest, NineSecondBeatPassesOnVirtualTime)
{
    std::vector<std::string> log;
    const Task<> task = startTask(clock, sleepThenRecord(clock, 9s, &log));
    // One nanosecond short of 9 s the sleep must still be pending, so the deadline is exact.
    clock.advance(9s - 1ns);
    EXPECT_FALSE(task.isFinished());
    clock.advance(1ns);
    EXPECT_TRUE(task.isFinished());
    EXPECT_EQ(log, (std::vector<std::string>{"start", "slept"}));
    EXPECT_FALSE(task.isCancelled());
}

TEST_F(TaskTest, CancelledSleepEndsEarlyWithoutErrorAndOnlyOnALaterTurn)
{
    std::vector<std::string> log;
    const Task<> task = startTask(clock, sleepThenRecord(clock, 9s, &log));
    clock.advance(2s);
    task.cancel();
    EXPECT_EQ(log, std::vector<std::string>{"start"});  // nothing ran inside cancel()
    clock.advance();
    EXPECT_TRUE(task.isFinished());
    EXPECT_EQ(log, (std::vector<std::string>{"start", "cancelled"}));
    EXPECT_EQ(clock.now(), at(2s));
    EXPECT_EQ(clock.pendingCount(), 0u);  // the sleep's timer went with it
}

TEST_F(TaskTest, CancelledBeforeStartOrBeforeASleepDoesNotWait)
{
    std::vector<std::string> log;
    const Task<> task = startTask(clock, sleepThenRecord(clock, 9s, &log));
    // Cancelled before its body has run: the body still runs, sees the cancellation, and its sleep
    // returns at once.
    task.cancel();
    clock.advance();
    EXPECT_TRUE(task.isFinished());
    EXPECT_EQ(log, (std::vector<std::string>{"start", "cancelled"}));

    // Later cancels of a finished task change nothing.
    task.cancel();
    // Passes unless the task is cancelled yet unfinished, so either answer of isCancelled after
    // finishing is allowed.
    EXPECT_FALSE(task.isCancelled() && !task.isFinished());
}

TEST_F(TaskTest, TimerAndCancellationInTheSameTurnResumeOnce)
{
    // Both sleeps end at 1 s; the first task to wake cancels the second, whose timer has
    // already fired. The second must run on exactly once.
    Task<> second;
    int secondResumes = 0;
    bool secondSawCancel = false;
    const Task<> first = startTask(clock, [&]() -> Async<> {
        co_await clock.sleep(1s);
        second.cancel();
    });
    second = startTask(clock, [&]() -> Async<> {
        co_await clock.sleep(1s);
        ++secondResumes;
        secondSawCancel = Tasks::isCancelled();
    });
    clock.advance(5s);
    EXPECT_TRUE(first.isFinished());
    EXPECT_TRUE(second.isFinished());
    EXPECT_EQ(secondResumes, 1);
    EXPECT_TRUE(secondSawCancel);
}

TEST_F(TaskTest, AwaitedAsyncSharesTheCallersCancellation)
{
    // A cancelled wait on playback stops the playback.
    FakeSound sound;
    std::optional<bool> ranToEnd;
    const Task<> task = startTask(clock, [&]() -> Async<> { ranToEnd = co_await playToEnd(clock, &sound, 2s); });
    clock.advance(500ms);
    EXPECT_TRUE(sound.playing);
    task.cancel();
    // The cancel reaches playToEnd through the await, which stops the sound with the clock still
    // at 500 ms and returns false.
    clock.advance();
    EXPECT_EQ(ranToEnd, false);
    EXPECT_FALSE(sound.playing);
    EXPECT_EQ(sound.stops, 1);
    EXPECT_EQ(clock.now(), at(500ms));
}

TEST_F(TaskTest, AsyncResultsComeBackThroughNestedAwaits)
{
    FakeSound sound;
    const Task<bool> task = startTask(clock, playToEnd(clock, &sound, 2s));
    // advanceUntil jumps from poll to poll and stops once the task is done: from 0, polls land
    // every 30 ms, and the first at or past 2 s is 2010 ms, inside the bounds checked below.
    EXPECT_TRUE(clock.advanceUntil([&] { return task.isFinished(); }, 10s));
    EXPECT_EQ(task.result(), true);
    EXPECT_GE(clock.now(), at(2s));
    EXPECT_LT(clock.now(), at(2s + 30ms));
}

TEST_F(TaskTest, CancelledContinuationWaitGoesOnUntilResumed)
{
    // A cancelled wait on the fallback voice does not cut the speech short.
    Continuation<> spoken;
    bool returned = false;
    bool sawCancel = false;
    const Task<> task = startTask(clock, [&]() -> Async<> {
        co_await spoken;
        returned = true;
        sawCancel = Tasks::isCancelled();
    });
    clock.advance();
    task.cancel();
    clock.advance(10s);
    EXPECT_FALSE(returned);
    spoken.resume();
    spoken.resume();  // a second resume is ignored
    EXPECT_FALSE(returned);
    // Resuming does not run the task inline; it goes on at the next turn.
    clock.advance();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(sawCancel);
}

TEST_F(TaskTest, ContinuationResumedBeforeTheWaitKeepsItsFirstValue)
{
    Continuation<int> arrival;
    // Resumed twice before anyone waits: the first value is kept and later handed to the waiter.
    arrival.resume(4);
    arrival.resume(5);
    const Task<int> task = startTask(clock, awaitValue(arrival));
    clock.advance();
    EXPECT_EQ(task.result(), 4);
}

TEST_F(TaskTest, OnCancelHandlerRunsAtTheMomentOfCancellation)
{
    // The race of a voice against a time-out: cancelling the waiter offers "late".
    constexpr int late = -1;
    Continuation<int> arrival;
    const Task<int> task = startTask(clock, [&]() -> Async<int> {
        // Captures arrival by value; the test expects the resume inside the handler to show on the
        // outer arrival, which it checks right after cancel().
        const auto offerLate = [arrival] { arrival.resume(late); };
        const int value = co_await Tasks::onCancel(awaitValue(arrival), offerLate);
        co_return value;
    });
    clock.advance(1s);
    task.cancel();
    EXPECT_TRUE(arrival.isResumed());
    clock.advance();
    EXPECT_EQ(task.result(), late);

    // Already cancelled when the wait begins: the handler runs at once.
    Continuation<int> second;
    int handled = 0;
    const Task<int> cancelledFirst = startTask(clock, [&]() -> Async<int> {
        const int value = co_await Tasks::onCancel(second, [&] {
            ++handled;
            second.resume(late);
        });
        co_return value;
    });
    // Cancelled before the body's first turn; handled counts calls so the test can require exactly
    // one.
    cancelledFirst.cancel();
    clock.advance();
    EXPECT_EQ(cancelledFirst.result(), late);
    EXPECT_EQ(handled, 1);
}

TEST_F(TaskTest, OnCancelHandlerIsNotCalledOnceItsScopeHasEnded)
{
    int handled = 0;
    const Task<> task = startTask(clock, [&]() -> Async<> {
        // The 1 s sleep ends at 1 s, closing the handler's scope; the cancel at 2 s falls on the 5
        // s sleep instead.
        co_await Tasks::onCancel(clock.sleep(1s), [&] { ++handled; });
        co_await clock.sleep(5s);
    });
    clock.advance(2s);
    task.cancel();
    clock.advance();
    EXPECT_TRUE(task.isFinished());
    EXPECT_EQ(handled, 0);
}

TEST_F(TaskTest, AwaitingATaskGivesItsResultAndSurvivesTheWaitersCancellation)
{
    const Task<int> worker = startTask(clock, [&]() -> Async<int> {
        co_await clock.sleep(3s);
        co_return 7;
    });
    std::optional<int> seen;
    const Task<> waiter = startTask(clock, [&, worker]() -> Async<> { seen = co_await worker; });
    clock.advance(1s);
    // Cancelling the waiter must not cancel the worker it awaits, and the wait stays open until
    // the worker finishes at 3 s.
    waiter.cancel();
    clock.advance(1s);
    EXPECT_FALSE(seen);
    EXPECT_FALSE(worker.isCancelled());
    clock.advance(1s);
    EXPECT_EQ(seen, 7);
}

TEST_F(TaskTest, ChainedTasksRunStrictlyInOrder)
{
    // Each operation awaits the one queued before it, however long that one takes.
    std::vector<int> done;
    Task<> chain;
    for (int step = 0; step < 3; ++step) {
        // Each task captures the chain as it stood before it, so step 1 awaits step 0 and step 2
        // awaits step 1.
        chain = startTask(clock, [&clock = clock, &done, previous = chain, step]() -> Async<> {
            co_await previous;
            co_await clock.sleep(step == 0 ? 2s : 1ms);
            done.push_back(step);
        });
    }
    clock.advance(1s);
    EXPECT_TRUE(done.empty());
    clock.advance(2s);
    EXPECT_EQ(done, (std::vector{0, 1, 2}));
}

TEST_F(TaskTest, LambdaCapturesLiveAsLongAsTheTask)
{
    auto shared = std::make_shared<int>(3);
    std::weak_ptr<int> watch = shared;
    std::optional<int> seen;
    // The shared_ptr is moved into the lambda, so after this line the lambda holds the only owner;
    // watch expiring once the body ends shows the capture is released with the task.
    const Task<> task = startTask(clock, [&clock = clock, &seen, shared = std::move(shared)]() -> Async<> {
        co_await clock.sleep(1s);
        seen = *shared;
    });
    EXPECT_FALSE(watch.expired());
    clock.advance(1s);
    EXPECT_EQ(seen, 3);
    EXPECT_TRUE(watch.expired());
}

TEST_F(TaskTest, DroppingTheHandleNeitherCancelsNorStopsTheTask)
{
    std::vector<std::string> log;
    // The returned handle is discarded at once, yet the body must still run to its end.
    startTask(clock, sleepThenRecord(clock, 1s, &log));
    clock.advance(1s);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "slept"}));
}

TEST_F(TaskTest, WeaklyHeldObjectGoneWhileSleepingIsLeftAlone)
{
    auto* model = new QObject;
    int touched = 0;
    const Task<> task = startTask(clock, [&, self = QPointer<QObject>(model)]() -> Async<> {
        co_await clock.sleep(1s);
        // The QPointer turns null when the object is deleted, so the body returns without touching
        // it.
        if (!self) co_return;
        ++touched;
    });
    clock.advance(500ms);
    delete model;
    clock.advance(1s);
    EXPECT_TRUE(task.isFinished());
    EXPECT_EQ(touched, 0);
}

TEST_F(TaskTest, TaskCancellingItselfSkipsItsLaterSleeps)
{
    Task<> task;
    task = startTask(clock, [&]() -> Async<> {
        // Cancels itself before its sleep, so the hour-long sleep must end at once and the clock
        // stays at zero.
        task.cancel();
        co_await clock.sleep(1h);
    });
    clock.advance();
    EXPECT_TRUE(task.isFinished());
    EXPECT_EQ(clock.now(), at(0s));
}

TEST_F(TaskTest, IsCancelledOutsideAnyTaskIsFalse)
{
    EXPECT_FALSE(Tasks::isCancelled());
    EXPECT_FALSE(Task<>().isCancelled());
    Task<>().cancel();
}
