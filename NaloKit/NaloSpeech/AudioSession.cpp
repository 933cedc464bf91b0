#include "AudioSession.h"

#include "Tasks.h"

#include <algorithm>

AudioSession::AudioSession(Scheduler& scheduler, QObject* parent) : QObject(parent), m_scheduler(scheduler) {}

AudioSession::~AudioSession()
{
    m_pendingRelease.cancel();
}

AudioSession& AudioSession::shared()
{
    // Lives for the whole process: holds may still be given back during shutdown.
    static auto* const session = new AudioSession(Scheduler::monotonic());
    return *session;
}

void AudioSession::begin(Use use)
{
    ++m_holds;
    m_pendingRelease.cancel();
    m_pendingRelease = {};
    if (use == Use::recording) m_wantsRecording = true;
    const Category wanted = m_wantsRecording ? Category::playAndRecord : Category::playback;
    if (m_isActive && m_category == wanted) return;
    // An active playback session turns into playAndRecord in place, without a release.
    change(true, wanted);
}

void AudioSession::end()
{
    m_holds = std::max<qint64>(m_holds - 1, 0);
    if (m_holds > 0 || !m_isActive) return;
    m_pendingRelease.cancel();
    m_pendingRelease = startTask(m_scheduler, releaseAfter(this, m_scheduler, m_releaseDelay));
}

Async<> AudioSession::releaseAfter(QPointer<AudioSession> self, Scheduler& scheduler, Duration delay)
{
    // A wait cut short by cancellation counts as finished; the checks below decide.
    if (delay > Duration::zero()) co_await scheduler.sleep(delay);
    if (Tasks::isCancelled() || !self) co_return;
    if (self->m_holds == 0 && self->m_isActive) self->release();
}

void AudioSession::release()
{
    ++m_releaseCount;
    change(false, std::nullopt);
}

void AudioSession::setActive(bool active)
{
    change(active, m_category);
}

void AudioSession::change(bool active, std::optional<Category> category)
{
    // Both are set before either is announced, so a listener never sees half a change.
    const bool activeChanges = m_isActive != active;
    const bool categoryChanges = m_category != category;
    m_isActive = active;
    m_category = category;
    if (categoryChanges) emit categoryChanged();
    if (activeChanges) emit activeChanged();
}
