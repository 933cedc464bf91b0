/*
 * Keeps OnboardingHold in step with the flow and the control's visibility. A change of flow or
 * shown, and the flow's derivedChanged and speakingChanged signals, all call refresh, which passes
 * both values to the hold's update.
 */
#include "ColumnHoldTask.h"

ColumnHoldTask::~ColumnHoldTask() = default;

void ColumnHoldTask::setFlow(OnboardingFlow* flow)
{
    if (m_flow == flow) return;
    // The old connections are dropped and the hold is left before the flow is switched, so the
    // previous flow no longer drives it.
    disconnect(m_watch);
    disconnect(m_speakingWatch);
    m_hold.leave();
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

void ColumnHoldTask::refresh()
{
    m_hold.update(m_flow, m_shown);
}
