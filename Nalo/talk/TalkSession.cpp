/*
 * Runs one Talk conversation. A prep stage lets the learner say and check each scene phrase, then
 * a scene stage sends each heard learner line to the Talk client and appends the reply as a
 * partner entry. Observed fields change through setters that emit only on a real change, and many
 * of those signals also raise canSpeakChanged so views recompute readiness. Async work and
 * callbacks hold a QPointer to the session and check it before touching it, because the session
 * may be destroyed while they wait. Failures become a Problem whose kind picks the learner-facing
 * message and whether speaking and retry are allowed.
 */
#include "TalkSession.h"
#include "Player.h"
#include "TakeStore.h"

#include "AppModel.h"
#include "HeardNormalizingWords.h"
#include "Markup.h"
#include "RelayRequest.h"
#include "RestingEnd.h"
#include "SpaceToTalk.h"
#include "SpeakingSession.h"
#include "SpeechOutcome.h"
#include "Tasks.h"
#include "Unicode.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

// Counts Unicode scalars, not UTF-16 units, so a surrogate pair counts once; it measures token
// surfaces against maxLineScalars.
qint64 scalarCount(const QString& text)
{
    return qint64(Unicode::scalars(text).size());
}

// Beginner suggestions are capped at three; shorter lists pass through unchanged.
QList<TalkLine> firstThree(QList<TalkLine> lines)
{
    if (lines.size() > 3) lines = lines.mid(0, 3);
    return lines;
}

}

// Without an until time the rest end reads "until tomorrow"; only the resting and speechResting
// texts use it.
QString TalkSession::Problem::message(Date now, const Calendar& calendar) const
{
    const QString end = until ? RestingEnd::words(now, *until, calendar) : QStringLiteral("until tomorrow");
    switch (kind) {
    case Kind::offline:
        return QStringLiteral("You\u2019re offline. Talk needs the internet. Lessons and Review keep working.");
    case Kind::resting:
        return QStringLiteral("Talk is resting ") + end + QStringLiteral(". Lessons and Review keep working.");
    case Kind::off:
        return QStringLiteral("Talk is off for now. Lessons and Review keep working.");
    case Kind::failed:
        return QStringLiteral("That line didn\u2019t go through. Try it again.");
    case Kind::noSpeech:
        return QStringLiteral("I didn\u2019t hear anything. Hold the button while you speak.");
    case Kind::notHeard:
        return QStringLiteral("Couldn\u2019t hear that one. Try again.");
    case Kind::speechResting:
        return QStringLiteral("Speaking checks are resting ") + end
               + QStringLiteral(", so Talk is too. Lessons keep working.");
    }
    // Reached only for a value outside the enum, giving an empty message.
    return {};
}

// The names views read through problemName; each one matches its enumerator's spelling.
QString TalkSession::Problem::rawValue(Kind kind)
{
    switch (kind) {
    case Kind::offline:
        return QStringLiteral("offline");
    case Kind::resting:
        return QStringLiteral("resting");
    case Kind::off:
        return QStringLiteral("off");
    case Kind::failed:
        return QStringLiteral("failed");
    case Kind::noSpeech:
        return QStringLiteral("noSpeech");
    case Kind::notHeard:
        return QStringLiteral("notHeard");
    case Kind::speechResting:
        return QStringLiteral("speechResting");
    }
    return {};
}

