#pragma once
#include "TaskCore.h"

#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

// A one-time meeting point: a task awaits it (`T value = co_await continuation;`) and
// other main-thread code resumes it once (`continuation.resume(value)`). The first
// resume wins and later ones are ignored; a resume that comes before the wait is kept
// and the wait returns at once. Copies share the same point. The waiting task's
// cancellation does not end the wait (wrap it in Tasks::onCancel to act on it).
template <class T = void>
class Continuation {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

public:
    Continuation() : m_slot(std::make_shared<Slot>()) {}

    template <class U = T>
    requires(!std::is_void_v<U>) void resume(U value) const { give(Value(std::move(value))); }
    void resume() const requires std::is_void_v<T> { give(Value()); }
    bool isResumed() const { return m_slot->value.has_value(); }

    auto operator co_await() const noexcept { return Awaiter{m_slot}; }

private:
    struct Slot {
        std::optional<Value> value;
        std::weak_ptr<TaskDetail::TaskCore> waiter;
        quint64 token = 0;
    };

    struct Awaiter {
        std::shared_ptr<Slot> slot;

        bool await_ready() const noexcept { return slot->value.has_value(); }
        template <TaskDetail::TaskPromise P>
        bool await_suspend(std::coroutine_handle<P> caller) const
        {
            if (slot->value) return false;     // resumed by an onCancel handler just now
            Q_ASSERT(slot->waiter.expired());  // one waiter at a time
            TaskDetail::TaskCore* core = caller.promise().core;
            slot->token = core->suspend(caller);
            slot->waiter = core->weak_from_this();
            return true;
        }
        T await_resume() const
        {
            slot->waiter.reset();
            if constexpr (!std::is_void_v<T>) return *slot->value;
        }
    };

    void give(Value value) const
    {
        if (m_slot->value) return;
        m_slot->value.emplace(std::move(value));
        if (const auto core = m_slot->waiter.lock()) core->wake(m_slot->token);
    }

    std::shared_ptr<Slot> m_slot;
};
