#pragma once
#include "Scheduler.h"

#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

// The actions of a scheduler in the order they are due: by moment, then by the order
// they were scheduled. Shared by the real and the test scheduler so both run actions
// in the same order.
class TimerQueue {
public:
    struct Entry {
        Instant deadline;
        std::function<void()> action;
    };

    Scheduler::TimerId add(Instant deadline, std::function<void()> action);
    // False when the id is unknown or its action has already been taken.
    bool remove(Scheduler::TimerId id);
    std::optional<Instant> earliest() const;
    // Takes out the first action due at or before `now`, if any.
    std::optional<Entry> takeDue(Instant now);
    std::size_t size() const { return m_actions.size(); }

private:
    std::map<std::pair<Instant, Scheduler::TimerId>, std::function<void()>> m_actions;
    std::unordered_map<Scheduler::TimerId, Instant> m_deadlines;
    Scheduler::TimerId m_lastId = 0;
};
