#pragma once
#include "Task.h"

#include <optional>
#include <utility>

// A task tied to what a view shows, keyed by the identity of that content: showing a
// different key cancels the running task and starts a new one; showing the same key
// again leaves the task alone (even one that has finished); leaving, or destroying the
// helper, cancels it.
//
//   m_hold.show(HoldKey{session, granted}, [=] { return session->holdForButton(); });
//   m_hold.leave();   // the view left the screen
template <class Key>
class KeyedTask {
public:
    explicit KeyedTask(Scheduler& scheduler) : m_scheduler(&scheduler) {}
    ~KeyedTask() { m_task.cancel(); }
    KeyedTask(const KeyedTask&) = delete;
    KeyedTask& operator=(const KeyedTask&) = delete;

    // `makeBody()` gives the Async<> to run; it is called only when a task starts.
    template <class MakeBody>
    void show(const Key& key, MakeBody makeBody)
    {
        if (m_key && *m_key == key) return;
        m_task.cancel();
        m_key = key;
        m_task = startTask(*m_scheduler, makeBody());
    }

    // Cancels the task and forgets the key: the next show starts afresh.
    void leave()
    {
        m_task.cancel();
        m_task = {};
        m_key.reset();
    }

    const std::optional<Key>& key() const { return m_key; }
    const Task<>& task() const { return m_task; }

private:
    Scheduler* m_scheduler;
    std::optional<Key> m_key;
    Task<> m_task;
};
