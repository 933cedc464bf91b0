#include "TaskCore.h"

#include "Scheduler.h"

#include <utility>

namespace TaskDetail {

namespace {
thread_local TaskCore* runningCore = nullptr;
}

TaskCore* TaskCore::current()
{
    return runningCore;
}

void TaskCore::cancel()
{
    if (m_cancelled || m_finished) return;
    m_cancelled = true;
    // Handlers only reach outside the task (stop a sound, offer a value); nothing they do
    // resumes the task synchronously, so the scopes stay as they are while they run.
    for (const auto* handler : m_cancelHandlers)
        (*handler)();
    if (m_suspended && m_onCancel) std::exchange(m_onCancel, {})();
}

quint64 TaskCore::suspend(std::coroutine_handle<> handle, std::function<void()> onCancel)
{
    Q_ASSERT(!m_suspended);
    m_suspended = handle;
    m_onCancel = std::move(onCancel);
    m_waking = false;
    return ++m_token;
}

void TaskCore::wake(quint64 token)
{
    if (token != m_token || !m_suspended || m_waking) return;
    m_waking = true;
    m_onCancel = {};
    m_scheduler->post([self = shared_from_this(), token] { self->resume(token); });
}

void TaskCore::resume(quint64 token)
{
    if (token != m_token || !m_suspended) return;
    const auto handle = std::exchange(m_suspended, {});
    m_waking = false;
    TaskCore* const outer = std::exchange(runningCore, this);
    handle.resume();
    runningCore = outer;
}

}
