/*
 * Runs the onboarding as a sequence of beats. setBeat moves between beats and records a timestamp
 * mark for each. runBeat performs one beat's timed waits and course lines, then calls advance once
 * the beat's hold has passed unless holdsBeats is set. goTo replaces the SpeakingSession when an
 * answer beat is entered, so answers are judged against that beat's phrase. Spoken results arrive
 * through handleOutcome, which sets tiles, off words and misses and records progress; reveal and
 * mark serve learners answering in their head. Coroutines take a QPointer to the flow and recheck
 * it after awaiting, and finish tears everything down once.
 */
#include "OnboardingFlow.h"
#include "MicrophoneAccess.h"
#include "Player.h"
#include "TakeStore.h"

#include "AppModel.h"
#include "FirstWords.h"
#include "HeardTake.h"
#include "JapaneseText.h"
#include "Markup.h"
#include "OutputSilence.h"
#include "SpeakingSession.h"
#include "Tasks.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {

Duration seconds(double s)
{
    // Rounds a double count of seconds to the nearest Duration tick, as runBeat's coffee hold
    // needs.
    return std::chrono::round<Duration>(std::chrono::duration<double>(s));
}

// Shown with the tiles when the answer could not be judged (resting, offline or unavailable).
const QString uncheckedNote = QStringLiteral("Couldn’t check this one, so here it is.");

}

std::optional<OnboardingFlow::Beat> OnboardingFlow::beatFromRaw(qint64 raw)
{
    // Beats arrive from QML as plain integers; anything outside 0…beatCount-1 yields no beat
    // instead of an invalid enum value.
    if (raw < 0 || raw >= beatCount) return std::nullopt;
    return Beat(raw);
}

QString OnboardingFlow::markName(Beat beat)
{
    // These keys are the stamps setBeat records in the marks. Some differ from the enum names:
    // microphone is "mic", hearYourself is "hear" and howItContinues is "close".
    switch (beat) {
    case Beat::name:
        return QStringLiteral("name");
    case Beat::promise:
        return QStringLiteral("promise");
    case Beat::hearHer:
        return QStringLiteral("hearHer");
    case Beat::microphone:
        return QStringLiteral("mic");
    case Beat::yourOrder:
        return QStringLiteral("yourOrder");
    case Beat::sheAsks:
        return QStringLiteral("sheAsks");
    case Beat::yourAnswer:
        return QStringLiteral("yourAnswer");
    case Beat::coffee:
        return QStringLiteral("coffee");
    case Beat::hearYourself:
        return QStringLiteral("hear");
    case Beat::howItContinues:
        return QStringLiteral("close");
    }
    return {};
}

OnboardingFlow::Partner OnboardingFlow::partner(const Course& course)
{
    // The partner is the speaker of the welcome line. An empty Partner comes back when the course
    // has no such speaker.
    const auto speaker = course.speaker(course.onboarding().welcome.speaker);
    if (!speaker) return {};
    // The partner counts as male when the voice's raw value starts with 'm'.
    return {speaker->name, rawValue(speaker->voice).startsWith(QLatin1Char('m'))};
}

QString OnboardingFlow::hearYourselfMicText(bool male)
{
    return QStringLiteral("Turn on the microphone to hear yourself next to ")
           + (male ? QStringLiteral("him") : QStringLiteral("her")) + QStringLiteral(".");
}

QString OnboardingFlow::consentText(bool desktop)
{
    return QStringLiteral("To hear you, Amvi listens only while you ")
           + (desktop ? QStringLiteral("hold space") : QStringLiteral("hold the button")) + QStringLiteral(".");
}

OnboardingFlow::OnboardingFlow(AppModel& app, QObject* parent) : QObject(parent), m_app(app), m_marks(app.scheduler())
{
    // Stamped at construction: setBeat only stamps a beat it changes to, so the starting beat
    // would otherwise get no mark.
    m_marks.set(QStringLiteral("appear"));
    m_marks.set(QStringLiteral("name"));
    // Never used for a take: the order beats are entered through goTo, which replaces it.
    m_speaking = new SpeakingSession(m_app, {}, false, this);
    // The derived getters read the session phase, the player and the microphone state, so changes
    // to any of them must re-notify the views.
    connect(m_speaking, &SpeakingSession::phaseChanged, this, &OnboardingFlow::derivedChanged);
    connect(&m_app.player(), &Player::playingIDChanged, this, &OnboardingFlow::derivedChanged);
    connect(&m_app.player(), &Player::startedByLearnerChanged, this, &OnboardingFlow::derivedChanged);
    connect(&m_app, &AppModel::noMicrophoneChanged, this, &OnboardingFlow::derivedChanged);
    connect(&m_app, &AppModel::micStatusChanged, this, &OnboardingFlow::derivedChanged);
    prepareLines();
}

