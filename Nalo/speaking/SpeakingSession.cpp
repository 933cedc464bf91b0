/*
 * Runs one spoken answer through the press guards, the recorder, the recogniser and the answer
 * check, and publishes its outcome. The coroutines are static and take a QPointer to the session,
 * so each step after a suspension can test that the session still exists. cancel bumps m_attempt;
 * each step snapshots it before awaiting and drops a result whose attempt no longer matches,
 * deleting its file. A take the recorder stops by itself is checked in a task kept in m_autoCheck,
 * which a racing release waits on. The audio hold is counted per button in m_buttons and tracked
 * by m_holdsAudio.
 */
#include "SpeakingSession.h"
#include "AudioSession.h"
#include "MicrophoneAccess.h"
#include "Player.h"
#include "Recognizer.h"
#include "Recorder.h"

#include "AnswerCheck.h"
#include "AppModel.h"
#include "Tasks.h"

#include <QFile>

#include <chrono>
#include <utility>
#include <variant>

SpeakingSession::SpeakingSession(AppModel& app, QStringList accepted, bool forCue, QObject* parent)
    : QObject(parent),
      m_app(app),
      m_accepted(std::move(accepted)),
      m_forCue(forCue)
{}

SpeakingSession::~SpeakingSession()
{
    // A session that goes while a button still counts would keep the devices open.
    releaseHold();
}

Async<> SpeakingSession::press()
{
    return pressIn(this);
}

Async<> SpeakingSession::release(std::optional<Instant> endedAt)
{
    return releaseIn(this, endedAt);
}

void SpeakingSession::startPress()
{
    startTask(m_app.scheduler(), press());
}

void SpeakingSession::startRelease()
{
    startTask(m_app.scheduler(), release());
}

// Guard order matters: already listening or checking, course audio the learner didn't start, the
// owner's block, consent, then microphone. Every early return leaves the phase as it is and never
// calls onOutcome.
Async<> SpeakingSession::pressIn(QPointer<SpeakingSession> self)
{
    if (!self) co_return;
    if (self->m_phase.kind == PhaseKind::listening || self->m_phase.kind == PhaseKind::checking) co_return;
    AppModel& app = self->m_app;
    const Player& player = app.player();
    if (player.playingID() && !player.startedByLearner()) co_return;
    if (self->extraBlock && self->extraBlock()) co_return;

    switch (app.consent().speech) {
    case DataConsent::Answer::agreed:
        break;
    case DataConsent::Answer::unasked:
        // The press ends after raising the consent sheet; the learner presses again once they have
        // answered.
        app.setShowConsentSheet(true);
        co_return;
    case DataConsent::Answer::declined:
        co_return;
    }

    switch (app.micStatus()) {
    case MicStatus::undetermined: {
        // The app model may go while access is requested, so it is re-tested through its own
        // pointer after the await.
        QPointer<AppModel> model(&app);
        (void)co_await app.microphone().request();
        if (!model) co_return;
        const MicStatus status = model->microphone().status();
        model->setMicStatus(status);
        // Asking changes nothing without an input device: the learner would be asked
        // on every press and never reach a recording.
        if (status == MicStatus::undetermined)
            model->setNoMicrophone(true);
        else if (status == MicStatus::denied && model->shouldShowMicSheet())
            model->setShowMicSheet(true);
        // The learner presses again once access is settled.
        co_return;
    }
    case MicStatus::denied:
        if (app.shouldShowMicSheet()) app.setShowMicSheet(true);
        co_return;
    case MicStatus::granted:
        break;
    }
    // Only the granted path gets here, and it does so without suspending. The phase is therefore
    // listening before a release started in the same turn runs.
    self->startRecording();
}

