#pragma once
#include "Async.h"
#include "Scheduler.h"
#include "Task.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class SpeakingSession;

// What a Space press means right now, and the one queue through which Space presses,
// releases and cancels reach the owner's current speaking session, strictly in order.
// Owned by whatever runs the speaking items of a screen (the lesson, Review, the
// onboarding, Talk), made once and kept for the owner's life; SpaceKeys feeds it keys.
//
// The owner gives three callbacks, each holding the owner weakly:
//   session   the current speaking session, looked up anew for every use (none: the
//             queued operation does nothing);
//   accepts   true when a press may start talking now;
//   swallows  true when a press that may not start talking should still be consumed.
//
// Each queued operation is a task that waits for the one queued before it, including
// everything that one awaited: a release finishes only once the session has published
// its outcome, so a cancel queued behind it runs after the outcome. A key that went up
// before its press operation ran is released by that operation as soon as the session
// listens, so exactly one check runs. Main thread only.
class SpaceToTalk : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the model that runs the speaking items")
    Q_PROPERTY(bool held READ held NOTIFY stateChanged)
    Q_PROPERTY(bool swallowing READ swallowing NOTIFY stateChanged)

public:
    enum class Operation { press, release, cancel };

    using SessionLookup = std::function<SpeakingSession*()>;
    using Predicate = std::function<bool()>;

    // `scheduler` runs the queued operations and must outlive this.
    SpaceToTalk(Scheduler& scheduler, SessionLookup session, Predicate accepts, Predicate swallows,
                QObject* parent = nullptr);

    bool held() const { return m_held; }
    bool swallowing() const { return m_swallowing; }
    Scheduler& scheduler() const { return m_scheduler; }
    // The last queued operation; the next one waits for it.
    const Task<>& chain() const { return m_chain; }

    // Space went down: true when the key is consumed.
    bool press();
    // The key held down repeats: consumed while held or swallowed; never starts anything.
    bool repeat() const { return m_held || m_swallowing; }
    // Space went up: true when the key is consumed; a held key queues its release.
    // `wentUp`: when the key went up, if that was before this call.
    bool keyUp(std::optional<Instant> wentUp = std::nullopt);
    // `endedAt` goes with a release to the session.
    void enqueue(Operation operation, std::optional<Instant> endedAt = std::nullopt);
    // Lets go of a held or swallowed Space: the window, the application or the content
    // lost the keyboard, or the owner's own state took it away.
    Q_INVOKABLE void interrupt();
    // The owner is going away: nothing queued, now or later, reaches a session any more,
    // and Space is no longer taken. For good.
    void close();
    bool isClosed() const { return m_closed; }

signals:
    void stateChanged();

private:
    static Async<> run(QPointer<SpaceToTalk> self, Task<> previous, SessionLookup session, Operation operation,
                       std::optional<Instant> endedAt);
    void setHeld(bool held);
    void setSwallowing(bool swallowing);

    Scheduler& m_scheduler;
    bool m_held = false;
    Task<> m_chain;
    SessionLookup m_session;
    Predicate m_accepts;
    Predicate m_swallows;
    bool m_swallowing = false;
    bool m_closed = false;
};
