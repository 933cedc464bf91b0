#pragma once
#include <QtGlobal>

#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

class Scheduler;

// The machinery under Async and Task; callers never name it.
namespace TaskDetail {

// The running state of one task, shared by its body and everything the body awaits
// inline: the cancellation flag, the scheduler that resumes it, and the one point where
// it is suspended. Every wake-up names the suspension it ends, so a late or repeated
// wake-up (a timer firing just as the task is cancelled) does nothing. Task code never
// runs inside the call that wakes or cancels it: resumption always goes through the
// scheduler's queue.
class TaskCore : public std::enable_shared_from_this<TaskCore> {
public:
    explicit TaskCore(Scheduler& scheduler) : m_scheduler(&scheduler) {}
    virtual ~TaskCore() = default;
    TaskCore(const TaskCore&) = delete;
    TaskCore& operator=(const TaskCore&) = delete;

    Scheduler& scheduler() const { return *m_scheduler; }
    bool isCancelled() const { return m_cancelled; }
    bool isFinished() const { return m_finished; }
    void cancel();

    // Marks the task suspended at `handle`. `onCancel` runs (once) if the task is
    // cancelled before it wakes; an awaiter that ends its wait on cancellation wakes the
    // task from there. Returns the token that names this suspension.
    quint64 suspend(std::coroutine_handle<> handle, std::function<void()> onCancel = {});
    // Ends the suspension `token`; the task resumes on a later turn of its scheduler.
    void wake(quint64 token);

    // Handlers of enclosing Tasks::onCancel scopes, innermost last.
    void pushCancelHandler(const std::function<void()>* handler) { m_cancelHandlers.push_back(handler); }
    void popCancelHandler() { m_cancelHandlers.pop_back(); }

    // The task whose code is running on this thread, if any.
    static TaskCore* current();

protected:
    void markFinished() { m_finished = true; }

private:
    void resume(quint64 token);

    Scheduler* m_scheduler;
    std::coroutine_handle<> m_suspended;
    std::function<void()> m_onCancel;
    std::vector<const std::function<void()>*> m_cancelHandlers;
    quint64 m_token = 0;
    bool m_waking = false;
    bool m_cancelled = false;
    bool m_finished = false;
};

// Every coroutine type of the task layer knows the task it runs in.
struct PromiseBase {
    TaskCore* core = nullptr;
};

template <class P>
concept TaskPromise = std::derived_from<P, PromiseBase>;

}
