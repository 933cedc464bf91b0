#pragma once
#include "Async.h"
#include "Scheduler.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

// Tells a held key's repeats from the key going up. The X server repeats a held key as a
// release and a press with one event time, and the toolkit marks the pair as auto-repeat
// only when both are queued at once: a release it leaves unmarked is held back for a
// moment, and a press of the same moment that follows makes it half of a repeat pair.
// Main thread; what is held back goes with this object.
class KeyRepeatPairs {
public:
    KeyRepeatPairs();
    ~KeyRepeatPairs();
    KeyRepeatPairs(const KeyRepeatPairs&) = delete;
    KeyRepeatPairs& operator=(const KeyRepeatPairs&) = delete;

    // A release of event time `stamp`: unless a press of the same moment follows within
    // the wait on `scheduler`, `wentUp` runs with the moment the release arrived.
    void holdRelease(Scheduler& scheduler, quint64 stamp, std::function<void(Instant arrived)> wentUp);
    // A press of event time `stamp`: true when it pairs with the release held back (the
    // key is still held). A release held back that it doesn't pair with went up first:
    // its `wentUp` runs before this returns.
    bool pairsWithPress(quint64 stamp);
    bool holdsRelease() const;

private:
    struct Held {
        quint64 stamp;
        Instant arrived;
        std::function<void(Instant)> wentUp;
    };
    struct State {
        std::optional<Held> held;
        quint64 releases = 0;  // tells one held release from the next
    };
    static Async<> releaseAfterWait(std::weak_ptr<State> state, Scheduler& scheduler, quint64 release);

    std::shared_ptr<State> m_state;
};