TalkSession::TalkSession(AppModel& app, TalkSceneInfo scene, TalkClient& client, TalkLevel level, QObject* parent)
    : QObject(parent),
      m_app(app),
      m_scene(std::move(scene)),
      m_level(level),
      m_client(client)
{
    // Phrase IDs the course does not know are skipped, so m_phrases can be shorter than phraseIDs
    // or empty, and an empty list skips prep.
    for (const QString& id : m_scene.phraseIDs)
        if (const auto phrase = m_app.course().phrase(id)) m_phrases.append(*phrase);

    // The scene-stage speaking session gets an empty answer list; what it hears reaches
    // transcribed through the hooks set below.
    m_speaking = std::make_unique<SpeakingSession>(m_app, QStringList{}, false);
    // Beside the take folder, private like it; made when the first voice is written.
    const QFileInfo takes(m_app.takes().directory());
    // A fresh UUID per session keeps each session's voice files in their own folder.
    m_voiceFolder = takes.absolutePath() + QStringLiteral("/AmviTalk-")
                    + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();

    // The QPointer goes null when the session is destroyed, so late hooks return an empty list, do
    // nothing, or report speaking as blocked.
    const QPointer<TalkSession> self(this);
    SpeakingSession::Transcribing hooks;
    hooks.expecting = [self] { return self ? self->expectedLines() : QStringList{}; };
    hooks.done = [self](const Transcript& transcript) {
        if (self) self->transcribed(transcript);
    };
    m_speaking->transcribing = std::move(hooks);
    m_speaking->extraBlock = [self] { return !self || self->blocksSpeaking(); };

    // canSpeak reads stage, answering, done, problem, player and app state, so a change to any of
    // them re-announces canSpeakChanged.
    for (const auto signal : {&TalkSession::stageChanged, &TalkSession::answeringChanged, &TalkSession::doneChanged,
                              &TalkSession::problemChanged})
        connect(this, signal, this, &TalkSession::canSpeakChanged);
    connect(&m_app.player(), &Player::playingIDChanged, this, &TalkSession::canSpeakChanged);
    connect(&m_app.player(), &Player::startedByLearnerChanged, this, &TalkSession::canSpeakChanged);
    for (const auto signal : {&AppModel::consentChanged, &AppModel::noMicrophoneChanged, &AppModel::micStatusChanged,
                              &AppModel::restingUntilChanged, &AppModel::restingEnded})
        connect(&m_app, signal, this, &TalkSession::canSpeakChanged);
    // Only a speechResting problem clears when the app's rest ends; a relay resting problem waits
    // for its own lift timer.
    connect(&m_app, &AppModel::restingEnded, this, [this] {
        if (m_problem && m_problem->kind == Problem::Kind::speechResting) setProblem(std::nullopt);
    });

    // Set directly, so no stageChanged fires during construction; with no phrases the scene opens
    // at once, else prep speaking starts on the current phrase.
    m_stage = Stage::prep;
    if (m_phrases.isEmpty())
        beginScene();
    else
        startPrepSpeaking();
}

TalkSession::~TalkSession()
{
    // Cancels the pending rest lift and every voice task, so scheduled work stops with the
    // session.
    if (m_restLift) m_app.scheduler().cancel(m_restLift);
    for (const Task<>& task : m_voiceTasks)
        task.cancel();
    for (const Task<>& task : m_lateVoices)
        task.cancel();
}

QString TalkSession::partnerName() const
{
    return m_app.talkPartnerName(m_scene);
}

// Observed state.

template <class T, class Signal>
static void change(TalkSession* session, T& field, T value, Signal changed)
{
    // Assigns and emits only when the value differs, so setting the same value again is silent;
    // changed is a member signal pointer called on the session.
    if (field == value) return;
    field = std::move(value);
    emit(session->*changed)();
}