void OnboardingFlow::prepareLines()
{
    // The stage writes each line on over its length from the moment it starts: a line the
    // voice has to render is rendered now, long before its beat.
    Player& player = m_app.player();
    const Onboarding& script = courseOf().onboarding();
    // The three partner lines and the two answer phrases are prepared at natural speed.
    for (const Line& line : {script.welcome, script.ask, script.served})
        player.prepareLine(line.id, line.text, AudioSpeed::natural);
    // The welcome is also prepared slow, because again plays it slow from the second tap on.
    player.prepareLine(script.welcome.id, script.welcome.text, AudioSpeed::slow);
    for (const Beat beat : {Beat::yourOrder, Beat::yourAnswer})
        if (const auto said = phrase(beat)) player.prepareLine(said->id, said->text, AudioSpeed::natural);
}

OnboardingFlow::~OnboardingFlow()
{
    // Stops a replay or row task that is still running when the flow goes away.
    m_againTask.cancel();
    m_rowTask.cancel();
}

const Course& OnboardingFlow::courseOf() const
{
    return m_app.course();
}

// MARK: - Observed state

void OnboardingFlow::setBeat(Beat beat)
{
    // An unchanged beat returns early, so its mark is not re-stamped and no signals fire.
    if (m_beat == beat) return;
    m_beat = beat;
    m_marks.set(markName(beat));
    // "cardTop" is marked both when the microphone beat opens and when the first answer beat
    // opens.
    if (beat == Beat::microphone || beat == Beat::yourOrder) m_marks.mark(QStringLiteral("cardTop"));
    if (beat == Beat::yourOrder) m_marks.mark(QStringLiteral("talk"));
    emit beatChanged();
    // Emitted on every beat change as well as by setTiles and removeTiles, so views listening for
    // tile changes re-read them when the beat moves.
    emit tilesChanged();
    emit derivedChanged();
}

// Each generated setter skips equal values to avoid redundant signals. It emits derivedChanged
// too, because canSkip, tilesReady, holdBlocked and the others read these fields.
#define NALO_SETTER(name, type, field, signal)                                                                         \
    void OnboardingFlow::name(type v)                                                                                  \
    {                                                                                                                  \
        if (field == v) return;                                                                                        \
        field = std::move(v);                                                                                          \
        emit signal();                                                                                                 \
        emit derivedChanged();                                                                                         \
    }

NALO_SETTER(setFinished, bool, m_finished, finishedChanged)
NALO_SETTER(setSaidInHead, bool, m_saidInHead, saidInHeadChanged)
NALO_SETTER(setOutcome, std::optional<SpeechOutcome>, m_outcome, outcomeChanged)
NALO_SETTER(setHint, std::optional<QString>, m_hint, hintChanged)
NALO_SETTER(setNote, std::optional<QString>, m_note, noteChanged)
NALO_SETTER(setOffWords, QSet<qint64>, m_offWords, offWordsChanged)
NALO_SETTER(setMisses, qint64, m_misses, missesChanged)
NALO_SETTER(setRevealed, bool, m_revealed, revealedChanged)
NALO_SETTER(setMarked, std::optional<bool>, m_marked, markedChanged)
NALO_SETTER(setKept, bool, m_kept, keptChanged)
NALO_SETTER(setShareURL, std::optional<QString>, m_shareURL, shareURLChanged)
NALO_SETTER(setSoundOff, bool, m_soundOff, soundOffChanged)
NALO_SETTER(setLastSetTiles, bool, m_lastSetTiles, lastSetTilesChanged)
NALO_SETTER(setLineHeard, bool, m_lineHeard, lineHeardChanged)
NALO_SETTER(setResultCount, qint64, m_resultCount, resultCountChanged)
NALO_SETTER(setLastWasMark, bool, m_lastWasMark, lastWasMarkChanged)

#undef NALO_SETTER

QList<int> OnboardingFlow::offWordList() const
{
    // m_offWords is a QSet with no order, so QML gets the indexes as a sorted list.
    QList<int> list;
    for (const qint64 index : m_offWords)
        list.append(int(index));
    std::sort(list.begin(), list.end());
    return list;
}

QStringList OnboardingFlow::tilesOf(int beat) const
{
    const auto b = beatFromRaw(beat);
    // An out-of-range beat gives an empty list.
    return b ? m_tilesByBeat.value(*b) : QStringList();
}

// MARK: - Derived values

bool OnboardingFlow::canSkip() const
{
    // Skipping is offered from promise through coffee, and never once the flow has finished.
    return m_beat >= Beat::promise && m_beat <= Beat::coffee && !m_finished;
}

bool OnboardingFlow::tilesReady() const
{
    // Ready only on an answer beat whose tiles are set and which has no words marked off.
    if (!isOrderBeat(m_beat) || !m_tilesByBeat.contains(m_beat) || !m_offWords.isEmpty()) return false;
    // A close answer may carry no word to mark off; the beat still is not done.
    if (m_outcome
        && (m_outcome->kind == SpeechOutcome::Kind::close || m_outcome->kind == SpeechOutcome::Kind::notQuite))
        return false;
    return true;
}

bool OnboardingFlow::showsGoOn() const
{
    // Go on appears only after at least one miss on an answer beat that is not yet done.
    return isOrderBeat(m_beat) && m_misses > 0 && !tilesReady();
}

bool OnboardingFlow::courseLinePlaying() const
{
    const Player& player = m_app.player();
    // A line the learner started themselves does not count, so it never blocks a hold.
    return player.playingID().has_value() && !player.startedByLearner();
}

