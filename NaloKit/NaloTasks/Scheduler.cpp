#include "Scheduler.h"

#include "TimerQueue.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

// The program's scheduler on one kernel clock: a timerfd on that clock, armed for the
// earliest action, wakes the main thread's event loop. Absolute deadlines on the same
// clock that now() reads, so an action never runs early.
class ClockScheduler final : public Scheduler {
public:
    explicit ClockScheduler(clockid_t clock) : m_clock(clock) {}

    Instant now() const override
    {
        timespec time{};
        clock_gettime(m_clock, &time);
        return Instant(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
    }

    TimerId schedule(Instant deadline, std::function<void()> action) override
    {
        Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
        const TimerId id = m_queue.add(deadline, std::move(action));
        arm();
        return id;
    }

    void cancel(TimerId id) override
    {
        if (m_queue.remove(id)) arm();
    }

private:
    void arm()
    {
        if (m_fd < 0) {
            m_fd = timerfd_create(m_clock, TFD_NONBLOCK | TFD_CLOEXEC);
            if (m_fd < 0) qFatal("timerfd_create failed (errno %d): the program cannot time anything", errno);
            m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read);
            QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier, [this] { fire(); });
        }
        itimerspec spec{};
        if (const auto next = m_queue.earliest()) {
            // A zero time would disarm the timer; a moment already passed fires at once.
            const auto sinceStart = std::max(next->time_since_epoch(), Duration(1));
            const auto whole = std::chrono::floor<std::chrono::seconds>(sinceStart);
            spec.it_value.tv_sec = time_t(whole.count());
            spec.it_value.tv_nsec = long((sinceStart - whole).count());
        }
        timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &spec, nullptr);
    }

    void fire()
    {
        quint64 expirations = 0;
        [[maybe_unused]] const auto readBytes = ::read(m_fd, &expirations, sizeof expirations);
        // Only what is due now: actions posted by these run on the next turn, so the
        // event loop gets its say in between.
        const Instant due = now();
        while (auto entry = m_queue.takeDue(due))
            entry->action();
        arm();
    }

    clockid_t m_clock;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    TimerQueue m_queue;
};

}

// Both live for the whole process on purpose: tasks may still sleep on them while the
// program shuts down.
Scheduler& Scheduler::monotonic()
{
    static auto* const scheduler = new ClockScheduler(CLOCK_MONOTONIC);
    return *scheduler;
}

Scheduler& Scheduler::boottime()
{
    static auto* const scheduler = new ClockScheduler(CLOCK_BOOTTIME);
    return *scheduler;
}
