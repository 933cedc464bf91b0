/*
 * Runs the current speaking session's holdForButton on a keyed task while a hold-to-talk control
 * is shown. update builds the task on the app scheduler the first time it is needed and passes it
 * a key made of the session and the microphone permission; leave cancels the task.
 */
#include "OnboardingHold.h"

#include "AppModel.h"
#include "OnboardingFlow.h"
#include "SpeakingSession.h"

#include <QPointer>

OnboardingHold::~OnboardingHold()
{
    leave();
}

void OnboardingHold::leave()
{
    if (m_task) m_task->leave();
}

const std::optional<OnboardingHold::Key>& OnboardingHold::key() const
{
    // This shared empty optional keeps the returned reference valid before any task exists.
    static const std::optional<Key> none;
    return m_task ? m_task->key() : none;
}

void OnboardingHold::update(OnboardingFlow* flow, bool shown)
{
    if (!flow || !shown || !flow->speaking()) {
        leave();
        return;
    }
    if (!m_task) m_task = std::make_unique<KeyedTask<Key>>(flow->app().scheduler());
    QPointer<SpeakingSession> session = flow->speaking();
    // A new session, or the microphone allowed or refused, restarts the hold.
    const Key key{session.data(), flow->app().micStatus() == MicStatus::granted};
    m_task->show(key, [session] { return session->holdForButton(); });
}