void TalkSession::setStage(Stage stage)
{
    change(this, m_stage, stage, &TalkSession::stageChanged);
}
void TalkSession::setEntries(QList<Entry> entries)
{
    change(this, m_entries, std::move(entries), &TalkSession::entriesChanged);
}
void TalkSession::setMet(QSet<QString> met)
{
    change(this, m_met, std::move(met), &TalkSession::metChanged);
}
void TalkSession::setSuggestions(QList<TalkLine> lines)
{
    change(this, m_suggestions, std::move(lines), &TalkSession::suggestionsChanged);
}
void TalkSession::setDone(bool done)
{
    change(this, m_done, done, &TalkSession::doneChanged);
}
void TalkSession::setAnswering(bool answering)
{
    change(this, m_answering, answering, &TalkSession::answeringChanged);
}
void TalkSession::setPendingLine(std::optional<QString> line)
{
    change(this, m_pendingLine, std::move(line), &TalkSession::pendingLineChanged);
}
void TalkSession::setTranslated(QSet<qint64> ids)
{
    change(this, m_translated, std::move(ids), &TalkSession::translatedChanged);
}
void TalkSession::setHelpShown(bool shown)
{
    // Help shown, goals open, heard slowly, help line, help problem and help working all share
    // helpChanged, so views reread all help state on any one of them.
    change(this, m_helpShown, shown, &TalkSession::helpChanged);
}
void TalkSession::setGoalsOpen(std::optional<bool> open)
{
    change(this, m_goalsOpen, open, &TalkSession::helpChanged);
}
void TalkSession::setHeardSlowly(std::optional<qint64> id)
{
    change(this, m_heardSlowly, id, &TalkSession::helpChanged);
}
void TalkSession::setHelpLine(std::optional<TalkLine> line)
{
    change(this, m_helpLine, std::move(line), &TalkSession::helpChanged);
}
void TalkSession::setHelpProblem(std::optional<QString> problem)
{
    change(this, m_helpProblem, std::move(problem), &TalkSession::helpChanged);
}
void TalkSession::setHelpWorking(bool working)
{
    change(this, m_helpWorking, working, &TalkSession::helpChanged);
}

void TalkSession::setProblem(std::optional<Problem> problem)
{
    // Any real change of problem also cancels a pending rest lift, so a timer set for an older
    // resting problem cannot clear a newer one.
    if (m_problem == problem) return;
    if (m_restLift) {
        m_app.scheduler().cancel(m_restLift);
        m_restLift = 0;
    }
    m_problem = std::move(problem);
    emit problemChanged();
}

void TalkSession::toggleTranslated(qint64 id)
{
    QSet<qint64> ids = m_translated;
    // remove returns false when the id is absent, and then it is inserted, so each call flips that
    // entry's translation.
    if (!ids.remove(id)) ids.insert(id);
    setTranslated(std::move(ids));
}

void TalkSession::appendVoiced(Voiced voiced)
{
    m_voiced.append(std::move(voiced));
    emit voicedChanged();
}

// Preparation.

std::optional<Phrase> TalkSession::prepPhrase() const
{
    // An index out of range, including one past the last phrase, gives none, and then starting or
    // playing does nothing.
    if (m_prepIndex < 0 || m_prepIndex >= m_phrases.size()) return std::nullopt;
    return m_phrases[m_prepIndex];
}

void TalkSession::startPrepSpeaking()
{
    const std::optional<Phrase> phrase = prepPhrase();
    if (!phrase) return;
    // The new session is built and hooked before the old one is cancelled; the phrase id is
    // captured by value so an outcome records against the phrase it was for.
    auto next = std::make_unique<SpeakingSession>(m_app, phrase->acceptedAnswers(), false);
    const QPointer<TalkSession> self(this);
    next->onOutcome = [self, id = phrase->id](const SpeechOutcome& outcome) {
        if (self) self->recordPrepOutcome(id, outcome);
    };
    if (m_prepSpeaking) m_prepSpeaking->cancel();
    m_prepSpeaking = std::move(next);
    emit prepChanged();
}

void TalkSession::cancelPrepSpeaking()
{
    if (!m_prepSpeaking) return;
    // Moved out first so m_prepSpeaking is already null when prepChanged fires.
    const std::unique_ptr<SpeakingSession> old = std::move(m_prepSpeaking);
    old->cancel();
    // Views let go of it while it still exists; it goes when this returns.
    emit prepChanged();
}

