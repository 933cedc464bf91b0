/*
 * Owns the onboarding flow for the screen and runs what plays around it: the beat runner, the tile
 * clicks and chime after a spoken answer, sharing the recorded words, and a demo walk. The flow is
 * built once an app model is given, by the constructor, setApp or componentComplete. makeFlow
 * wires the flow's beat, session, result-count and finish signals to the screen. appear and
 * disappear gate the tasks: showBeat does nothing until the screen is shown, and disappear cancels
 * the result and demo tasks and leaves the beat task.
 */
#include "OnboardingScreen.h"
#include "Player.h"

#include "AppModel.h"
#include "FirstWords.h"
#include "ShareDelegate.h"
#include "SpeakingSession.h"
#include "Tasks.h"

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;
using Beat = OnboardingFlow::Beat;

namespace {
Duration seconds(double s)
{
    // Rounds the fractional seconds to the nearest Duration tick instead of truncating them.
    return std::chrono::round<Duration>(std::chrono::duration<double>(s));
}
}

OnboardingScreen::OnboardingScreen(QObject* parent)
    : QObject(parent),
      m_sounds(SoundService::system()),
      m_soundsDirectory(soundsDirectory())
{}

OnboardingScreen::OnboardingScreen(AppModel& app, std::shared_ptr<SoundService> sounds, QString soundsDirectory,
                                   QObject* parent)
    : QObject(parent),
      m_app(&app),
      m_sounds(std::move(sounds)),
      m_soundsDirectory(std::move(soundsDirectory))
{
    makeFlow();
}

OnboardingScreen::~OnboardingScreen()
{
    m_resultTask.cancel();
    m_demo.cancel();
}

void OnboardingScreen::componentComplete()
{
    if (m_app && !m_flow) makeFlow();
}

void OnboardingScreen::setApp(AppModel* app)
{
    // One flow per screen: the app model is given once.
    if (m_app || !app) return;
    m_app = app;
    makeFlow();
}

void OnboardingScreen::setWindow(QQuickWindow* window)
{
    if (m_window == window) return;
    m_window = window;
    emit windowChanged();
}

void OnboardingScreen::setReduceMotion(bool reduce)
{
    if (m_reduceMotion == reduce) return;
    m_reduceMotion = reduce;
    emit reduceMotionChanged();
}

void OnboardingScreen::setLocks(qint64 locks)
{
    if (m_locks == locks) return;
    m_locks = locks;
    emit locksChanged();
}

double OnboardingScreen::stageScale(double width, double height)
{
    // Fits the 1000×680 design stage inside the window and keeps its aspect. For example, 2000×680
    // gives min(1, 2) = 1, so the height is the limit.
    return std::min(height / 680.0, width / 1000.0);
}

void OnboardingScreen::makeFlow()
{
    m_flow = new OnboardingFlow(*m_app, this);
    // The sound palette, the actions and the beat task depend on this app model, so they are
    // created together with the flow.
    m_palette = std::make_unique<SoundPalette>(m_app->options().mute, m_soundsDirectory, m_sounds);
    m_actions = new OnboardingActions(*this);
    m_beatTask = std::make_unique<KeyedTask<Beat>>(m_app->scheduler());
    // A beat change reruns the beat task, a new speaking session moves the phase watch to it, and
    // each counted result starts the tile and chime presentation.
    connect(m_flow, &OnboardingFlow::beatChanged, this, &OnboardingScreen::showBeat);
    connect(m_flow, &OnboardingFlow::speakingChanged, this, &OnboardingScreen::watchSession);
    connect(m_flow, &OnboardingFlow::resultCountChanged, this, &OnboardingScreen::startResult);
    connect(m_flow, &OnboardingFlow::finishedChanged, this, [this] {
        // Finishing cancels any pending result presentation, so it cannot go on to advance a
        // finished flow.
        if (m_flow && m_flow->finished()) m_resultTask.cancel();
    });
    // Hooks up a session the flow may already have.
    watchSession();
    emit flowChanged();
    // On screen before the app model was given.
    if (m_wantsShown) appear();
}

void OnboardingScreen::watchSession()
{
    // Drops the watch on the previous session before connecting the new one, so at most one
    // session reports phases here.
    disconnect(m_phaseWatch);
    if (m_flow && m_flow->speaking())
        m_phaseWatch = connect(m_flow->speaking(), &SpeakingSession::phaseChanged, this, &OnboardingScreen::notePhase);
}

void OnboardingScreen::notePhase()
{
    if (!m_flow || !m_flow->speaking()) return;
    OnboardingMarks& marks = m_flow->marks();
    switch (m_flow->speaking()->phase().kind) {
    case SpeakingSession::PhaseKind::listening:
        // press moves on every press while pressedOnce keeps the first, because set overwrites and
        // mark does not.
        marks.set(QStringLiteral("press"));
        marks.mark(QStringLiteral("pressedOnce"));
        break;
    case SpeakingSession::PhaseKind::checking:
        marks.set(QStringLiteral("release"));
        break;
    case SpeakingSession::PhaseKind::idle:
    case SpeakingSession::PhaseKind::result:
        break;
    }
}