void SpeakingSession::startRecording()
{
    m_app.player().stop();
    Recorder& recorder = m_app.recorder();
    const QPointer<SpeakingSession> weak(this);
    // Both recorder callbacks capture the session weakly; an interruption returns to idle without
    // an outcome.
    recorder.onInterrupted = [weak] {
        if (weak) weak->setPhase(Phase::idle());
    };
    recorder.onAutoStop = [weak](std::optional<RecordedTake> take) {
        if (!weak) {
            // With the session gone nobody owns the take, so its file is deleted.
            if (take) deleteFile(*take);
            return;
        }
        if (take) {
            // The attempt is noted here, in the recorder's own turn, so that a cancel
            // right after it finds the check and drops its result.
            const qint64 attempt = weak->beginCheck(*take);
            weak->m_autoCheck = startTask(weak->m_app.scheduler(), check(weak, std::move(*take), attempt));
        }
        // Emitted whether or not a take came, so a release waiting for the auto-stop always wakes.
        emit weak->autoStopDelivered();
    };

    const auto started = recorder.start();
    if (started) {
        setPhase(Phase::listening());
        return;
    }
    // Only the noInput recorder error marks the app as having no microphone and returns to idle;
    // any other error shows unavailable. onOutcome gets unavailable in both cases.
    const bool noInput = std::holds_alternative<Recorder::RecorderError>(started.error())
                         && std::get<Recorder::RecorderError>(started.error()) == Recorder::RecorderError::noInput;
    if (noInput) {
        m_app.setNoMicrophone(true);
        setPhase(Phase::idle());
    } else {
        setPhase(Phase::result(SpeechOutcome::unavailable()));
    }
    outcome(SpeechOutcome::unavailable());
}

Async<> SpeakingSession::releaseIn(QPointer<SpeakingSession> self, std::optional<Instant> endedAt)
{
    // A release outside listening (ignored press, second release) does nothing.
    if (!self || self->m_phase.kind != PhaseKind::listening) co_return;
    const qint64 attempt = self->m_attempt;
    self->setPhase(Phase::checking());
    const QPointer<Recorder> recorder(&self->m_app.recorder());
    // The task handle is kept so that a change afterwards shows the auto-stop started a check
    // during the stop.
    const Task<> autoCheckBefore = self->m_autoCheck;

    std::optional<RecordedTake> take = co_await recorder->stop(endedAt);
    // A cancel during the stop bumped the attempt: the take is discarded.
    if (!self || self->m_attempt != attempt) {
        if (take) deleteFile(*take);
        co_return;
    }
    if (!take) {
        // Still recording means the recorder is finishing a take of its own (it reached
        // its limit): that take is this cycle's, and its check is this release's.
        if (recorder && recorder->isRecording()) {
            (void)co_await Tasks::signal(self.data(), &SpeakingSession::autoStopDelivered);
            if (!self) co_return;
        }
        // This release then waits for the auto-stop's check, so it returns only after that outcome
        // is published or dropped.
        if (self->m_autoCheck != autoCheckBefore) {
            const Task<> autoCheck = self->m_autoCheck;
            co_await autoCheck;
            co_return;
        }
        // No take arrived at all: back to idle, unless a cancel or a newer cycle has moved the
        // phase on.
        if (self->m_attempt == attempt && self->m_phase.kind == PhaseKind::checking) self->setPhase(Phase::idle());
        co_return;
    }
    const qint64 noted = self->beginCheck(*take);
    co_await check(self, std::move(*take), noted);
}

// The attempt is returned unchanged; only cancel advances it.
qint64 SpeakingSession::beginCheck(RecordedTake take)
{
    // The take this replaces keeps its file: the take folder is emptied as a whole.
    setTake(std::move(take));
    setPhase(Phase::checking());
    return m_attempt;
}

Async<> SpeakingSession::check(QPointer<SpeakingSession> self, RecordedTake take, qint64 attempt)
{
    if (!self) {
        deleteFile(take);
        co_return;
    }
    // Transcribe-only: the file is deleted once transcribed, and the session's take is cleared if
    // it is still this one. done runs after idle, and only if no cancel intervened.
    if (self->transcribing) {
        const QStringList hints = self->transcribing->expecting ? self->transcribing->expecting() : QStringList{};
        const Transcript transcript = co_await transcribe(self, take, hints);
        deleteFile(take);
        if (!self) co_return;
        if (self->m_take && self->m_take->fileURL == take.fileURL) self->setTake(std::nullopt);
        if (self->m_attempt != attempt) co_return;
        self->setPhase(Phase::idle());
        if (self->transcribing && self->transcribing->done) {
            // done is copied before the call, so the owner may reset transcribing from within it.
            const auto done = self->transcribing->done;
            done(transcript);
        }
        co_return;
    }

    const SpeechOutcome outcome = co_await evaluate(self, take);
    // A cancelled cycle drops the outcome and deletes the file; otherwise the take and its file
    // stay with the session.
    if (!self || self->m_attempt != attempt) {
        deleteFile(take);
        co_return;
    }
    self->setPhase(Phase::result(outcome));
    self->outcome(outcome);
}

