/*
 * Gives QML one object whose slots forward each user action to the onboarding screen's flow, or to
 * the screen itself for skip, share and continuing from the hear-yourself step. The screen is held
 * through a `QPointer` and the flow is looked up again on each call, so an action that arrives
 * with no screen or no flow does nothing. The object is parented to the screen and is deleted with
 * it.
 */
#include "OnboardingActions.h"

#include "AppModel.h"
#include "OnboardingScreen.h"
#include "SpeakingSession.h"

OnboardingActions::OnboardingActions(OnboardingScreen& screen) : QObject(&screen), m_screen(&screen) {}

namespace {
// Null when the screen has been destroyed, or when the screen has no flow.
OnboardingFlow* flowOf(const QPointer<OnboardingScreen>& screen)
{
    return screen ? screen->flow() : nullptr;
}
}

void OnboardingActions::begin()
{
    if (auto* flow = flowOf(m_screen)) flow->begin();
}

void OnboardingActions::skip()
{
    if (m_screen) m_screen->skip();
}

void OnboardingActions::again()
{
    if (auto* flow = flowOf(m_screen)) flow->again();
}

void OnboardingActions::againYours()
{
    if (auto* flow = flowOf(m_screen)) flow->againYours();
}

void OnboardingActions::allow()
{
    // Nobody keeps the task: the flow guards itself against a second answer.
    if (auto* flow = flowOf(m_screen)) startTask(flow->app().scheduler(), flow->allow());
}

void OnboardingActions::notNow()
{
    if (auto* flow = flowOf(m_screen)) flow->notNow();
}

void OnboardingActions::press()
{
    // The press reaches only the current speaking session; without one it is dropped, and so is a
    // release.
    if (auto* flow = flowOf(m_screen); flow && flow->speaking()) flow->speaking()->startPress();
}

void OnboardingActions::release()
{
    if (auto* flow = flowOf(m_screen); flow && flow->speaking()) flow->speaking()->startRelease();
}

void OnboardingActions::reveal()
{
    if (auto* flow = flowOf(m_screen)) flow->reveal();
}

void OnboardingActions::mark(bool saidIt)
{
    if (auto* flow = flowOf(m_screen)) flow->mark(saidIt);
}

void OnboardingActions::goOn()
{
    if (auto* flow = flowOf(m_screen)) flow->goOn();
}

void OnboardingActions::playRow(int row)
{
    if (auto* flow = flowOf(m_screen)) flow->playRow(row);
}

void OnboardingActions::keep()
{
    if (auto* flow = flowOf(m_screen)) flow->keep();
}

void OnboardingActions::share()
{
    if (m_screen) m_screen->share();
}

void OnboardingActions::next()
{
    // The "next" action maps to the flow's `advance`.
    if (auto* flow = flowOf(m_screen)) flow->advance();
}

void OnboardingActions::continueFromHear()
{
    if (m_screen) m_screen->continueFromHear();
}

void OnboardingActions::start()
{
    if (auto* flow = flowOf(m_screen)) flow->finish(false);
}
