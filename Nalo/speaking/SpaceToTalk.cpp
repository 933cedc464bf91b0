/*
 * Turns Space presses, repeats and releases into held and swallowing state, and queues each
 * resulting session operation as a task that awaits the one before it. press chooses between
 * starting to talk, swallowing and passing the key on; keyUp and interrupt undo whichever state
 * press set, queueing a release or a cancel only for a held key. run looks the session up only
 * when its turn comes, so each operation reaches the session current then. close stops new
 * operations and makes queued ones end without touching a session while this object lives.
 */
#include "SpaceToTalk.h"

#include "SpeakingSession.h"

SpaceToTalk::SpaceToTalk(Scheduler& scheduler, SessionLookup session, Predicate accepts, Predicate swallows,
                         QObject* parent)
    : QObject(parent),
      m_scheduler(scheduler),
      m_session(std::move(session)),
      m_accepts(std::move(accepts)),
      m_swallows(std::move(swallows))
{}

bool SpaceToTalk::press()
{
    if (m_closed) return false;
    // A second press while held or swallowed is consumed without queueing anything.
    if (m_held || m_swallowing) return true;
    // Already talking (through the talk button): consume the key, but leave its
    // release alone so that it does not end the button's recording.
    if (SpeakingSession* session = m_session ? m_session() : nullptr;
        session && session->phase().kind == SpeakingSession::PhaseKind::listening)
        return true;
    if (m_accepts && m_accepts()) {
        setHeld(true);
        enqueue(Operation::press);
        return true;
    }
    if (m_swallows && m_swallows()) {
        setSwallowing(true);
        return true;
    }
    return false;
}

bool SpaceToTalk::keyUp(std::optional<Instant> wentUp)
{
    // A swallowed key ends here with nothing queued.
    if (m_swallowing) {
        setSwallowing(false);
        return true;
    }
    if (m_held) {
        setHeld(false);
        enqueue(Operation::release, wentUp);
        return true;
    }
    return false;
}

void SpaceToTalk::interrupt()
{
    setSwallowing(false);
    // Only a held key has a press queued that needs cancelling.
    if (!m_held) return;
    setHeld(false);
    enqueue(Operation::cancel);
}

void SpaceToTalk::close()
{
    m_closed = true;
    setSwallowing(false);
    setHeld(false);
}

void SpaceToTalk::enqueue(Operation operation, std::optional<Instant> endedAt)
{
    if (m_closed) return;
    // Each task awaits the previous chain task, so operations run in the order queued even when
    // one suspends.
    m_chain = startTask(m_scheduler, run(this, m_chain, m_session, operation, endedAt));
}

Async<> SpaceToTalk::run(QPointer<SpaceToTalk> self, Task<> previous, SessionLookup lookup, Operation operation,
                         std::optional<Instant> endedAt)
{
    co_await previous;
    if (self && self->m_closed) co_return;
    // Looked up at run time, not at enqueue time, so a session replaced while earlier operations
    // ran gets this one.
    const QPointer<SpeakingSession> session = lookup ? lookup() : nullptr;
    if (!session) co_return;
    switch (operation) {
    case Operation::press:
        co_await session->press();
        // The key went up while the press was on its way: release at once.
        if (self && !self->m_closed && !self->m_held && session
            && session->phase().kind == SpeakingSession::PhaseKind::listening)
            co_await session->release();
        break;
    case Operation::release:
        // A release that finds the session no longer listening, as after the press's own early
        // release, does nothing.
        if (session->phase().kind == SpeakingSession::PhaseKind::listening) co_await session->release(endedAt);
        break;
    case Operation::cancel:
        session->cancel();
        break;
    }
}

void SpaceToTalk::setHeld(bool held)
{
    // Both setters emit only on a real change, sharing stateChanged.
    if (m_held == held) return;
    m_held = held;
    emit stateChanged();
}

void SpaceToTalk::setSwallowing(bool swallowing)
{
    if (m_swallowing == swallowing) return;
    m_swallowing = swallowing;
    emit stateChanged();
}