bool OnboardingFlow::holdBlocked() const
{
    const bool extra = m_speaking && m_speaking->extraBlock && m_speaking->extraBlock();
    // Holding is allowed only when no course line plays, the session's extra block is off, and the
    // model line has been heard once.
    if (!courseLinePlaying() && !extra && m_lineHeard) return false;
    // A hold already under way can always be let go.
    return !(m_speaking && m_speaking->phase().kind == SpeakingSession::PhaseKind::listening);
}

bool OnboardingFlow::canSpeak() const
{
    return !m_saidInHead && !m_app.noMicrophone();
}

QString OnboardingFlow::allowTitle() const
{
    return m_app.micStatus() == MicStatus::granted ? QStringLiteral("Agree")
                                                   : QStringLiteral("Agree and turn on the microphone");
}

std::optional<Phrase> OnboardingFlow::phrase(Beat beat) const
{
    const Onboarding& script = courseOf().onboarding();
    // Only the two answer beats have a phrase; every other beat gets nullopt.
    if (beat == Beat::yourOrder) return courseOf().phrase(script.orderPhraseID);
    if (beat == Beat::yourAnswer) return courseOf().phrase(script.answerPhraseID);
    return std::nullopt;
}

bool OnboardingFlow::spaceAccepts() const
{
    // Each check returns false early: wrong beat, no speaking path, beat already done, partner
    // talking, session blocked, or an answer still being checked.
    if (!isOrderBeat(m_beat)) return false;
    if (m_finished || m_saidInHead || m_app.noMicrophone()) return false;
    if (tilesReady()) return false;
    if (courseLinePlaying()) return false;
    if (m_speaking && m_speaking->extraBlock && m_speaking->extraBlock()) return false;
    return !(m_speaking && m_speaking->phase().kind == SpeakingSession::PhaseKind::checking);
}

bool OnboardingFlow::spaceSwallows() const
{
    // Space counts as taken on the three talking beats even when spaceAccepts refuses it, for
    // example during sheAsks or while a line plays.
    return !m_finished && !m_saidInHead && !m_app.noMicrophone()
           && (m_beat == Beat::yourOrder || m_beat == Beat::sheAsks || m_beat == Beat::yourAnswer);
}

SpaceToTalk* OnboardingFlow::space()
{
    // Made once, on first use. Its lambdas hold a QPointer, so after the flow is gone they return
    // null or false instead of touching freed memory.
    if (m_space) return m_space;
    const QPointer<OnboardingFlow> flow(this);
    const auto session = [flow]() -> SpeakingSession* { return flow ? flow->m_speaking : nullptr; };
    const auto accepts = [flow] { return flow && flow->spaceAccepts(); };
    const auto swallows = [flow] { return flow && flow->spaceSwallows(); };
    m_space = new SpaceToTalk(m_app.scheduler(), session, accepts, swallows, this);
    return m_space;
}

// MARK: - Navigation, consent and the end

void OnboardingFlow::begin()
{
    // Only the first beat can be left this way; a repeat tap on a later beat does nothing.
    if (m_beat == Beat::name) setBeat(Beat::promise);
}

void OnboardingFlow::advance()
{
    // The microphone beat waits for allow or notNow. The answer beats move on only once
    // tilesReady. sheAsks uses goTo, so the answer beat gets a fresh session and answer state.
    switch (m_beat) {
    case Beat::name:
        begin();
        break;
    case Beat::promise:
        setBeat(Beat::hearHer);
        break;
    case Beat::hearHer:
        routeAfterWelcome();
        break;
    case Beat::microphone:
        break;
    case Beat::yourOrder:
        if (tilesReady()) setBeat(Beat::sheAsks);
        break;
    case Beat::sheAsks:
        goTo(Beat::yourAnswer);
        break;
    case Beat::yourAnswer:
        if (tilesReady()) setBeat(Beat::coffee);
        break;
    case Beat::coffee:
        setBeat(Beat::hearYourself);
        break;
    case Beat::hearYourself:
        setBeat(Beat::howItContinues);
        break;
    case Beat::howItContinues:
        finish(false);
        break;
    }
}

void OnboardingFlow::routeAfterWelcome()
{
    // Reads the live permission first, so the routing below sees a change made outside the app.
    m_app.setMicStatus(m_app.microphone().status());
    // Any one of these sends the learner down the say-it-in-your-head path and skips the
    // microphone beat.
    const bool inHead = m_app.settings().cantTalk || m_app.micStatus() == MicStatus::denied
                        || m_app.consent().speech == DataConsent::Answer::declined;
    if (inHead) {
        setSaidInHead(true);
        goTo(Beat::yourOrder);
    } else if (m_app.micStatus() == MicStatus::granted && m_app.consent().speech == DataConsent::Answer::agreed) {
        // The microphone beat is shown only when permission or speech consent is still undecided.
        goTo(Beat::yourOrder);
    } else {
        setBeat(Beat::microphone);
    }
}

void OnboardingFlow::resetAnswerState()
{
    setOutcome(std::nullopt);
    setHint(std::nullopt);
    setNote(std::nullopt);
    setOffWords({});
    setMisses(0);
    setRevealed(false);
    setMarked(std::nullopt);
    setLineHeard(false);
}

