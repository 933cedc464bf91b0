#include "TestScheduler.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>
#include <QTimer>

namespace {

// Work off the main thread takes no virtual time: before the clock moves, whatever a
// worker is computing is finished, so that a busy machine never lets a time-out fire
// ahead of a result that a quiet one would have delivered first. Its result still lands
// at the next turn of the event loop, as it would.
void finishWorkers()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool->activeThreadCount() > 0) pool->waitForDone(30'000);
}

}

Scheduler::TimerId TestScheduler::schedule(Instant deadline, std::function<void()> action)
{
    return m_queue.add(deadline, std::move(action));
}

void TestScheduler::cancel(TimerId id)
{
    m_queue.remove(id);
}

void TestScheduler::runDue()
{
    while (auto entry = m_queue.takeDue(m_now))
        entry->action();
}

void TestScheduler::advanceBy(Duration length)
{
    if (length > Duration(0)) finishWorkers();
    const Instant target = m_now + length;
    while (auto entry = m_queue.takeDue(target)) {
        m_now = std::max(m_now, entry->deadline);
        entry->action();
    }
    m_now = target;
}

bool TestScheduler::advanceUntilBy(const std::function<bool()>& done, Duration limit)
{
    const Instant end = m_now + limit;
    for (;;) {
        runDue();
        if (done()) return true;
        const auto next = m_queue.earliest();
        if (!next || *next > end) break;
        finishWorkers();
        m_now = *next;
    }
    m_now = end;
    return done();
}

bool TestScheduler::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds realTimeout)
{
    Q_ASSERT(QCoreApplication::instance());
    const QDeadlineTimer deadline(realTimeout);
    // Wakes the event loop when the time is up, so a result that never comes fails the
    // test instead of hanging it.
    // A precise timer, re-armed for what is left each time round: a coarse one may fire
    // a little early, and the wait after it would then have nothing left to end it.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    watchdog.setTimerType(Qt::PreciseTimer);
    for (;;) {
        runDue();
        if (done()) return true;
        if (deadline.hasExpired()) {
            // A worker still busy on a loaded machine is not "nothing came": wait for it
            // and let its result in before giving up.
            if (QThreadPool::globalInstance()->activeThreadCount() == 0) return false;
            finishWorkers();
            QCoreApplication::processEvents();
            runDue();
            return done();
        }
        watchdog.start(std::max<qint64>(1, deadline.remainingTime()));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
