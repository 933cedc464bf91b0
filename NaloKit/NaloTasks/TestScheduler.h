#pragma once
#include "Scheduler.h"
#include "TimerQueue.h"

#include <functional>

// Virtual time for tests: nothing runs until the test moves the clock, and a nine-second
// beat passes in microseconds. Starts at moment zero. Work on the global thread pool takes
// no virtual time: the clock waits for it before it moves.
class TestScheduler final : public Scheduler {
public:
    Instant now() const override { return m_now; }
    TimerId schedule(Instant deadline, std::function<void()> action) override;
    void cancel(TimerId id) override;

    // Moves the clock forward by `length` (zero: only what is due now), running every
    // action due on the way at its own moment, including actions those schedule.
    template <class Rep, class Period>
    void advance(std::chrono::duration<Rep, Period> length)
    {
        advanceBy(std::chrono::round<Duration>(length));
    }
    void advance() { advanceBy(Duration(0)); }

    // Moves the clock from one due action to the next until `done` answers true or
    // `limit` has passed; the clock stops at the moment `done` turned true. Answers done().
    template <class Rep, class Period>
    bool advanceUntil(const std::function<bool()>& done, std::chrono::duration<Rep, Period> limit)
    {
        return advanceUntilBy(done, std::chrono::round<Duration>(limit));
    }

    // Without moving the clock: runs what is due and hands the thread to the Qt event
    // loop (worker results, network replies) until `done` answers true, at most
    // `realTimeout` of real time. Answers done().
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds realTimeout = std::chrono::seconds(10));

    std::size_t pendingCount() const { return m_queue.size(); }

private:
    void advanceBy(Duration length);
    bool advanceUntilBy(const std::function<bool()>& done, Duration limit);
    void runDue();

    Instant m_now{};
    TimerQueue m_queue;
};