SpeakingSession* OnboardingFlow::makeSession(const QStringList& accepted)
{
    auto* session = new SpeakingSession(m_app, accepted, false, this);
    const QPointer<OnboardingFlow> flow(this);
    const QPointer<SpeakingSession> own(session);
    // The callback checks that the flow still exists, that this session is still the current one
    // and that the flow has not finished before it passes on an outcome.
    session->onOutcome = [flow, own](const SpeechOutcome& outcome) {
        // A replaced session's late outcome, or one after the end, is dropped.
        if (!flow || !own || flow->m_speaking != own || flow->m_finished) return;
        flow->handleOutcome(outcome);
    };
    // Blocks talking once the flow is gone, has finished, or has left the answer beats.
    session->extraBlock = [flow] { return !flow || flow->m_finished || !isOrderBeat(flow->m_beat); };
    connect(session, &SpeakingSession::phaseChanged, this, &OnboardingFlow::derivedChanged);
    return session;
}

void OnboardingFlow::goTo(Beat beat)
{
    // A new session is made even when the beat is unchanged and setBeat returned early.
    setBeat(beat);
    resetAnswerState();
    SpeakingSession* old = m_speaking;
    // The old session is cancelled before its replacement exists. Its callback is then cleared and
    // deletion is deferred, so it cannot report into the new beat or be freed while it may still
    // be running.
    if (old) old->cancel();
    const auto beatPhrase = phrase(beat);
    m_speaking = makeSession(beatPhrase ? beatPhrase->acceptedAnswers() : QStringList());
    if (old) {
        old->onOutcome = nullptr;
        old->deleteLater();
    }
    emit speakingChanged();
    emit derivedChanged();
}

Async<> OnboardingFlow::allow()
{
    return allowIn(this);
}

Async<> OnboardingFlow::allowIn(QPointer<OnboardingFlow> self)
{
    // Acts only on the microphone beat. Agreement to speech checks is recorded before any
    // permission prompt.
    if (!self || self->m_beat != Beat::microphone) co_return;
    self->m_marks.set(QStringLiteral("micDone"));
    AppModel& app = self->m_app;
    app.agreeToSpeechChecks();
    if (app.micStatus() == MicStatus::granted) {
        self->goTo(Beat::yourOrder);
        co_return;
    }
    MicrophoneAccess& microphone = app.microphone();
    // Whatever the answer, the flow reaches yourOrder; a refusal switches it to the
    // say-it-in-your-head path.
    const bool granted = co_await microphone.request();
    if (!self) co_return;
    app.setMicStatus(microphone.status());
    if (!granted) self->setSaidInHead(true);
    self->goTo(Beat::yourOrder);
}

void OnboardingFlow::notNow()
{
    // Also accepted during hearHer, so the learner can decline before the microphone beat is
    // reached.
    if (m_beat != Beat::microphone && m_beat != Beat::hearHer) return;
    m_marks.set(QStringLiteral("micDone"));
    m_app.declineSpeechChecks();
    setSaidInHead(true);
    goTo(Beat::yourOrder);
}

void OnboardingFlow::finish(bool skipped)
{
    // Runs only once. The flag is set first, so outcome callbacks and waits that check m_finished
    // stop acting.
    if (m_finished) return;
    setFinished(true);
    m_againTask.cancel();
    m_rowTask.cancel();
    // Read before teardown and passed on to finishOnboarding with the skipped flag.
    const bool reachedCoffee = m_beat >= Beat::coffee;
    if (m_speaking) m_speaking->cancel();
    m_app.player().stop();
    // Recorded takes and any share file are removed when onboarding ends.
    m_app.takes().clear();
    setShareURL(std::nullopt);
    if (!m_app.shareRoot().isEmpty()) (void)removeItem(m_app.shareRoot());
    m_app.finishOnboarding(skipped, reachedCoffee);
}

// MARK: - The beat runner

Async<bool> OnboardingFlow::wait(Duration length, Beat beat)
{
    return waitIn(this, m_app.scheduler(), length, beat);
}

Async<bool> OnboardingFlow::waitIn(QPointer<OnboardingFlow> self, Scheduler& clock, Duration length, Beat beat)
{
    co_await clock.sleep(length);
    // True only if the wait was not cancelled, the flow still exists and has not finished, and the
    // beat is still the one the wait was started for. runBeat uses this to avoid acting on a beat
    // the learner has already left.
    co_return !Tasks::isCancelled() && self && !self->m_finished && self->m_beat == beat;
}

Async<> OnboardingFlow::play(Line line, QString key)
{
    return playIn(this, std::move(line), std::move(key));
}

Async<> OnboardingFlow::playIn(QPointer<OnboardingFlow> self, Line line, QString key)
{
    // Stamps `key` when the line starts and `key` + "End" when it stops, for example "l1" and
    // "l1End". The End stamp is set whenever the flow still exists after playback.
    if (Tasks::isCancelled() || !self || self->m_finished) co_return;
    self->m_marks.set(key);
    AppModel& app = self->m_app;
    co_await app.player().playLine(line.id, line.text, AudioSpeed::natural, app.course(), false);
    if (self) self->m_marks.set(key + QStringLiteral("End"));
}

