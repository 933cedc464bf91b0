#pragma once
// The whole task layer in one include; Task.h explains how to use it.
#include "Continuation.h"
#include "Generation.h"
#include "Task.h"
#include "TaskCore.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>

namespace TaskDetail {

// What a signal wait gives: whether a signal without arguments came, the value of a
// one-argument signal, or all values of a longer one; empty when it did not come.
template <class... Values>
struct SignalResult {
    using type = std::optional<std::tuple<Values...>>;
    static type from(std::optional<std::tuple<Values...>>&& values) { return std::move(values); }
};
template <>
struct SignalResult<> {
    using type = bool;
    static type from(std::optional<std::tuple<>>&& values) { return values.has_value(); }
};
template <class Value>
struct SignalResult<Value> {
    using type = std::optional<Value>;
    static type from(std::optional<std::tuple<Value>>&& values)
    {
        if (!values) return std::nullopt;
        return std::get<0>(std::move(*values));
    }
};

template <class Signal>
struct SignalTraits;

template <class Sender, class... Args>
struct SignalTraits<void (Sender::*)(Args...)> {
    using Values = std::tuple<std::decay_t<Args>...>;
    using Result = SignalResult<std::decay_t<Args>...>;

    template <class Receive>
    static QMetaObject::Connection connect(Sender* sender, void (Sender::*signal)(Args...), QObject* receiver,
                                           Receive receive)
    {
        return QObject::connect(sender, signal, receiver, [receive](Args... args) { receive(Values(args...)); });
    }
};

template <class Sender, class Signal>
class SignalAwaiter {
    using Traits = SignalTraits<Signal>;

public:
    SignalAwaiter(Sender* sender, Signal signal) : m_sender(sender), m_raw(sender), m_signal(signal) {}
    // Movable only before it is awaited, like every awaiter here.
    SignalAwaiter(SignalAwaiter&&) = default;

    bool await_ready() const noexcept { return !m_sender; }

    template <TaskPromise P>
    bool await_suspend(std::coroutine_handle<P> caller)
    {
        m_core = caller.promise().core;
        if (m_core->isCancelled()) return false;
        m_token = m_core->suspend(caller, [this] { end(); });
        // The receiver lives on the main thread, so an emission from another thread is
        // delivered here; it goes with this awaiter and takes its connections along.
        m_receiver = std::make_unique<QObject>();
        Traits::connect(m_raw, m_signal, m_receiver.get(), [this](typename Traits::Values values) {
            if (m_ended) return;
            m_values.emplace(std::move(values));
            end();
        });
        QObject::connect(m_raw, &QObject::destroyed, m_receiver.get(), [this] { end(); });
        return true;
    }

    typename Traits::Result::type await_resume()
    {
        m_receiver.reset();
        return Traits::Result::from(std::move(m_values));
    }

private:
    void end()
    {
        m_ended = true;
        m_core->wake(m_token);
    }

    QPointer<QObject> m_sender;
    Sender* m_raw;
    Signal m_signal;
    TaskCore* m_core = nullptr;
    quint64 m_token = 0;
    bool m_ended = false;
    std::unique_ptr<QObject> m_receiver;
    std::optional<typename Traits::Values> m_values;
};

class ReplyAwaiter {
public:
    explicit ReplyAwaiter(QNetworkReply* reply) : m_reply(reply) {}
    ReplyAwaiter(ReplyAwaiter&&) = default;

    bool await_ready() const noexcept { return !m_reply || m_reply->isFinished(); }

    template <TaskPromise P>
    bool await_suspend(std::coroutine_handle<P> caller)
    {
        TaskCore* core = caller.promise().core;
        if (core->isCancelled()) {
            m_reply->abort();
            return false;
        }
        m_token = core->suspend(caller, [this, core] {
            if (m_reply) m_reply->abort();
            core->wake(m_token);
        });
        m_receiver = std::make_unique<QObject>();
        const auto end = [this, core] { core->wake(m_token); };
        QObject::connect(m_reply, &QNetworkReply::finished, m_receiver.get(), end);
        QObject::connect(m_reply, &QObject::destroyed, m_receiver.get(), end);
        return true;
    }

