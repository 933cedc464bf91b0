/*
 * Tests a KeyedTask<QString> slot on virtual time: each show starts a task that logs taking its
 * key's hold and, once cancelled, logs giving it back, so the log order shows when tasks start and
 * end. The cases cover a repeated key, a changed key, leaving, and destroying the slot.
 */
#include "KeyedTask.h"
#include "Tasks.h"
#include "TestScheduler.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

namespace {

// A held resource in the manner of a talk button's audio hold: taken when the task
// starts, given back when it is cancelled.
struct HoldLog {
    std::vector<QString> events;
};

Async<> holdUntilCancelled(Scheduler& clock, HoldLog* log, QString key)
{
    log->events.push_back(QStringLiteral("take ") + key);
    // Sleeps a day at a time so the task stays alive until cancelled; the cancel is expected to
    // end the current sleep early.
    while (!Tasks::isCancelled())
        co_await clock.sleep(24h);
    log->events.push_back(QStringLiteral("give ") + key);
}

class KeyedTaskTest : public ::testing::Test {
protected:
    void show(KeyedTask<QString>& slot, const QString& key)
    {
        slot.show(key, [this, key] { return holdUntilCancelled(clock, &log, key); });
    }

    TestScheduler clock;
    HoldLog log;
};

}

TEST_F(KeyedTaskTest, SameKeyKeepsTheTaskAndANewKeyRestartsIt)
{
    KeyedTask<QString> slot(clock);
    show(slot, QStringLiteral("a"));
    clock.advance();
    const Task<> first = slot.task();
    show(slot, QStringLiteral("a"));
    // Two virtual days pass, and the repeated show must not have started a second take.
    clock.advance(48h);
    EXPECT_EQ(slot.task(), first);
    EXPECT_EQ(log.events, (std::vector<QString>{"take a"}));

    show(slot, QStringLiteral("b"));
    // The old task must give back its hold before the new one takes, all within this one turn.
    clock.advance();
    EXPECT_TRUE(first.isFinished());
    EXPECT_EQ(slot.key(), QStringLiteral("b"));
    EXPECT_EQ(log.events, (std::vector<QString>{"take a", "give a", "take b"}));
}

TEST_F(KeyedTaskTest, LeavingCancelsAndForgetsTheKey)
{
    KeyedTask<QString> slot(clock);
    show(slot, QStringLiteral("a"));
    clock.advance();
    slot.leave();
    clock.advance();
    EXPECT_FALSE(slot.key());
    show(slot, QStringLiteral("a"));
    clock.advance();
    EXPECT_EQ(log.events, (std::vector<QString>{"take a", "give a", "take a"}));
}

TEST_F(KeyedTaskTest, DestructionCancelsTheTask)
{
    Task<> task;
    {
        KeyedTask<QString> slot(clock);
        show(slot, QStringLiteral("a"));
        clock.advance();
        task = slot.task();
    }
    clock.advance();
    EXPECT_TRUE(task.isFinished());
    EXPECT_EQ(log.events, (std::vector<QString>{"take a", "give a"}));
}
