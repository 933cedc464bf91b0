#pragma once
// The task layer: timed and waiting work on the main thread, without blocking it.
// Include Tasks.h for all of it (Scheduler, Async, Task, Continuation, the waits).
//
//   Async<T>                    return type of an asynchronous function (a coroutine);
//                               awaited inside a task it runs as part of that task.
//   startTask(scheduler, body)  starts `body` (an Async<T>, or a lambda returning one,
//                               kept alive with its captures) as a task of its own;
//                               the body begins on the scheduler's next turn, never
//                               inside the call. Gives a Task<T>.
//   Task<T>                     handle of a started task: cancel(), isCancelled(),
//                               isFinished(), result(), `co_await task` for its result.
//                               Dropping the handle neither cancels nor stops the task.
//   co_await clock.sleep(d)     waits on the scheduler's clock (Scheduler.h).
//   Tasks::isCancelled()        whether the running task has been cancelled.
//   Tasks::signal / reply / offMain / onCancel, Continuation<T>   other waits (Tasks.h).
//   KeyedTask<Key>              restarts a task when its key changes (KeyedTask.h).
//   Generation                  lets superseded work find out it is stale (Generation.h).
//
// Cancellation is a flag the task reads plus a nudge to what it is waiting on. A sleep
// ends early (not an error), a network reply is aborted, a signal wait ends empty; a
// wait on another task, on a Continuation or on worker-thread work goes on, and the
// caller says what cancellation should do there with Tasks::onCancel. Code after a wait
// checks Tasks::isCancelled() and decides.
//
// Everything runs on the main thread. A task resumes only from the scheduler's queue,
// so cancelling, emitting or resuming never runs task code inside the caller. A task
// that outlives its object must hold it weakly and check after every wait:
//
//   void LessonModel::scheduleAdvance(Duration delay)
//   {
//       m_advanceTask.cancel();
//       m_advanceTask = startTask(m_clock, advanceAfter(this, m_clock, delay));
//   }
//   Async<> LessonModel::advanceAfter(QPointer<LessonModel> self, Scheduler& clock, Duration delay)
//   {   // a static member: no `this` to touch by mistake once the model is gone
//       if (delay > Duration::zero()) co_await clock.sleep(delay);
//       if (Tasks::isCancelled() || !self) co_return;
//       self->advance();
//   }
//   LessonModel::~LessonModel() { m_advanceTask.cancel(); }
//
// Coroutine parameters are taken by value (a reference only to what outlives the task,
// such as the scheduler). Tests pass a TestScheduler and move its virtual clock.
//
// g++ 12 fault: an object made with braces, a lambda included, written inside a
// co_await expression is destroyed twice. A lambda that captures anything with a
// destructor (QString, QPointer, shared_ptr, a Continuation) is named first:
//   const auto check = [heard, answers] { return AnswerCheck::check(heard, answers); };
//   const auto verdict = co_await Tasks::offMain(check);
// Tasks::offMain and Tasks::onCancel refuse such a lambda written in place.
#include "Async.h"
#include "Scheduler.h"
#include "TaskCore.h"

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

template <class T = void>
class Task;

namespace TaskDetail {

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// A started task: its core, its result once the body has returned, and the tasks
// waiting for that result.
template <class T>
class TaskState final : public TaskCore {
public:
    using TaskCore::TaskCore;

    void finish(Stored<T> value)
    {
        result.emplace(std::move(value));
        markFinished();
        for (auto& [waiter, token] : std::exchange(m_waiters, {}))
            if (const auto core = waiter.lock()) core->wake(token);
    }
    void addWaiter(TaskCore* core, quint64 token) { m_waiters.emplace_back(core->weak_from_this(), token); }

    std::optional<Stored<T>> result;

private:
    std::vector<std::pair<std::weak_ptr<TaskCore>, quint64>> m_waiters;
};

// The outermost frame of a task: starts suspended, frees itself when the body is done.
struct RootTask {
    struct promise_type : PromiseBase {
        RootTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

template <class T>
RootTask runTask(std::shared_ptr<TaskState<T>> state, Async<T> body)
{
    if constexpr (std::is_void_v<T>) {
        co_await std::move(body);
        state->finish({});
    } else {
        T value = co_await std::move(body);
        state->finish(std::move(value));
    }
}

template <class A>
struct AsyncResult;
template <class T>
struct AsyncResult<Async<T>> {
    using type = T;
};

// Keeps a lambda (with its captures) alive in this frame while the body it returns runs.
template <class F, class T = typename AsyncResult<std::invoke_result_t<F&>>::type>
Async<T> callKeepingAlive(F body)
{
    if constexpr (std::is_void_v<T>) {
        co_await body();
    } else {
        T value = co_await body();
        co_return value;
    }
}

}

template <class T>
class Task {
public:
    Task() = default;  // no task: cancel() does nothing, awaiting a Task<> returns at once

    // Sets the task's cancellation flag and nudges what it waits on (see the top).
    // Does nothing to a finished task.
    void cancel() const
    {
        if (m_state) m_state->cancel();
    }
    bool isCancelled() const { return m_state && m_state->isCancelled(); }
    bool isFinished() const { return m_state && m_state->isFinished(); }
    explicit operator bool() const { return bool(m_state); }

    // The body's result once it has returned.
    std::optional<T> result() const requires(!std::is_void_v<T>)
    {
        if (!m_state) return std::nullopt;
        return m_state->result;
    }

    // Waits until the task's body has returned and gives its result. Cancelling the
    // waiting task does not end this wait (nor cancel the awaited task).
    auto operator co_await() const noexcept { return Awaiter{m_state}; }

    friend bool operator==(const Task&, const Task&) = default;  // the same task

private:
    struct Awaiter {
        std::shared_ptr<TaskDetail::TaskState<T>> state;

        bool await_ready() const noexcept { return !state || state->isFinished(); }
        template <TaskDetail::TaskPromise P>
        bool await_suspend(std::coroutine_handle<P> caller) const
        {
            if (state->isFinished()) return false;
            TaskDetail::TaskCore* core = caller.promise().core;
            state->addWaiter(core, core->suspend(caller));
            return true;
        }
        T await_resume() const
        {
            if constexpr (!std::is_void_v<T>) {
                Q_ASSERT(state);
                return *state->result;
            }
        }
    };

    template <class U>
    friend Task<U> startTask(Scheduler& scheduler, Async<U> body);

    explicit Task(std::shared_ptr<TaskDetail::TaskState<T>> state) : m_state(std::move(state)) {}

    std::shared_ptr<TaskDetail::TaskState<T>> m_state;
};

template <class T>
Task<T> startTask(Scheduler& scheduler, Async<T> body)
{
    auto state = std::make_shared<TaskDetail::TaskState<T>>(scheduler);
    const auto root = TaskDetail::runTask<T>(state, std::move(body));
    root.handle.promise().core = state.get();
    state->wake(state->suspend(root.handle));
    return Task<T>(std::move(state));
}

template <class F>
requires std::invocable<F&>
auto startTask(Scheduler& scheduler, F body)
{
    return startTask(scheduler, TaskDetail::callKeepingAlive(std::move(body)));
}