    void await_resume() { m_receiver.reset(); }

private:
    QPointer<QNetworkReply> m_reply;
    quint64 m_token = 0;
    std::unique_ptr<QObject> m_receiver;
};

template <class A>
decltype(auto) awaiterOf(A& awaitable)
{
    if constexpr (requires { std::move(awaitable).operator co_await(); })
        return std::move(awaitable).operator co_await();
    else
        return (awaitable);
}

template <class A>
class CancelScope {
    using Awaiter = decltype(awaiterOf(std::declval<A&>()));

public:
    template <class Awaitable, class Handler>
    CancelScope(Awaitable&& awaitable, Handler&& handler)
        : m_awaitable(std::forward<Awaitable>(awaitable)),
          m_awaiter(awaiterOf(m_awaitable)),
          m_handler(std::forward<Handler>(handler))
    {}
    CancelScope(const CancelScope&) = delete;
    CancelScope& operator=(const CancelScope&) = delete;

    bool await_ready() { return m_awaiter.await_ready(); }

    template <TaskPromise P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller)
    {
        m_core = caller.promise().core;
        m_core->pushCancelHandler(&m_handler);
        if (m_core->isCancelled()) m_handler();
        using Suspended = decltype(m_awaiter.await_suspend(caller));
        if constexpr (std::is_void_v<Suspended>) {
            m_awaiter.await_suspend(caller);
            return std::noop_coroutine();
        } else if constexpr (std::is_same_v<Suspended, bool>) {
            if (m_awaiter.await_suspend(caller)) return std::noop_coroutine();
            return caller;
        } else {
            return m_awaiter.await_suspend(caller);
        }
    }

    decltype(auto) await_resume()
    {
        if (m_core) m_core->popCancelHandler();
        m_core = nullptr;
        return m_awaiter.await_resume();
    }

private:
    A m_awaitable;
    Awaiter m_awaiter;
    std::function<void()> m_handler;
    TaskCore* m_core = nullptr;
};

template <class R>
struct WorkResult {
    std::optional<R> value;
};
template <>
struct WorkResult<void> {
    std::optional<std::monostate> value;
};

// Runs a worker's job once and lets it go there, so that what it holds is released on the
// worker; the result is shared with the delivery to the main thread.
template <class Work, class R = std::invoke_result_t<Work&>>
std::shared_ptr<WorkResult<R>> runWork(std::shared_ptr<Work>& job)
{
    auto result = std::make_shared<WorkResult<R>>();
    if constexpr (std::is_void_v<R>) {
        (*job)();
        result->value.emplace();
    } else {
        result->value.emplace((*job)());
    }
    job.reset();
    return result;
}

template <class Work>
struct WorkAwaiter;

// Makes the main thread's mailbox for detached work, if the application has none yet.
// Main thread, with the application made.
void openMainMailbox();
// Runs `deliver` on the main thread unless the application (or its mailbox) is gone; safe
// from any thread at any moment, the application's destruction included. Answers whether
// it was posted.
bool postToMain(std::function<void()> deliver);
// Runs `work` on a new thread that is never joined, counted while it runs, and posts
// what it gives to the main thread.
void startDetached(std::function<std::function<void()>()> work);

// g++ 12 destroys an object made with braces (a lambda is one) twice when it is written
// inside a co_await expression. Such an object is harmless when nothing happens on its
// destruction; anything else has to come in as a named variable.
template <class F>
constexpr bool safeInAwaitExpression =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

}