void TalkSession::recordPrepOutcome(const QString& phraseID, const SpeechOutcome& outcome)
{
    const std::optional<HeardResult> verdict = outcome.heardResult();
    if (!verdict) return;
    // An understood verdict records 0, close records 1 and anything else records 2; outcomes with
    // no verdict record nothing.
    const qint64 rating = verdict->kind == HeardResult::Kind::understood ? 0
                          : verdict->kind == HeardResult::Kind::close    ? 1
                                                                         : 2;
    // The progress is copied, changed and set back whole, so the model gets one update.
    LearnerProgress progress = m_app.progress();
    progress.recordSay(phraseID, rating, m_app.now(), m_app.calendar());
    m_app.setProgress(std::move(progress));
}

void TalkSession::advancePrep()
{
    if (m_stage != Stage::prep) return;
    // Advancing from the last phrase opens the scene: with three phrases at index 2, 2 + 1 >= 3
    // calls beginScene.
    if (m_prepIndex + 1 >= m_phrases.size()) {
        beginScene();
        return;
    }
    ++m_prepIndex;
    emit prepChanged();
    startPrepSpeaking();
}

Async<> TalkSession::playPrepPhrase(bool slow)
{
    const std::optional<Phrase> phrase = prepPhrase();
    // With no phrase a coroutine that finishes at once is returned, so callers can still await it.
    if (!phrase) return []() -> Async<> { co_return; }();
    return m_app.player().playLine(phrase->id, phrase->text, slow ? AudioSpeed::slow : AudioSpeed::natural,
                                   m_app.course(), true);
}

// Started on the scheduler and not kept, so nothing here waits for the playback or cancels it.
void TalkSession::startPlayPrepPhrase(bool slow)
{
    (void)startTask(m_app.scheduler(), playPrepPhrase(slow));
}

void TalkSession::beginScene()
{
    // Once: a second call would open the conversation twice.
    if (m_stage != Stage::prep) return;
    // Prep recording and playback stop before the opening is voiced.
    cancelPrepSpeaking();
    m_app.player().stop();
    setStage(Stage::scene);
    QList<Entry> entries = m_entries;
    // Each entry takes the next m_nextID, so entry ids are unique within the session and grow in
    // order.
    const Entry opening{m_nextID++, Entry::Role::partner, m_scene.opening.japanese, m_scene.opening.english, {}, {},
                        false};
    entries.append(opening);
    setEntries(std::move(entries));
    // Beginners start with the first three prep phrases as suggestions; other levels get none.
    if (m_level == TalkLevel::beginner) {
        QList<TalkLine> lines;
        for (const Phrase& phrase : m_phrases)
            lines.append(TalkLine{phrase.text, phrase.translation});
        setSuggestions(firstThree(std::move(lines)));
    } else {
        setSuggestions({});
    }
    startVoiceOf(opening);
}

qint64 TalkSession::learnerLineCount() const
{
    // Only learner entries count; receive compares this count with the scene's maxTurns.
    return std::count_if(m_entries.begin(), m_entries.end(),
                         [](const Entry& e) { return e.role == Entry::Role::learner; });
}

// The turn cycle.

QStringList TalkSession::expectedLines() const
{
    // The list goes to the transcriber through hooks.expecting: suggestions first, kept as markup
    // when it parses and otherwise as plain text, then every prep phrase.
    QStringList lines;
    for (const TalkLine& line : m_suggestions)
        lines.append(Markup::parse(line.japanese) ? line.japanese : TalkLine::plainText(line.japanese));
    for (const Phrase& phrase : m_phrases)
        lines.append(phrase.text);
    return lines;
}

