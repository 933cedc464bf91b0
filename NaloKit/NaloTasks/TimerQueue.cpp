/*
 * Files each action under (deadline, id) in an ordered map, which gives the run order, and maps id
 * to deadline so remove can rebuild that key; ids only grow, so equal deadlines run in the order
 * they were added.
 */
#include "TimerQueue.h"

Scheduler::TimerId TimerQueue::add(Instant deadline, std::function<void()> action)
{
    const Scheduler::TimerId id = ++m_lastId;
    m_actions.emplace(std::pair{deadline, id}, std::move(action));
    m_deadlines.emplace(id, deadline);
    return id;
}

bool TimerQueue::remove(Scheduler::TimerId id)
{
    const auto found = m_deadlines.find(id);
    if (found == m_deadlines.end()) return false;
    m_actions.erase(std::pair{found->second, id});
    m_deadlines.erase(found);
    return true;
}

std::optional<Instant> TimerQueue::earliest() const
{
    if (m_actions.empty()) return std::nullopt;
    return m_actions.begin()->first.first;
}

std::optional<TimerQueue::Entry> TimerQueue::takeDue(Instant now)
{
    if (m_actions.empty() || m_actions.begin()->first.first > now) return std::nullopt;
    auto node = m_actions.extract(m_actions.begin());
    // Dropping the id here too makes a later remove of a taken action answer false.
    m_deadlines.erase(node.key().second);
    return Entry{node.key().first, std::move(node.mapped())};
}
