#pragma once
#include "TaskCore.h"

#include <QtGlobal>

#include <chrono>
#include <functional>

// Lengths of time for waits. Spans given in seconds as real numbers convert with
// std::chrono::round<Duration>(std::chrono::duration<double>(seconds)).
using Duration = std::chrono::nanoseconds;

// The time line of a Scheduler: a moment only compares with moments of the same
// scheduler. Never the wall clock.
struct SchedulerTime {
    using duration = Duration;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<SchedulerTime, Duration>;
    static constexpr bool is_steady = true;
};
using Instant = SchedulerTime::time_point;

namespace TaskDetail {
class SleepAwaiter;
}

// Where every wait of the program gets its time: a clock and a queue of actions run on
// the main thread at their moments. Objects with timed behaviour take a Scheduler& in
// their constructor; the program passes Scheduler::monotonic(), tests a TestScheduler.
// All members are called on the main thread only.
class Scheduler {
public:
    using TimerId = quint64;  // 0 is never given out

    virtual ~Scheduler() = default;

    virtual Instant now() const = 0;
    // Runs `action` on the main thread at `deadline` or soon after (at once on the next
    // turn when the moment has passed). Actions due at the same moment run in the order
    // they were scheduled. Never runs `action` inside this call.
    virtual TimerId schedule(Instant deadline, std::function<void()> action) = 0;
    // Forgets a scheduled action that has not run yet; unknown ids are ignored.
    virtual void cancel(TimerId id) = 0;

    // Runs `action` on the next turn.
    TimerId post(std::function<void()> action) { return schedule(now(), std::move(action)); }

    // Awaitables for a task: suspend until the moment. A wait ended by the task's
    // cancellation returns early, like a finished one; the task reads
    // Tasks::isCancelled() afterwards. An already cancelled task does not wait at all.
    TaskDetail::SleepAwaiter sleepUntil(Instant deadline);
    template <class Rep, class Period>
    TaskDetail::SleepAwaiter sleep(std::chrono::duration<Rep, Period> length);

    // The program's schedulers. monotonic(): steady_clock time (CLOCK_MONOTONIC), for
    // every wait and time-out. boottime(): CLOCK_BOOTTIME, which goes on counting while
    // the computer sleeps, for schedules over long spans (the daily update check).
    // Made on first use, which must be on the main thread with the application made.
    static Scheduler& monotonic();
    static Scheduler& boottime();
};

namespace TaskDetail {

class SleepAwaiter {
public:
    SleepAwaiter(Scheduler& scheduler, Instant deadline) : m_scheduler(&scheduler), m_deadline(deadline) {}
    // Movable only before it is awaited, like every awaiter of the task layer.
    SleepAwaiter(SleepAwaiter&& other) noexcept
        : m_scheduler(other.m_scheduler),
          m_deadline(other.m_deadline),
          m_timer(std::exchange(other.m_timer, 0)),
          m_token(other.m_token)
    {}
    SleepAwaiter& operator=(SleepAwaiter&&) = delete;
    ~SleepAwaiter()
    {
        if (m_timer) m_scheduler->cancel(m_timer);
    }

    bool await_ready() const noexcept { return false; }

    template <TaskPromise P>
    bool await_suspend(std::coroutine_handle<P> handle)
    {
        TaskCore* core = handle.promise().core;
        if (core->isCancelled()) return false;
        m_token = core->suspend(handle, [this, core] {
            m_scheduler->cancel(std::exchange(m_timer, 0));
            core->wake(m_token);
        });
        m_timer = m_scheduler->schedule(m_deadline, [this, core] {
            m_timer = 0;
            core->wake(m_token);
        });
        return true;
    }

    void await_resume() const noexcept {}

private:
    Scheduler* m_scheduler;
    Instant m_deadline;
    Scheduler::TimerId m_timer = 0;
    quint64 m_token = 0;
};

}

inline TaskDetail::SleepAwaiter Scheduler::sleepUntil(Instant deadline)
{
    return {*this, deadline};
}

template <class Rep, class Period>
TaskDetail::SleepAwaiter Scheduler::sleep(std::chrono::duration<Rep, Period> length)
{
    return {*this, now() + std::chrono::round<Duration>(length)};
}
