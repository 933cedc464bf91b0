#pragma once
#include "Continuation.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <mutex>
#include <optional>

// Hands exactly one value to exactly one waiter: the first value offered wins and every
// later offer is dropped. Offers may come from any thread; the waiter (a task on the main
// thread) is resumed once, on the main thread. Shared (std::shared_ptr) by the tasks that
// race to offer; a waiter that has finished is never resumed.
template <class T>
class FirstArrival {
public:
    // Whether this offer was the first.
    bool offer(T value)
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_first) return false;
            m_first = value;
        }
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            m_arrived.resume(std::move(value));
        } else {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [arrived = m_arrived, value = std::move(value)] { arrived.resume(value); }, Qt::QueuedConnection);
        }
        return true;
    }

    // Awaited by one task: gives the first value, at once when it is already there.
    const Continuation<T>& wait() const { return m_arrived; }

    std::optional<T> first() const
    {
        std::lock_guard lock(m_mutex);
        return m_first;
    }

private:
    mutable std::mutex m_mutex;
    std::optional<T> m_first;
    Continuation<T> m_arrived;
};