// Waits that tasks use besides sleeps (Scheduler::sleep) and other tasks (Task).
namespace Tasks {

// Whether the task whose code is running has been cancelled; false outside tasks.
inline bool isCancelled()
{
    const auto* core = TaskDetail::TaskCore::current();
    return core && core->isCancelled();
}

// Awaits `awaitable` (anything a task can await, such as an Async<T>); if the task is
// cancelled meanwhile, or already was, `handler` runs once at that moment. This is
// how a caller makes cancellation reach the work awaited: stop the sound, offer the
// fallback value, resume the continuation. Gives what `awaitable` gives.
template <class A, class Handler>
auto onCancel(A&& awaitable, Handler&& handler)
{
    static_assert(TaskDetail::safeInAwaitExpression<Handler>,
                  "g++ 12 destroys a lambda with captures written inside a co_await "
                  "expression twice: name the handler on a line of its own and pass that");
    return TaskDetail::CancelScope<std::remove_cvref_t<A>>(std::forward<A>(awaitable), std::forward<Handler>(handler));
}

// The next emission of a signal of `sender` (on the main thread): `bool` for a signal
// without arguments, std::optional of its value for one argument, std::optional of a
// tuple for more. Empty (false) when the task is cancelled or `sender` is destroyed
// before the signal comes.
template <class Sender, class Signal>
auto signal(Sender* sender, Signal signal)
{
    return TaskDetail::SignalAwaiter<Sender, Signal>(sender, signal);
}

// Waits until `reply` has finished (at once if it already has); cancelling the task
// aborts the reply, which then finishes with QNetworkReply::OperationCanceledError.
// The caller reads the reply afterwards and still owns it.
inline TaskDetail::ReplyAwaiter reply(QNetworkReply* reply)
{
    return TaskDetail::ReplyAwaiter(reply);
}

// Runs `work` on a worker thread and hands its result to `then` on the main thread,
// unless `context` has been destroyed by then (the late result is dropped).
template <class Work, class Then>
void offMain(QObject* context, Work work, Then then)
{
    using R = std::invoke_result_t<Work&>;
    Q_ASSERT(QCoreApplication::instance());
    auto job = std::make_shared<Work>(std::move(work));
    auto deliver = std::make_shared<Then>(std::move(then));
    QThreadPool::globalInstance()->start([job, deliver, guard = QPointer<QObject>(context)]() mutable {
        auto result = TaskDetail::runWork(job);
        // `deliver` moves with the event, so it is only ever released on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [deliver = std::move(deliver), guard = std::move(guard), result] {
                if (!guard) return;
                if constexpr (std::is_void_v<R>)
                    (*deliver)();
                else
                    (*deliver)(std::move(*result->value));
            },
            Qt::QueuedConnection);
    });
}

// Like offMain, for work that may never end (a library call blocked on a server that
// never answers): it runs on a thread of its own that nobody waits for, neither the test
// clock before it moves nor the application when it ends, so such work holds only its
// thread. Its result is dropped when `context` or the application is gone by then, and
// `then` is released on the worker in that case.
template <class Work, class Then>
void offMainDetached(QObject* context, Work work, Then then)
{
    using R = std::invoke_result_t<Work&>;
    TaskDetail::openMainMailbox();
    auto job = std::make_shared<Work>(std::move(work));
    auto deliver = std::make_shared<Then>(std::move(then));
    TaskDetail::startDetached([job, deliver, guard = QPointer<QObject>(context)]() mutable {
        auto result = TaskDetail::runWork(job);
        return std::function<void()>([deliver = std::move(deliver), guard = std::move(guard), result] {
            if (!guard) return;
            if constexpr (std::is_void_v<R>)
                (*deliver)();
            else
                (*deliver)(std::move(*result->value));
        });
    });
}

// How many pieces of detached work are still running: work stuck in a library may hold
// that library's teardown at the program's exit, which then has to go without it.
int detachedWorkRunning();

// Inside a task: `auto value = co_await Tasks::offMain([answers = ...] { return check(answers); });`
// The work shares nothing with the main thread but what it was given. Cancelling the
// waiting task does not stop the work nor end the wait.
template <class Work>
auto offMain(Work&& work)
{
    static_assert(TaskDetail::safeInAwaitExpression<Work>,
                  "g++ 12 destroys a lambda with captures written inside a co_await "
                  "expression twice: name the work on a line of its own and pass that");
    return TaskDetail::WorkAwaiter<std::remove_cvref_t<Work>>{std::forward<Work>(work)};
}

}

namespace TaskDetail {

template <class Work>
struct WorkAwaiter {
    using R = std::invoke_result_t<Work&>;

    Work work;
    std::shared_ptr<WorkResult<R>> result = std::make_shared<WorkResult<R>>();

    bool await_ready() const noexcept { return false; }
    template <TaskPromise P>
    void await_suspend(std::coroutine_handle<P> caller)
    {
        TaskCore* core = caller.promise().core;
        const quint64 token = core->suspend(caller);
        std::weak_ptr<TaskCore> waiter = core->weak_from_this();
        const auto arrive = [result = result, waiter, token](auto&&... value) {
            result->value.emplace(std::forward<decltype(value)>(value)...);
            if (const auto core = waiter.lock()) core->wake(token);
        };
        Tasks::offMain(QCoreApplication::instance(), std::move(work), arrive);
    }
    R await_resume() const
    {
        if constexpr (!std::is_void_v<R>) return std::move(*result->value);
    }
};

}