void TalkSession::transcribed(const Transcript& transcript)
{
    // Transcripts that arrive outside the scene stage are dropped.
    if (m_stage != Stage::scene) return;
    switch (transcript.kind) {
    case Transcript::Kind::text:
        heard(transcript.take.text, transcript.take.tokens);
        return;
    case Transcript::Kind::resting:
        // Lifted when the app model says the speaking checks' rest has ended.
        setProblem(Problem{Problem::Kind::speechResting, transcript.until});
        // If the app model is no longer resting by now, the problem is dropped at once instead of
        // waiting for restingEnded.
        if (!m_app.isResting()) setProblem(std::nullopt);
        return;
    case Transcript::Kind::noSpeech:
        setProblem(Problem::of(Problem::Kind::noSpeech));
        return;
    case Transcript::Kind::offline:
        setProblem(Problem::of(Problem::Kind::offline));
        return;
    case Transcript::Kind::unavailable:
        // An unavailable transcription shows notHeard, which still lets the learner speak, while a
        // failed send shows failed.
        setProblem(Problem::of(Problem::Kind::notHeard));
        return;
    }
}

QString TalkSession::trimmed(const QString& text)
{
    // Trims Unicode whitespace by scalar; the backward search stops at begin, so an all-whitespace
    // line gives an empty string.
    const Unicode::Scalars s = Unicode::scalars(text);
    auto begin = std::find_if_not(s.begin(), s.end(), Unicode::isWhiteSpace);
    // base() turns the reverse position into the forward position just past the last non-space
    // scalar.
    auto end = std::find_if_not(s.rbegin(), std::make_reverse_iterator(begin), Unicode::isWhiteSpace).base();
    return Unicode::fromScalars(begin, end);
}

HeardTake TalkSession::shapeHeardLine(const QString& text, const QList<HeardToken>& tokens)
{
    const QString whole = trimmed(text);
    Unicode::Scalars s = Unicode::scalars(whole);
    // A line within maxLineScalars keeps all its tokens. A longer one is cut to that many scalars,
    // and tokens stay only while their summed surfaces fit: with a limit of 10 and tokens of 4, 4
    // and 4 scalars, the totals 4, 8 and 12 keep the first two.
    if (qint64(s.size()) <= maxLineScalars) return HeardTake{whole, tokens};
    s.resize(size_t(maxLineScalars));
    QList<HeardToken> kept;
    qint64 total = 0;
    for (const HeardToken& token : tokens) {
        total += scalarCount(token.surface);
        if (total > maxLineScalars) break;
        kept.append(token);
    }
    return HeardTake{Unicode::fromScalars(s), kept};
}

void TalkSession::heard(const QString& text, const QList<HeardToken>& tokens)
{
    // Lines are ignored outside the scene, while a reply is pending, after the scene is done, and
    // when they are empty after trimming.
    if (m_stage != Stage::scene || m_answering || m_done) return;
    const HeardTake take = shapeHeardLine(text, tokens);
    if (take.text.isEmpty()) return;
    // A newly heard line clears any earlier problem before it is sent.
    setProblem(std::nullopt);
    QList<Entry> entries = m_entries;
    entries.append(Entry{m_nextID++,
                         Entry::Role::learner,
                         take.text,
                         std::nullopt,
                         HeardNormalizing::words(take, m_app.course().lexicon()),
                         {},
                         false});
    setEntries(std::move(entries));
    m_sendTask = startTask(m_app.scheduler(), send(this, take.text));
}