void OnboardingScreen::showBeat()
{
    if (!m_shown || !m_flow) return;
    const QPointer<OnboardingFlow> flow = m_flow;
    // The task is keyed by the current beat. promiseHold is put back to 3900 ms before every run.
    m_beatTask->show(m_flow->beat(), [flow] {
        flow->promiseHold = 3900ms;
        return flow->runBeat();
    });
}

void OnboardingScreen::appear()
{
    m_wantsShown = true;
    // m_wantsShown is recorded first so that makeFlow can still appear for a flow built later. A
    // second appear while already shown does nothing.
    if (!m_flow || m_shown) return;
    m_shown = true;
    m_app->activeOnboarding = m_flow.data();
    showBeat();
    const LaunchOptions& options = m_app->options();
    if (options.screen == QStringLiteral("onboarding") && options.demo) {
        bool whole = false;
        // A whole number n walks to beat n-1, clamped to 0..9. For example, "4" walks to beat 3
        // (microphone), and text that is not a whole number starts nothing.
        const qint64 n = options.demo->toLongLong(&whole);
        if (whole) m_demo = startTask(m_app->scheduler(), walkDemo(m_flow, std::clamp<qint64>(n - 1, 0, 9)));
    }
}

void OnboardingScreen::disappear()
{
    m_wantsShown = false;
    m_shown = false;
    m_resultTask.cancel();
    m_demo.cancel();
    if (m_beatTask) m_beatTask->leave();
}

void OnboardingScreen::skip()
{
    // Skipping finishes the flow only on beats where canSkip allows it.
    if (m_flow && m_flow->canSkip()) m_flow->finish(true);
}

void OnboardingScreen::continueFromHear()
{
    if (m_flow && m_flow->beat() == Beat::hearYourself && !m_flow->finished()) m_flow->advance();
}

// MARK: - Sharing

void OnboardingScreen::share()
{
    if (!m_flow) return;
    // The share task is not stored, so disappear does not cancel it. It relies on its own QPointer
    // checks instead.
    startTask(m_app->scheduler(), shareIn(this, m_flow));
}

Async<> OnboardingScreen::shareIn(QPointer<OnboardingScreen> self, QPointer<OnboardingFlow> flow)
{
    if (!flow) co_return;
    const std::optional<QString> file = co_await flow->share();
    if (!file || !self) co_return;
    const QPointer<OnboardingScreen> screen = self;
    const auto finished = [screen] {
        if (screen) screen->clearShareFile();
    };
    // Without a window, or when the share sheet cannot be presented, the file's folder is removed
    // at once. Otherwise it is removed when the sheet reports that it has finished.
    if (!self->m_window || !ShareDelegate::present(self->m_window, *file, finished)) self->clearShareFile();
}

void OnboardingScreen::clearShareFile()
{
    if (!m_flow || !m_flow->shareURL()) return;
    (void)removeParentFolder(*m_flow->shareURL());
    m_flow->setShareURL(std::nullopt);
}

// MARK: - Result presentation

void OnboardingScreen::startResult()
{
    // Results are presented only on the two order beats of an unfinished flow, and each new result
    // cancels the previous presentation.
    if (!m_flow || !OnboardingFlow::isOrderBeat(m_flow->beat()) || m_flow->finished()) return;
    m_resultTask.cancel();
    const OnboardingFlow& flow = *m_flow;
    // The snapshot fixes the beat, the tile count and the outcome at this moment, so later changes
    // to the flow do not alter a sequence already started. Tiles count only when the last result
    // set them.
    Snapshot snapshot;
    snapshot.beat = flow.beat();
    snapshot.tiles = flow.lastSetTiles() ? flow.tilesByBeat().value(flow.beat()).size() : 0;
    snapshot.understood = flow.outcome() && flow.outcome()->kind == SpeechOutcome::Kind::understood;
    snapshot.replay = flow.outcome()
                      && (flow.outcome()->kind == SpeechOutcome::Kind::close
                          || flow.outcome()->kind == SpeechOutcome::Kind::notQuite);
    // Advancing is allowed only when the tiles are ready and either the learner speaks aloud or
    // has answered the self check.
    snapshot.advance = flow.tilesReady() && (flow.canSpeak() || flow.marked().has_value());
    snapshot.reduce = m_reduceMotion;
    m_resultTask = startTask(m_app->scheduler(), playResult(this, m_flow, snapshot));
}