Async<> OnboardingFlow::runBeat()
{
    return runBeatIn(this);
}

Async<> OnboardingFlow::runBeatIn(QPointer<OnboardingFlow> self)
{
    if (!self) co_return;
    const Beat beat = self->m_beat;
    Scheduler& clock = self->m_app.scheduler();
    switch (beat) {
    // These beats have no timed part; they wait for the learner.
    case Beat::name:
    case Beat::microphone:
    case Beat::howItContinues:
        co_return;
    case Beat::promise: {
        const bool ok = co_await waitIn(self, clock, self->promiseHold, beat);
        // holdsBeats stops automatic advancing while leaving the waits themselves in place.
        if (ok && !self->holdsBeats) self->advance();
        co_return;
    }
    case Beat::hearHer: {
        self->refreshSoundOff();
        const bool ok = co_await waitIn(self, clock, 700ms, beat);
        if (!ok) co_return;
        co_await playIn(self, self->courseOf().onboarding().welcome, QStringLiteral("l1"));
        // Polls every 200 ms until nothing is playing and more than welcomeHold seconds have
        // passed since the welcome ended. A replay from again restamps "l1End" and so restarts the
        // hold.
        for (;;) {
            co_await clock.sleep(200ms);
            if (Tasks::isCancelled() || !self || self->m_finished || self->m_beat != beat) co_return;
            self->refreshSoundOff();
            if (self->m_app.player().playingID()) continue;
            if (self->m_marks.age(QStringLiteral("l1End")) <= self->welcomeHold) continue;
            if (!self->holdsBeats) self->advance();
            co_return;
        }
    }
    case Beat::yourOrder:
    case Beat::yourAnswer:
        co_await playModelLine(self, beat);
        co_return;
    case Beat::sheAsks: {
        const bool ok = co_await waitIn(self, clock, 700ms, beat);
        if (ok) co_await playIn(self, self->courseOf().onboarding().ask, QStringLiteral("l2"));
        if (!self) co_return;
        // The 3.6 s pause gives the learner time to hear the question before their answer beat
        // begins.
        const bool done = co_await waitIn(self, clock, 3600ms, beat);
        if (done && !self->holdsBeats) self->advance();
        co_return;
    }
    case Beat::coffee: {
        const bool ok = co_await waitIn(self, clock, 400ms, beat);
        if (ok) co_await playIn(self, self->courseOf().onboarding().served, QStringLiteral("l3"));
        if (!self) co_return;
        // The hold counts from the beat's own "coffee" stamp, but at least 0.5 s is always left.
        // With coffeeHold 4, an age of 3.2 leaves 0.8 s and an age of 3.8 leaves 0.5 s.
        const double rest = std::max(self->coffeeHold - self->m_marks.age(QStringLiteral("coffee")), 0.5);
        const bool done = co_await waitIn(self, clock, seconds(rest), beat);
        if (done && !self->holdsBeats) self->advance();
        co_return;
    }
    case Beat::hearYourself: {
        const bool ok = co_await waitIn(self, clock, 900ms, beat);
        // Plays the first row, the learner's order set against the partner's.
        if (ok) self->playRow(0);
        co_return;
    }
    }
}

Async<> OnboardingFlow::playModelLine(QPointer<OnboardingFlow> self, Beat beat)
{
    const bool ok = co_await waitIn(self, self->m_app.scheduler(), 600ms, beat);
    if (!ok) co_return;
    const auto phrase = self->phrase(beat);
    if (!phrase) co_return;
    AppModel& app = self->m_app;
    self->m_marks.set(QStringLiteral("y"));
    co_await app.player().playLine(phrase->id, phrase->text, AudioSpeed::natural, app.course(), false);
    if (!self) co_return;
    self->m_marks.set(QStringLiteral("yEnd"));
    // lineHeard is what lifts holdBlocked, so it is set only if the learner is still on the beat
    // the line was played for.
    if (!Tasks::isCancelled() && self->m_beat == beat) self->setLineHeard(true);
}

void OnboardingFlow::refreshSoundOff()
{
    const auto& volume = m_app.options().volume;
    // A set volume option takes precedence, and anything at or below 0.01 counts as off. Without
    // one, the system output is asked.
    setSoundOff(volume ? *volume <= 0.01 : outputIsSilent());
}

void OnboardingFlow::again()
{
    // Ignored while the learner is holding to talk.
    if (m_finished || (m_speaking && m_speaking->phase().kind == SpeakingSession::PhaseKind::listening)) return;
    ++m_againTaps;
    // From the second tap on, the welcome plays slow; the slow version was prepared in advance.
    const bool slow = m_againTaps >= 2;
    // A new tap cancels the replay in progress and starts over.
    m_againTask.cancel();
    m_againTask = startTask(m_app.scheduler(), againIn(this, slow));
}

Async<> OnboardingFlow::againIn(QPointer<OnboardingFlow> self, bool slow)
{
    if (!self || Tasks::isCancelled()) co_return;
    self->m_marks.set(QStringLiteral("l1"));
    self->m_marks.set(QStringLiteral("l1Speed") + (slow ? QStringLiteral("S") : QStringLiteral("N")));
    AppModel& app = self->m_app;
    const Line welcome = app.course().onboarding().welcome;
    co_await app.player().playLine(welcome.id, welcome.text, slow ? AudioSpeed::slow : AudioSpeed::natural,
                                   app.course(), false);
    if (self) self->m_marks.set(QStringLiteral("l1End"));
}