// Static and given a QPointer, so the session is checked before each use and again after the
// client's await.
Async<> TalkSession::send(QPointer<TalkSession> self, QString line)
{
    if (!self) co_return;
    // The line is set as pending first, so a refused or failed send leaves it there for retry.
    self->setPendingLine(line);
    AppModel& app = self->m_app;
    if (app.consent().talk != DataConsent::Answer::agreed || self->m_left) {
        // Nothing leaves the computer without Talk consent; the line stays for a retry,
        // which sends it once the learner has agreed.
        self->setProblem(Problem::of(Problem::Kind::failed));
        // The consent prompt opens only when Talk consent was never asked; a refused answer just
        // shows failed.
        if (!self->m_left && app.consent().talk == DataConsent::Answer::unasked) {
            app.pendingTalkScene.reset();
            app.setShowTalkConsent(true);
        }
        co_return;
    }
    self->setAnswering(true);
    self->setProblem(std::nullopt);
    // Finds the last learner entry. Everything before it goes as history and the line itself goes
    // as learnerLine; if there is no learner entry, answering is reset and nothing is sent.
    qsizetype index = self->m_entries.size() - 1;
    while (index >= 0 && self->m_entries[index].role != Entry::Role::learner)
        --index;
    if (index < 0) {
        self->setAnswering(false);
        co_return;
    }
    TalkTurnRequest request;
    request.sceneId = self->m_scene.id;
    request.level = self->m_level;
    for (qsizetype i = 0; i < index; ++i) {
        const Entry& entry = self->m_entries[i];
        request.history.append({entry.role == Entry::Role::partner ? TalkTurnRequest::Said::Role::partner
                                                                   : TalkTurnRequest::Said::Role::learner,
                                entry.japanese});
    }
    request.learnerLine = line;
    // Met goals are listed in the scene's goal order.
    for (const TalkSceneInfo::Goal& goal : self->m_scene.goals)
        if (self->m_met.contains(goal.id)) request.goalsMet.append(goal.id);
    // The client reference is taken before the await because self may be null after it.
    TalkClient& client = self->m_client;
    const std::expected<TalkTurnReply, TalkFailure> result = co_await client.turn(std::move(request));
    // The index found before the await travels with the reply so the right learner entry is
    // marked.
    if (self) self->receive(result, index);
}

void TalkSession::receive(const std::expected<TalkTurnReply, TalkFailure>& result, qsizetype learnerIndex)
{
    // Answering is cleared even when the reply is then ignored, so speaking is not held back by a
    // finished request.
    setAnswering(false);
    if (m_stage != Stage::scene || m_left) return;
    if (!result) {
        const TalkFailure& failure = result.error();
        switch (failure.kind) {
        case TalkFailure::Kind::resting: {
            // retryAfter is clamped to 1 through maxRetryAfter, so 0 becomes one second; the
            // problem ends at now plus that time and the lift timer clears it.
            const qint64 seconds = std::clamp(failure.retryAfter, qint64(1), RelayRequest::maxRetryAfter);
            setProblem(Problem{Problem::Kind::resting, m_app.now().addingSeconds(double(seconds))});
            scheduleRestLift(std::chrono::seconds(seconds));
            break;
        }
        case TalkFailure::Kind::offline:
            setProblem(Problem::of(Problem::Kind::offline));
            break;
        case TalkFailure::Kind::off:
            setProblem(Problem::of(Problem::Kind::off));
            break;
        // These kinds all show failed, which canRetry accepts along with offline.
        case TalkFailure::Kind::bug:
        case TalkFailure::Kind::unavailable:
        case TalkFailure::Kind::noLine:
            setProblem(Problem::of(Problem::Kind::failed));
            break;
        }
        return;
    }
    const TalkTurnReply& reply = *result;
    // The pending line is cleared only on success, so any failure keeps it for retry.
    setPendingLine(std::nullopt);
    QList<Entry> entries = m_entries;
    // The bounds check guards an index taken before the await.
    if (learnerIndex >= 0 && learnerIndex < entries.size()) {
        entries[learnerIndex].answered = true;
        entries[learnerIndex].corrections = reply.corrections;
    }
    const Entry partner{m_nextID++, Entry::Role::partner, reply.reply.japanese, reply.reply.english, {}, {}, false};
    entries.append(partner);
    setEntries(std::move(entries));
    QSet<QString> met = m_met;
    // Only goals the scene knows and the reply reports met are added; met starts from m_met, so a
    // goal once met is never removed.
    for (const TalkTurnReply::GoalState& state : reply.goals) {
        const bool known = std::any_of(m_scene.goals.begin(), m_scene.goals.end(),
                                       [&](const TalkSceneInfo::Goal& goal) { return goal.id == state.id; });
        if (state.met && known) met.insert(state.id);
    }
    setMet(std::move(met));
    setSuggestions(m_level == TalkLevel::beginner ? firstThree(reply.suggestions) : QList<TalkLine>{});
    // Done when the reply says so or learner lines reach maxTurns: with maxTurns 5, the reply to
    // the fifth learner line ends the scene.
    if (reply.done || learnerLineCount() >= m_scene.maxTurns) setDone(true);
    // Any help line is cleared on each reply.
    setHelpLine(std::nullopt);
    startVoiceOf(partner);
}