std::optional<SpeechOutcome> SpeakingSession::guardCheck(const RecordedTake& take) const
{
    // The order decides the case. For example, a silent take while resting gives noSpeech, not
    // resting; a take without speech consent gives unavailable.
    if (m_app.consent().speech != DataConsent::Answer::agreed) return SpeechOutcome::unavailable();
    if (!take.hasSpeech) return SpeechOutcome::noSpeech();
    const auto& until = m_app.restingUntil();
    if (until && m_app.now() < *until) return SpeechOutcome::resting(*until);
    return std::nullopt;
}

Async<SpeechOutcome> SpeakingSession::evaluate(QPointer<SpeakingSession> self, RecordedTake take)
{
    // A guarded outcome never reaches the recogniser.
    if (const auto guarded = self->guardCheck(take)) co_return *guarded;
    const QPointer<AppModel> app(&self->m_app);
    // The accepted answers and courtesy flag are copied before suspending.
    const QStringList accepted = self->m_accepted;
    const bool courtesy = self->m_forCue;

    const Heard heard = co_await app->recognizer().transcribe(take, accepted);
    if (!app) co_return SpeechOutcome::unavailable();
    switch (heard.kind) {
    case Heard::Kind::text:
        break;
    case Heard::Kind::resting:
        co_return SpeechOutcome::resting(restAfter(*app, heard.retryAfter));
    case Heard::Kind::noSpeech:
        co_return SpeechOutcome::noSpeech();
    case Heard::Kind::offline:
        co_return SpeechOutcome::offline();
    case Heard::Kind::unavailable:
        // The recogniser's unavailable carries true, unlike a recorder that won't start.
        co_return SpeechOutcome::unavailable(true);
    }
    // The take, answers and course are captured by value, so the worker runs on its own values.
    const auto work = [heardTake = heard.take, accepted, courtesy, course = app->course()] {
        return AnswerCheck::check(heardTake, QList<QStringList>{accepted}, courtesy, course.lexicon(),
                                  WorkBudget(WorkBudget::standardLimit));
    };
    const AnswerCheck::Check checked = co_await Tasks::offMain(work);
    co_return SpeechOutcome::fromCheck(heard.take.text, checked);
}

Async<Transcript> SpeakingSession::transcribe(QPointer<SpeakingSession> self, RecordedTake take, QStringList hints)
{
    // noSpeech and resting keep their kinds; any other guard, such as missing consent, becomes
    // unavailable.
    if (const auto guarded = self->guardCheck(take)) {
        switch (guarded->kind) {
        case SpeechOutcome::Kind::noSpeech:
            co_return Transcript::noSpeech();
        case SpeechOutcome::Kind::resting:
            co_return Transcript::resting(guarded->until);
        default:
            co_return Transcript::unavailable();
        }
    }
    const QPointer<AppModel> app(&self->m_app);
    const Heard heard = co_await app->recognizer().transcribe(take, hints);
    if (!app) co_return Transcript::unavailable();
    switch (heard.kind) {
    case Heard::Kind::text:
        co_return Transcript::text(heard.take);
    case Heard::Kind::resting:
        co_return Transcript::resting(restAfter(*app, heard.retryAfter));
    case Heard::Kind::noSpeech:
        co_return Transcript::noSpeech();
    case Heard::Kind::offline:
        co_return Transcript::offline();
    case Heard::Kind::unavailable:
        // Falls through to the same unavailable returned after the switch.
        break;
    }
    co_return Transcript::unavailable();
}

// Same mapping as evaluate, but synchronous and without guardCheck.
SpeechOutcome SpeakingSession::judge(AppModel& app, const Heard& heard, const QStringList& accepted, bool courtesy)
{
    switch (heard.kind) {
    case Heard::Kind::text:
        break;
    case Heard::Kind::resting:
        return SpeechOutcome::resting(restAfter(app, heard.retryAfter));
    case Heard::Kind::noSpeech:
        return SpeechOutcome::noSpeech();
    case Heard::Kind::offline:
        return SpeechOutcome::offline();
    case Heard::Kind::unavailable:
        return SpeechOutcome::unavailable(true);
    }
    const AnswerCheck::Check checked =
        AnswerCheck::check(heard.take, QList<QStringList>{accepted}, courtesy, app.course().lexicon(),
                           WorkBudget(WorkBudget::standardLimit));
    return SpeechOutcome::fromCheck(heard.take.text, checked);
}