void OnboardingFlow::againYours()
{
    if (!isOrderBeat(m_beat) || !m_speaking) return;
    const auto& phase = m_speaking->phase();
    // Replay is allowed only before an attempt or after an attempt that was not understood.
    const bool open = phase.kind == SpeakingSession::PhaseKind::idle
                      || (phase.kind == SpeakingSession::PhaseKind::result && phase.outcome
                          && phase.outcome->kind != SpeechOutcome::Kind::understood);
    if (!open || tilesReady() || m_finished) return;
    const auto beatPhrase = phrase(m_beat);
    if (!beatPhrase) return;
    m_againTask.cancel();
    m_againTask = startTask(m_app.scheduler(), againYoursIn(this, *beatPhrase));
}

Async<> OnboardingFlow::againYoursIn(QPointer<OnboardingFlow> self, Phrase phrase)
{
    if (!self || Tasks::isCancelled()) co_return;
    self->m_marks.set(QStringLiteral("y"));
    AppModel& app = self->m_app;
    co_await app.player().playLine(phrase.id, phrase.text, AudioSpeed::natural, app.course(), false);
    if (!self) co_return;
    self->m_marks.set(QStringLiteral("yEnd"));
    const auto now = self->phrase(self->m_beat);
    // Checks that the beat's phrase is still the one that was played before counting the line as
    // heard.
    if (!Tasks::isCancelled() && now && now->id == phrase.id) self->setLineHeard(true);
}

void OnboardingFlow::playRow(int row)
{
    // Row 0 is the order; any other number is the answer.
    const Beat beat = row == 0 ? Beat::yourOrder : Beat::yourAnswer;
    const auto beatPhrase = phrase(beat);
    if (m_finished || !beatPhrase) return;
    m_rowTask.cancel();
    m_rowTask = startTask(m_app.scheduler(), rowIn(this, row, beat, *beatPhrase));
}

Async<> OnboardingFlow::rowIn(QPointer<OnboardingFlow> self, int row, Beat beat, Phrase phrase)
{
    if (!self) co_return;
    AppModel& app = self->m_app;
    const QString number = QString::number(row);
    // The learner's own take plays first, followed by a 150 ms gap, but only if a take was
    // recorded and speaking is allowed.
    if (self->m_takes.contains(beat) && !self->m_saidInHead && !app.noMicrophone()) {
        const RecordedTake take = self->m_takes.value(beat);
        self->m_marks.set(QStringLiteral("row") + number + QStringLiteral("You"));
        co_await app.player().playFile(QUrl::fromLocalFile(take.fileURL), QStringLiteral("take") + number, false, 1.0f);
        co_await app.scheduler().sleep(150ms);
        if (!self) co_return;
    }
    if (Tasks::isCancelled() || self->m_finished) co_return;
    self->m_marks.set(QStringLiteral("row") + number + QStringLiteral("Her"));
    co_await app.player().playLine(phrase.id, phrase.text, AudioSpeed::natural, app.course(), false);
}

// MARK: - Spoken answers

void OnboardingFlow::setTiles(Beat beat)
{
    const auto beatPhrase = phrase(beat);
    if (!beatPhrase) return;
    // Tiles are the spoken words of the beat's phrase, so off-word indexes refer to positions in
    // this list.
    const QStringList words = JapaneseText::wordTexts(beatPhrase->text);
    // An identical list is not reinserted, and no signals fire.
    if (m_tilesByBeat.contains(beat) && m_tilesByBeat.value(beat) == words) return;
    m_tilesByBeat.insert(beat, words);
    emit tilesChanged();
    emit derivedChanged();
}

void OnboardingFlow::removeTiles(Beat beat)
{
    // No signals fire when the beat had no tiles.
    if (m_tilesByBeat.remove(beat) == 0) return;
    emit tilesChanged();
    emit derivedChanged();
}

void OnboardingFlow::stampTiles()
{
    // Any beat other than yourOrder stamps "tiles2".
    m_marks.set(m_beat == Beat::yourOrder ? QStringLiteral("tiles1") : QStringLiteral("tiles2"));
}

void OnboardingFlow::recordReview(const Phrase& phrase, qint64 rating, std::optional<bool> passed)
{
    LearnerProgress progress = m_app.progress();
    // An explicit pass or fail (from mark) takes precedence over the rating. The rating is 0 for
    // understood, 1 for close and 2 for not quite.
    if (passed)
        progress.recordSay(phrase.id, *passed, m_app.now(), m_app.calendar());
    else
        progress.recordSay(phrase.id, rating, m_app.now(), m_app.calendar());
    // Assigning the progress saves the file.
    m_app.setProgress(std::move(progress));
}