Async<bool> OnboardingScreen::guardedWait(QPointer<OnboardingFlow> flow, Scheduler& clock, double length, Beat beat)
{
    co_await clock.sleep(seconds(length));
    // True only when the wait was not cancelled and the flow still exists, is unfinished and is on
    // the same beat. Each step of playResult checks this before acting.
    co_return !Tasks::isCancelled() && flow && !flow->finished() && flow->beat() == beat;
}

Async<> OnboardingScreen::playResult(QPointer<OnboardingScreen> self, QPointer<OnboardingFlow> flow, Snapshot s)
{
    if (!self || !flow) co_return;
    Scheduler& clock = self->m_app->scheduler();
    const qint64 n = s.tiles;
    // One click and one lock per tile: the first after firstTile, the rest tileStep apart, with no
    // sleep after the last.
    if (n >= 1) {
        const bool ok = co_await guardedWait(flow, clock, firstTile(s.reduce), s.beat);
        if (!ok || !self) co_return;
        for (qint64 k = 1; k <= n; ++k) {
            self->m_palette->playClick();
            self->setLocks(self->m_locks + 1);
            if (k == n) break;
            co_await clock.sleep(seconds(tileStep(s.reduce)));
            if (Tasks::isCancelled() || !self || !flow || flow->finished() || flow->beat() != s.beat) co_return;
        }
    }
    const auto phrase = flow->phrase(s.beat);
    // A close or not-quite outcome replays the model line slowly after half a second and then
    // stops without advancing.
    if (s.replay && phrase) {
        const bool ok = co_await guardedWait(flow, clock, 0.5, s.beat);
        if (!ok || !self) co_return;
        AppModel& app = *self->m_app;
        co_await app.player().playLine(phrase->id, phrase->text, AudioSpeed::slow, app.course(), false);
        co_return;
    }
    if (!s.advance) co_return;
    const double elapsed = n >= 1 ? lastTile(n, s.reduce) : 0.0;
    // Time already spent on tiles is subtracted. An understood answer waits for settle plus at
    // least one tile's time; any other waits a flat 1.2 s. For example, with no tiles elapsed is
    // 0, so a non-understood answer waits 1.2 s.
    const double target = s.understood ? settle(s.reduce) + lastTile(std::max<qint64>(n, 1), s.reduce) : 1.2;
    const bool settled = co_await guardedWait(flow, clock, std::max(target - elapsed, 0.0), s.beat);
    if (!settled || !self) co_return;
    if (s.understood) self->m_palette->playChime();
    const double pause = std::chrono::duration<double>(flow->pause).count();
    const bool paused = co_await guardedWait(flow, clock, pause, s.beat);
    if (!paused) co_return;
    // With holdsBeats set, the caller moves the beats itself, and the demo walk sets it.
    if (!flow->holdsBeats) flow->advance();
}

// MARK: - The demo walk (test switch only)

Async<> OnboardingScreen::walkDemo(QPointer<OnboardingFlow> flow, qint64 target)
{
    if (!flow) co_return;
    // Taking over advancing stops playResult from moving the beat underneath the walk.
    flow->holdsBeats = true;
    Scheduler& clock = flow->app().scheduler();
    const auto canSpeak = [flow] { return flow && flow->canSpeak(); };
    // Steps one beat at a time below target. The microphone beat is answered by allow, the order
    // beats by a scripted answer or by a reveal and a self mark, and the others by advance.
    while (flow && !flow->finished() && qint64(flow->beat()) < target) {
        const Beat before = flow->beat();
        if (before == Beat::microphone) {
            co_await flow->allow();
        } else if (OnboardingFlow::isOrderBeat(before)) {
            if (canSpeak()) {
                co_await flow->scriptedAnswer();
            } else {
                flow->reveal();
                flow->mark(true);
            }
            if (flow) flow->advance();
        } else {
            flow->advance();
        }
        // Stops if a step left the beat unchanged, which would otherwise loop forever.
        if (!flow || flow->beat() == before) co_return;
    }
    if (!flow || !OnboardingFlow::isOrderBeat(flow->beat())) co_return;
    // On an order beat, waits 1.2 s, then polls up to 80 times at 100 ms (8 s) for a course line
    // or extra block to clear.
    co_await clock.sleep(1200ms);
    for (int i = 0; i < 80 && flow; ++i) {
        SpeakingSession* session = flow->speaking();
        const bool blocked = flow->courseLinePlaying() || (session && session->extraBlock && session->extraBlock());
        if (!blocked) break;
        co_await clock.sleep(100ms);
    }
    if (!flow) co_return;
    if (canSpeak()) {
        const QPointer<SpeakingSession> session = flow->speaking();
        if (!session) co_return;
        // Holds the talk button for 300 ms, then releases it, if the session still exists.
        co_await session->press();
        co_await clock.sleep(300ms);
        if (session) co_await session->release();
    } else {
        flow->reveal();
    }
}
