#include "ColumnHoldTask.h"

#include "AppModel.h"

ColumnHoldTask::~ColumnHoldTask()
{
    if (m_task) m_task->leave();
}

void ColumnHoldTask::setFlow(OnboardingFlow* flow)
{
    if (m_flow == flow) return;
    disconnect(m_watch);
    disconnect(m_speakingWatch);
    if (m_task) m_task->leave();
    m_task.reset();
    m_flow = flow;
    // A new session comes with every beat; the permission changes through derivedChanged.
    if (flow) {
        m_watch = connect(flow, &OnboardingFlow::derivedChanged, this, &ColumnHoldTask::refresh);
        m_speakingWatch = connect(flow, &OnboardingFlow::speakingChanged, this, &ColumnHoldTask::refresh);
    }
    emit flowChanged();
    refresh();
}

void ColumnHoldTask::setShown(bool shown)
{
    if (m_shown == shown) return;
    m_shown = shown;
    emit shownChanged();
    refresh();
}

const std::optional<ColumnHoldTask::HoldKey>& ColumnHoldTask::key() const
{
    static const std::optional<HoldKey> none;
    return m_task ? m_task->key() : none;
}

void ColumnHoldTask::refresh()
{
    if (!m_flow || !m_shown || !m_flow->speaking()) {
        if (m_task) m_task->leave();
        return;
    }
    if (!m_task) m_task = std::make_unique<KeyedTask<HoldKey>>(m_flow->app().scheduler());
    QPointer<SpeakingSession> session = m_flow->speaking();
    const HoldKey key{session.data(), m_flow->app().micStatus() == MicStatus::granted};
    m_task->show(key, [session] { return session->holdForButton(); });
}