void OnboardingFlow::handleOutcome(const SpeechOutcome& outcome)
{
    const auto beatPhrase = phrase(m_beat);
    if (!beatPhrase) return;
    // Cleared first, so a result that shows no tiles does not stamp them in noteResult.
    setLastSetTiles(false);
    setOutcome(outcome);
    setHint(std::nullopt);
    setNote(std::nullopt);
    using Kind = SpeechOutcome::Kind;
    // Silence counts as a miss and shows a hint, but keeps any tiles and off words from earlier
    // and records no review.
    if (outcome.kind == Kind::noSpeech) {
        setHint(outcome.message(m_app.now(), m_app.calendar()));
        setMisses(m_misses + 1);
        noteResult();
        return;
    }
    // With no microphone, the outcome is dropped and nothing is recorded.
    if (m_app.noMicrophone()) {
        setOutcome(std::nullopt);
        noteResult();
        return;
    }
    setOffWords({});
    if (m_speaking && m_speaking->take()) {
        // The latest take for the beat replaces any earlier one, so rows and sharing use the last
        // attempt.
        m_takes.insert(m_beat, *m_speaking->take());
        emit takesChanged();
    }
    setLastSetTiles(true);
    switch (outcome.kind) {
    case Kind::understood:
        setTiles(m_beat);
        recordReview(*beatPhrase, 0);
        break;
    case Kind::close: {
        setMisses(m_misses + 1);
        setTiles(m_beat);
        const auto verdict = outcome.heardResult();
        // The comparison counts the words of the answer it matched; only the phrase's own
        // text lines up with the tiles.
        if (verdict && verdict->isClose() && outcome.answer == beatPhrase->text) {
            // Mismatches beyond the tile list are dropped. With 4 tiles and mismatches {1, 5},
            // only word 1 is marked off.
            const qint64 count = m_tilesByBeat.value(m_beat).size();
            QSet<qint64> off;
            for (const qint64 index : verdict->mismatches)
                if (index >= 0 && index < count) off.insert(index);
            setOffWords(std::move(off));
        }
        recordReview(*beatPhrase, 1);
        break;
    }
    case Kind::notQuite:
        setMisses(m_misses + 1);
        // A not-quite answer takes the tiles away again, so nothing is stamped.
        setLastSetTiles(false);
        removeTiles(m_beat);
        recordReview(*beatPhrase, 2);
        break;
    case Kind::resting:
    case Kind::offline:
    case Kind::unavailable:
        // An answer that could not be judged still shows the tiles, with a note, and records no
        // review.
        setNote(uncheckedNote);
        setTiles(m_beat);
        break;
    case Kind::noSpeech:
        break;
    }
    noteResult();
}

void OnboardingFlow::noteResult()
{
    if (m_lastSetTiles) stampTiles();
    // The count changes on every result, so views can react even when the new result equals the
    // last one.
    setResultCount(m_resultCount + 1);
    setLastWasMark(false);
}

void OnboardingFlow::goOn()
{
    if (!showsGoOn() || !phrase(m_beat)) return;
    setTiles(m_beat);
    stampTiles();
    setOffWords({});
    // Uses setBeat rather than goTo because neither target beat takes a spoken answer.
    setBeat(m_beat == Beat::yourOrder ? Beat::sheAsks : Beat::coffee);
}

void OnboardingFlow::reveal()
{
    // Only for learners answering in their head or without a microphone. resetAnswerState in goTo
    // clears the flag for the next beat.
    if (!m_saidInHead && !m_app.noMicrophone()) return;
    if (!phrase(m_beat) || m_revealed) return;
    setRevealed(true);
    setTiles(m_beat);
    stampTiles();
    setLastWasMark(false);
    setLastSetTiles(true);
    setResultCount(m_resultCount + 1);
}

void OnboardingFlow::mark(bool saidIt)
{
    // Allowed once per reveal; the self-assessment is then recorded as a pass or fail.
    if (!m_revealed || m_marked) return;
    const auto beatPhrase = phrase(m_beat);
    if (!beatPhrase) return;
    setMarked(saidIt);
    recordReview(*beatPhrase, 0, saidIt);
    setLastWasMark(true);
    setLastSetTiles(false);
    setResultCount(m_resultCount + 1);
}

Async<> OnboardingFlow::scriptedAnswer()
{
    return scriptedIn(this);
}

Async<> OnboardingFlow::scriptedIn(QPointer<OnboardingFlow> self)
{
    if (!self) co_return;
    AppModel& app = self->m_app;
    const auto beatPhrase = self->phrase(self->m_beat);
    // Judges the phrase's own text as if it had been heard, without recording, unless fakeHeard is
    // set. In that case the live session is pressed and released like a real hold.
    if (app.options().injectTake && !app.options().fakeHeard) {
        if (!beatPhrase || !self->m_speaking) co_return;
        const auto line = Markup::parse(beatPhrase->text);
        if (!line) co_return;
        const Heard heard = Heard::text(HeardTake::fromLine(*line));
        self->handleOutcome(SpeakingSession::judge(app, heard, self->m_speaking->accepted(), false));
        co_return;
    }
    const QPointer<SpeakingSession> session = self->m_speaking;
    if (!session) co_return;
    co_await session->press();
    if (!session) co_return;
    co_await session->release();
}

// MARK: - First words