Date SpeakingSession::restAfter(AppModel& app, qint64 retryAfter)
{
    // For a retryAfter of 30, the app stores now plus 30 seconds as restingUntil, which guardCheck
    // then enforces for later takes.
    const Date until = app.now().addingSeconds(double(retryAfter));
    app.setRestingUntil(until);
    return until;
}

void SpeakingSession::cancel()
{
    // Bumping the attempt makes every release or check in flight for this cycle drop its result.
    // The hold goes only when no button counts.
    ++m_attempt;
    if (m_buttons == 0) releaseHold();
    const PhaseKind kind = m_phase.kind;
    if (kind == PhaseKind::listening || kind == PhaseKind::checking) m_app.recorder().cancel();
    // A take being checked is deleted at once; a take already judged keeps its file.
    if (kind == PhaseKind::checking && m_take) {
        deleteFile(*m_take);
        setTake(std::nullopt);
    }
    setPhase(Phase::idle());
}

Async<> SpeakingSession::holdForButton()
{
    return holdIn(this);
}

Async<> SpeakingSession::holdIn(QPointer<SpeakingSession> self)
{
    if (!self) co_return;
    // The count is added at once, and the task then sleeps in 24-hour spans until it is cancelled.
    self->addButton();
    Scheduler& clock = self->m_app.scheduler();
    // The count goes back the moment the task is cancelled, not a turn later, so a
    // button that leaves and one that appears in the same turn keep the hold.
    const auto counted = std::make_shared<bool>(true);
    // leave runs from onCancel at once and again after the loop; the shared flag lets only the
    // first run give the count back.
    const auto leave = [self, counted] {
        if (std::exchange(*counted, false) && self) self->removeButton();
    };
    while (!Tasks::isCancelled())
        co_await Tasks::onCancel(clock.sleep(std::chrono::hours(24)), leave);
    leave();
}

void SpeakingSession::addButton()
{
    ++m_buttons;
    startHold();
}

void SpeakingSession::removeButton()
{
    // The count never goes below zero; an extra remove at zero still releases the hold.
    if (m_buttons > 0) --m_buttons;
    if (m_buttons == 0) releaseHold();
}

void SpeakingSession::startHold()
{
    // In this file startHold runs only from addButton, so a hold refused here (no microphone
    // access, muted) is tried again only when another button is added.
    if (m_holdsAudio) return;
    if (m_app.micStatus() != MicStatus::granted || m_app.options().mute) return;
    m_holdsAudio = true;
    m_app.audio().begin(AudioSession::Use::recording);
}

void SpeakingSession::releaseHold()
{
    if (!m_holdsAudio) return;
    m_holdsAudio = false;
    m_app.audio().end();
}

void SpeakingSession::setPhase(Phase phase)
{
    // Phase equality includes the outcome, so phaseChanged fires only on a real change.
    if (m_phase == phase) return;
    m_phase = std::move(phase);
    emit phaseChanged();
}

void SpeakingSession::setTake(std::optional<RecordedTake> take)
{
    if (m_take == take) return;
    m_take = std::move(take);
    emit takeChanged();
}

void SpeakingSession::outcome(const SpeechOutcome& outcome)
{
    // The owner may replace this session from its callback: nothing of ours is touched
    // after it.
    if (!onOutcome) return;
    // The callback is copied first so that it survives if the owner replaces onOutcome or the
    // session during the call.
    const auto callback = onOutcome;
    callback(outcome);
}

void SpeakingSession::deleteFile(const RecordedTake& take)
{
    // An empty path is skipped; the result of the removal is ignored.
    if (!take.fileURL.isEmpty()) (void)QFile::remove(take.fileURL);
}

QString SpeakingSession::phaseName() const
{
    switch (m_phase.kind) {
    case PhaseKind::idle:
        return QStringLiteral("idle");
    case PhaseKind::listening:
        return QStringLiteral("listening");
    case PhaseKind::checking:
        return QStringLiteral("checking");
    case PhaseKind::result:
        return QStringLiteral("result");
    }
    // Reached only for a value outside the enum.
    return {};
}

QString SpeakingSession::outcomeName() const
{
    return m_phase.outcome ? SpeechOutcome::rawValue(m_phase.outcome->kind) : QString();
}

QString SpeakingSession::message() const
{
    if (!m_phase.outcome) return {};
    return m_phase.outcome->message(m_app.now(), m_app.calendar()).value_or(QString());
}
