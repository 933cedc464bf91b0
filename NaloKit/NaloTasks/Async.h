#pragma once
#include "TaskCore.h"

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

template <class T = void>
class Async;

namespace TaskDetail {

template <class T>
struct AsyncPromise;

// Shared part of every Async promise: lazy start, and on return control goes straight
// back to the awaiting coroutine.
struct AsyncPromiseBase : PromiseBase {
    std::coroutine_handle<> continuation;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> handle) const noexcept
        {
            return handle.promise().continuation;
        }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() const noexcept { std::terminate(); }
};

template <class T>
struct AsyncPromise : AsyncPromiseBase {
    std::optional<T> value;

    Async<T> get_return_object();
    void return_value(T result) { value.emplace(std::move(result)); }
    T take() { return std::move(*value); }
};

template <>
struct AsyncPromise<void> : AsyncPromiseBase {
    Async<void> get_return_object();
    void return_void() const noexcept {}
    void take() const noexcept {}
};

}

// The return type of an asynchronous function: `Async<int> f() { co_await ...; co_return 1; }`.
// Nothing runs until it is awaited (`co_await f()`, inside a task) or started as a task
// (startTask). Awaited, it runs inside the awaiting task and shares its cancellation, as
// an ordinary call would. Take parameters by value: the body runs after the caller's
// arguments may be gone.
template <class T>
class [[nodiscard]] Async {
public:
    using promise_type = TaskDetail::AsyncPromise<T>;

    Async(Async&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Async& operator=(Async&& other) noexcept
    {
        if (this != &other) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Async()
    {
        if (m_handle) m_handle.destroy();
    }

    auto operator co_await() && noexcept { return Awaiter{m_handle}; }

private:
    struct Awaiter {
        std::coroutine_handle<promise_type> body;

        bool await_ready() const noexcept { return false; }
        template <TaskDetail::TaskPromise P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) const noexcept
        {
            body.promise().core = caller.promise().core;
            body.promise().continuation = caller;
            return body;
        }
        T await_resume() const { return body.promise().take(); }
    };

    friend struct TaskDetail::AsyncPromise<T>;
    explicit Async(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}

    std::coroutine_handle<promise_type> m_handle;
};

namespace TaskDetail {

template <class T>
Async<T> AsyncPromise<T>::get_return_object()
{
    return Async<T>(std::coroutine_handle<AsyncPromise<T>>::from_promise(*this));
}

inline Async<void> AsyncPromise<void>::get_return_object()
{
    return Async<void>(std::coroutine_handle<AsyncPromise<void>>::from_promise(*this));
}

}