QList<OnboardingFlow::YourTake> OnboardingFlow::yourTakes() const
{
    QList<YourTake> list;
    // Empty when the learner answered in their head or has no microphone. Otherwise the order
    // comes first, then the answer, and each is present only if a take was recorded.
    if (m_saidInHead || m_app.noMicrophone()) return list;
    for (const Beat beat : {Beat::yourOrder, Beat::yourAnswer}) {
        const auto beatPhrase = phrase(beat);
        if (!beatPhrase || !m_takes.contains(beat)) continue;
        list.append({beatPhrase->id, m_takes.value(beat).fileURL});
    }
    return list;
}

QVariantList OnboardingFlow::yourTakeList() const
{
    QVariantList list;
    for (const YourTake& take : yourTakes())
        list.append(QVariantMap{{QStringLiteral("phraseID"), take.phraseID}, {QStringLiteral("file"), take.file}});
    return list;
}

void OnboardingFlow::keep()
{
    const FirstWords words{m_app.firstWordsFolder()};
    // A second tap undoes keeping: the folder is cleared and the app's first words are emptied.
    if (m_kept) {
        (void)words.clear();
        m_app.setFirstWords({});
        setKept(false);
        return;
    }
    const QList<YourTake> takes = yourTakes();
    if (takes.isEmpty()) return;
    QList<QPair<QString, QString>> pairs;
    for (const YourTake& take : takes)
        pairs.append({take.phraseID, take.file});

    // Copied beside the folder first and swapped in only when every copy is there, so a
    // failed copy never costs the words kept before.
    const QFileInfo folder(words.folder);
    const QString parent = folder.absolutePath();
    const QString tag = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // A hidden sibling folder with a unique suffix; a folder "…/X" stages into "…/.X-<UUID>".
    const FirstWords staging{parent + QStringLiteral("/.") + folder.fileName() + QStringLiteral("-") + tag};
    // Counts as copied only when the saved folder reloads with exactly one entry per take.
    const bool copied = staging.save(pairs).has_value() && staging.load().size() == pairs.size();
    if (!copied) {
        (void)staging.clear();
        return;
    }
    const QString old = parent + QStringLiteral("/.") + folder.fileName() + QStringLiteral("-old-") + tag;
    const bool hadOld = QFileInfo::exists(words.folder);
    // The current folder is moved aside rather than deleted, so it can be put back if the swap
    // fails.
    if (hadOld && !QDir().rename(words.folder, old)) {
        (void)staging.clear();
        return;
    }
    if (!QDir().rename(staging.folder, words.folder)) {
        // Restores the earlier words when the staged folder cannot take their place.
        if (hadOld) QDir().rename(old, words.folder);
        (void)staging.clear();
        return;
    }
    if (hadOld) (void)removeItem(old);
    const QList<FirstWord> loaded = words.load();
    m_app.setFirstWords(loaded);
    // Marked kept only if something actually loaded from the new folder.
    setKept(!loaded.isEmpty());
}

Async<std::optional<QString>> OnboardingFlow::share()
{
    return shareIn(this);
}

Async<std::optional<QString>> OnboardingFlow::shareIn(QPointer<OnboardingFlow> self)
{
    if (!self) co_return std::nullopt;
    // A file already made is reused, so repeat taps build nothing new.
    if (self->m_shareURL) co_return self->m_shareURL;
    AppModel& app = self->m_app;
    QStringList clips;
    if (!self->m_saidInHead && !app.noMicrophone()) {
        for (const Beat beat : {Beat::yourOrder, Beat::yourAnswer}) {
            const auto beatPhrase = self->phrase(beat);
            if (!beatPhrase || !self->m_takes.contains(beat)) continue;
            clips.append(self->m_takes.value(beat).fileURL);
            // Each take is followed by the partner's natural-speed recording of the same phrase,
            // when one exists.
            if (const auto recording = app.courseAudio().url(beatPhrase->id, AudioSpeed::natural))
                clips.append(recording->toLocalFile());
        }
    }
    if (clips.isEmpty()) co_return std::nullopt;
    const QString root = app.shareRoot();
    const auto work = [clips, root] { return FirstWords::makeShareFile(clips, root); };
    // The file is built off the main thread. The flow may be destroyed or finish while it runs,
    // which the next check handles.
    const auto made = co_await Tasks::offMain(work);
    if (!made) co_return std::nullopt;
    if (!self || self->m_finished) {
        (void)removeParentFolder(*made);
        co_return std::nullopt;
    }
    self->setShareURL(*made);
    co_return *made;
}

// MARK: - Clock

double OnboardingFlow::clockSeconds() const
{
    // The scheduler's time in seconds since its epoch, the clock the marks are stamped on.
    return std::chrono::duration<double>(m_app.scheduler().now().time_since_epoch()).count();
}

Instant OnboardingFlow::instantAt(double seconds) const
{
    // The inverse of clockSeconds, rounded to the nearest Duration tick.
    return Instant(std::chrono::round<Duration>(std::chrono::duration<double>(seconds)));
}

double OnboardingFlow::age(const QString& key, double nowSeconds) const
{
    // Lets a view ask a mark's age at a time of its own, in seconds, instead of the scheduler's
    // current time.
    return m_marks.age(key, instantAt(nowSeconds));
}