void TalkSession::scheduleRestLift(Duration after)
{
    Scheduler& clock = m_app.scheduler();
    // Only one lift timer runs at a time; an id of 0 means none is pending.
    if (m_restLift) clock.cancel(m_restLift);
    const QPointer<TalkSession> self(this);
    m_restLift = clock.schedule(clock.now() + after, [self] {
        if (!self) return;
        // Zeroed before liftRest so setProblem does not cancel the timer that is firing.
        self->m_restLift = 0;
        self->liftRest();
    });
}

void TalkSession::liftRest()
{
    // Only a resting problem is lifted; if the problem has changed meanwhile, it is left alone.
    if (m_problem && m_problem->kind == Problem::Kind::resting) setProblem(std::nullopt);
}

bool TalkSession::canRetry() const
{
    // Retry needs a pending line, an offline or failed problem, and no reply in flight.
    return m_pendingLine && m_problem
           && (m_problem->kind == Problem::Kind::offline || m_problem->kind == Problem::Kind::failed) && !m_answering;
}

void TalkSession::retry()
{
    if (!canRetry()) return;
    m_sendTask = startTask(m_app.scheduler(), send(this, *m_pendingLine));
}

bool TalkSession::blocksSpeaking() const
{
    // Used as the scene speaking session's extraBlock. Outside the scene, while answering, when
    // done or under an app Talk block it always blocks.
    if (m_stage != Stage::scene || m_answering || m_done || m_app.talkBlock()) return true;
    if (!m_problem) return false;
    switch (m_problem->kind) {
    // These problems leave speaking open so the learner can simply try again; resting, off and
    // speechResting block.
    case Problem::Kind::offline:
    case Problem::Kind::failed:
    case Problem::Kind::noSpeech:
    case Problem::Kind::notHeard:
        return false;
    default:
        return true;
    }
}

bool TalkSession::canSpeak() const
{
    if (m_stage != Stage::scene || m_answering || m_done) return false;
    if (m_problem
        && (m_problem->kind == Problem::Kind::resting || m_problem->kind == Problem::Kind::off
            || m_problem->kind == Problem::Kind::speechResting))
        return false;
    // Under a block (consent, microphone, settings, a rest) the panel shows why; Space
    // must not record behind it.
    if (m_app.talkBlock()) return false;
    const Player& player = m_app.player();
    // While audio the learner did not start is playing, speaking waits.
    if (player.playingID() && !player.startedByLearner()) return false;
    // extraBlock here is blocksSpeaking, so it rechecks the problem kinds and the app Talk block.
    return !(m_speaking->extraBlock && m_speaking->extraBlock());
}

SpeakingSession* TalkSession::spaceSession() const
{
    // Space drives the scene session in the scene, the current prep session in prep, and nothing
    // at the end.
    switch (m_stage) {
    case Stage::scene:
        return m_speaking.get();
    case Stage::prep:
        return m_prepSpeaking.get();
    case Stage::end:
        return nullptr;
    }
    return nullptr;
}

bool TalkSession::spaceAccepts() const
{
    switch (m_stage) {
    case Stage::scene:
        return canSpeak();
    case Stage::prep: {
        // Prep accepts Space only with a live prep session, no app Talk block, no playback the
        // learner did not start, no extraBlock, and not while that session is checking.
        if (!m_prepSpeaking || m_app.talkBlock()) return false;
        const Player& player = m_app.player();
        if (player.playingID() && !player.startedByLearner()) return false;
        if (m_prepSpeaking->extraBlock && m_prepSpeaking->extraBlock()) return false;
        return m_prepSpeaking->phase().kind != SpeakingSession::PhaseKind::checking;
    }
    case Stage::end:
        return false;
    }
    return false;
}

bool TalkSession::spaceSwallows() const
{
    return m_stage == Stage::scene;
}

SpaceToTalk* TalkSession::space()
{
    // Made once on first use and parented to the session, so Qt deletes it with the session; its
    // callbacks go through the QPointer.
    if (!m_space) {
        const QPointer<TalkSession> self(this);
        m_space = new SpaceToTalk(
            m_app.scheduler(), [self] { return self ? self->spaceSession() : nullptr; },
            [self] { return self && self->spaceAccepts(); }, [self] { return self && self->spaceSwallows(); }, this);
    }
    return m_space;
}

// Names and maps for the views.

QString TalkSession::stageName() const
{
    switch (m_stage) {
    case Stage::prep:
        return QStringLiteral("prep");
    case Stage::scene:
        return QStringLiteral("scene");
    case Stage::end:
        return QStringLiteral("end");
    }
    return {};
}

QVariantList TalkSession::entryList() const
{
    QVariantList list;
    for (const Entry& entry : m_entries) {
        QVariantList corrections;
        for (const TalkCorrection& c : entry.corrections)
            corrections.append(QVariantMap{{QStringLiteral("said"), c.said},
                                           {QStringLiteral("better"), c.better},
                                           {QStringLiteral("why"), c.why}});
        QVariantMap map{{QStringLiteral("id"), entry.id},
                        {QStringLiteral("role"),
                         entry.role == Entry::Role::partner ? QStringLiteral("partner") : QStringLiteral("learner")},
                        {QStringLiteral("japanese"), entry.japanese},
                        {QStringLiteral("corrections"), corrections},
                        {QStringLiteral("answered"), entry.answered},
                        {QStringLiteral("voiceKey"), voiceKey(entry)}};
        // English is added only when the entry has one, so views must handle its absence.
        if (entry.english) map.insert(QStringLiteral("english"), *entry.english);
        list.append(map);
    }
    return list;
}

QStringList TalkSession::metList() const
{
    QStringList ids;
    // Follows the scene's goal order, and met ids that are not scene goals are left out.
    for (const TalkSceneInfo::Goal& goal : m_scene.goals)
        if (m_met.contains(goal.id)) ids.append(goal.id);
    return ids;
}

QVariantList TalkSession::goalList() const
{
    QVariantList list;
    for (const auto& [goal, met] : goalSummary())
        list.append(QVariantMap{
            {QStringLiteral("id"), goal.id}, {QStringLiteral("label"), goal.label}, {QStringLiteral("met"), met}});
    return list;
}

QVariantList TalkSession::suggestionList() const
{
    QVariantList list;
    for (const TalkLine& line : m_suggestions)
        list.append(
            QVariantMap{{QStringLiteral("japanese"), line.japanese}, {QStringLiteral("english"), line.english}});
    return list;
}

QString TalkSession::problemName() const
{
    return m_problem ? Problem::rawValue(m_problem->kind) : QString();
}

QString TalkSession::problemMessage() const
{
    return m_problem ? m_problem->message(m_app.now(), m_app.calendar()) : QString();
}

QVariantList TalkSession::translatedList() const
{
    QList<qint64> ids(m_translated.begin(), m_translated.end());
    // Sorted so views get a stable order whatever the set's iteration order is.
    std::sort(ids.begin(), ids.end());
    QVariantList list;
    for (const qint64 id : ids)
        list.append(id);
    return list;
}

QVariantList TalkSession::keptList() const
{
    QVariantList list;
    // Each kept phrase becomes a map of id, text and translation for the views.
    for (const Phrase& phrase : m_kept)
        list.append(QVariantMap{{QStringLiteral("id"), phrase.id},
                                {QStringLiteral("text"), phrase.text},
                                {QStringLiteral("translation"), phrase.translation}});
    return list;
}
