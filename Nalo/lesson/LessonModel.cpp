/*
 * Runs one lesson for the screens: it loads the lesson and its saved position through AppModel,
 * walks the lesson's steps item by item, and writes every position change back through the app.
 * Each item of a speaking step gets a fresh SpeakingSession whose outcomes grade the learner's
 * progress, requeue misses and choose your-turn replies. Playback and timed advances run as
 * scheduler coroutines that hold the model through a QPointer and stop once it is gone, cancelled,
 * or a newer item has begun, which m_itemGeneration tells. Derived flags such as canTalk and
 * canGoOn are recomputed in refreshDerived, which emits only on change; a screen calls appear when
 * shown and leave when gone.
 */
#include "LessonModel.h"
#include "Player.h"
#include "Recorder.h"
#include "TakeStore.h"

#include "AppModel.h"
#include "CourseLookups.h"
#include "HomeModel.h"
#include "Place.h"
#include "QuestionOrder.h"
#include "Tasks.h"
#include "TextKeys.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Stores the value and emits the given signal only when it differs, returning whether it changed;
// setters route through it so equal writes stay silent.
template <class T, class Signal>
bool assign(LessonModel* model, T& field, T value, Signal changed)
{
    if (field == value) return false;
    field = std::move(value);
    emit(model->*changed)();
    return true;
}

// The heard result of a verdict as the progress grades it: 0 good, 1 hard, 2 again.
std::optional<qint64> rating(const SpeechOutcome& outcome)
{
    const auto heard = outcome.heardResult();
    if (!heard) return std::nullopt;
    switch (heard->kind) {
    case HeardResult::Kind::understood:
        return 0;
    case HeardResult::Kind::close:
        return 1;
    case HeardResult::Kind::notUnderstood:
        return 2;
    }
    // No heard result gives no grade, and callers then record nothing.
    return std::nullopt;
}

// Sorted because a QSet has no order: QML gets the indexes ascending.
QList<int> toInts(const QSet<qint64>& set)
{
    QList<int> list;
    for (qint64 v : set)
        list.append(int(v));
    std::sort(list.begin(), list.end());
    return list;
}

QSet<qint64> fromInts(const QList<int>& list)
{
    QSet<qint64> set;
    for (int v : list)
        set.insert(v);
    return set;
}

// Half-open range check: index 0 with count 0 gives false, as does any negative index.
bool inside(qint64 index, qint64 count)
{
    return index >= 0 && index < count;
}

}

LessonModel::LessonModel(QObject* parent) : LessonMenuTarget(parent) {}

LessonModel::~LessonModel()
{
    // Every running task and the session are cancelled before the model goes, so none acts on it
    // later.
    m_checksTask.cancel();
    m_advanceTask.cancel();
    m_playTask.cancel();
    if (m_speaking) m_speaking->cancel();
}

std::unique_ptr<LessonModel> LessonModel::make(const QString& lessonID, AppModel& app, QObject* parent)
{
    // Returns null when the course lacks the lesson or its unit; such a model is never handed out.
    auto model = std::make_unique<LessonModel>(parent);
    model->m_app = &app;
    model->m_lessonID = lessonID;
    if (!model->load()) return nullptr;
    return model;
}

void LessonModel::componentComplete()
{
    // Made in QML, the model loads once its properties are set; one already valid is never loaded
    // again.
    if (m_app && !m_valid) load();
}

void LessonModel::setApp(AppModel* app)
{
    // Once loaded, the app and the lesson are fixed; before that, emitting loaded lets bindings
    // read the new value.
    if (m_valid || m_app == app) return;
    m_app = app;
    emit loaded();
}

void LessonModel::setLessonID(const QString& id)
{
    if (m_valid || m_lessonID == id) return;
    m_lessonID = id;
    emit loaded();
}

bool LessonModel::load()
{
    // Fails and leaves m_valid false when the course lacks the lesson or its unit.
    const Course& course = m_app->course();
    const auto lesson = CourseLookups::lesson(course, m_lessonID);
    if (!lesson) return false;
    const auto unit = CourseLookups::lessonAndUnit(course, m_lessonID);
    if (!unit) return false;
    m_lesson = *lesson;
    m_unitIndex = unit->first;
    m_unitLine = QStringLiteral("Unit %1, %2").arg(unit->second.number).arg(unit->second.title);
    // A lesson with nothing saved starts at a default LessonPosition.
    m_position = m_app->positions().value(m_lesson.id, LessonPosition{});
    // A session with no accepted answers, only until prepareItem makes the item's own.
    m_speaking = std::make_unique<SpeakingSession>(*m_app, QStringList{}, false);
    m_valid = true;

    // A saved position past listen with an empty queue gets every item of its step in order: three
    // items give the queue 0, 1, 2.
    if (m_position.step != LessonStep::listen && m_position.queue.isEmpty())
        setQueue(fullQueue(itemCount(m_position.step)));

    const auto refresh = [this] { refreshDerived(); };
    connect(m_app, &AppModel::settingsChanged, this, refresh);
    connect(m_app, &AppModel::cantTalkForNowChanged, this, refresh);
    connect(m_app, &AppModel::micStatusChanged, this, refresh);
    connect(m_app, &AppModel::restingUntilChanged, this, refresh);
    connect(m_app, &AppModel::checksDownChanged, this, refresh);
    connect(m_app, &AppModel::noMicrophoneChanged, this, refresh);
    connect(m_app, &AppModel::consentChanged, this, refresh);
    connect(&m_app->player(), &Player::playingIDChanged, this, refresh);
    connect(&m_app->player(), &Player::startedByLearnerChanged, this, refresh);
    connect(this, &LessonModel::positionChanged, this, &LessonModel::onStepChanged);
    // The sheet takes the keyboard: a held Space is let go, and the cancel queued behind
    // it drops a recording or a check under way.
    connect(m_app, &AppModel::showMicSheetChanged, this, [this] {
        if (m_onScreen && m_app->showMicSheet()) space()->interrupt();
    });
    // Every own signal that can change a derived flag also triggers refreshDerived.
    for (auto signal :
         {&LessonModel::positionChanged, &LessonModel::questionAnswerChanged, &LessonModel::isFinishedChanged,
          &LessonModel::willAdvanceChanged, &LessonModel::switchedToHeadChanged, &LessonModel::markedChanged,
          &LessonModel::isPlayingExchangeChanged, &LessonModel::replyPlayingChanged})
        connect(this, signal, this, refresh);

    prepareItem();
    emit loaded();
    // Made in QML, the model has already been read while it stood at the start position:
    // the step bar and everything else bound to the position learn the restored one here.
    emit positionChanged();
    return true;
}

QString LessonModel::placeName() const
{
    // A unit index outside the course gives an empty name instead of a lookup.
    if (!m_valid || !inside(m_unitIndex, m_app->course().units().size())) return {};
    const auto place = m_app->place(m_lesson, m_app->course().units().at(m_unitIndex));
    return place ? Places::rawValue(*place) : QString();
}

// The position.

QList<qint64> LessonModel::fullQueue(qint64 count)
{
    // A count of 0 or less gives an empty queue.
    QList<qint64> queue;
    for (qint64 i = 0; i < count; ++i)
        queue.append(i);
    return queue;
}

void LessonModel::setStep(LessonStep step)
{
    // Each setter saves the whole position, even when the value did not change.
    assign(this, m_position.step, step, &LessonModel::positionChanged);
    savePosition();
}

void LessonModel::setReached(LessonStep step)
{
    assign(this, m_position.reached, step, &LessonModel::positionChanged);
    savePosition();
}

void LessonModel::setListenPhase(qint64 phase)
{
    assign(this, m_position.listenPhase, phase, &LessonModel::positionChanged);
    savePosition();
}

void LessonModel::setQueue(QList<qint64> queue)
{
    assign(this, m_position.queue, std::move(queue), &LessonModel::positionChanged);
    savePosition();
}

void LessonModel::setCursor(qint64 cursor)
{
    assign(this, m_position.cursor, cursor, &LessonModel::positionChanged);
    savePosition();
}

void LessonModel::setRequeued(QSet<qint64> requeued)
{
    assign(this, m_position.requeued, std::move(requeued), &LessonModel::positionChanged);
    savePosition();
}

void LessonModel::savePosition()
{
    // Nothing is saved once finished, so setters that run after finish cannot put back the entry
    // finish removed.
    if (m_isFinished || !m_app) return;
    auto positions = m_app->positions();
    positions.insert(m_lesson.id, m_position);
    // setPositions writes the whole map at once.
    m_app->setPositions(std::move(positions));
}

// The current item.

qint64 LessonModel::currentIndex() const
{
    const qint64 cursor = m_position.cursor;
    // A cursor outside the queue reads as item 0.
    return inside(cursor, m_position.queue.size()) ? m_position.queue.at(cursor) : 0;
}

std::optional<Phrase> LessonModel::currentPhrase() const
{
    // Only in its own step; a phrase id the course lacks also gives nullopt.
    if (m_position.step != LessonStep::sayIt) return std::nullopt;
    const qint64 index = currentIndex();
    if (!inside(index, m_lesson.sayIt.size())) return std::nullopt;
    return m_app->course().phrase(m_lesson.sayIt.at(index));
}

std::optional<Prompt> LessonModel::currentPrompt() const
{
    if (m_position.step != LessonStep::makeItYours) return std::nullopt;
    const qint64 index = currentIndex();
    if (!inside(index, m_lesson.makeItYours.size())) return std::nullopt;
    return m_lesson.makeItYours.at(index);
}

std::optional<ExchangeStep> LessonModel::currentExchange() const
{
    if (m_position.step != LessonStep::yourTurn) return std::nullopt;
    const qint64 index = currentIndex();
    if (!inside(index, m_lesson.yourTurn.size())) return std::nullopt;
    return m_lesson.yourTurn.at(index);
}

qint64 LessonModel::itemCount(LessonStep step) const
{
    switch (step) {
    case LessonStep::listen:
        return 0;
    case LessonStep::sayIt:
        return m_lesson.sayIt.size();
    case LessonStep::makeItYours:
        return m_lesson.makeItYours.size();
    case LessonStep::yourTurn:
        return m_lesson.yourTurn.size();
    }
    return 0;
}

qint64 LessonModel::itemNumber() const
{
    if (m_position.step == LessonStep::listen) return 1;
    // The clamp keeps cursor + 1 from overflowing, and the min keeps a requeued item within the
    // count: cursor 1 on a one-item step gives min(2, 1) = 1.
    const qint64 cursor = std::clamp<qint64>(m_position.cursor, 0, std::numeric_limits<qint64>::max() - 1);
    return std::min(cursor + 1, itemCount(m_position.step));
}

double LessonModel::stepProgress() const
{
    // Listen counts phases out of three, so phase 1 gives 1/3; elsewhere the cursor over the queue
    // length, so cursor 2 of a queue of 4 gives 0.5, and a requeue lengthens the queue.
    if (m_position.step == LessonStep::listen) return std::clamp(double(m_position.listenPhase) / 3.0, 0.0, 1.0);
    const qint64 count = m_position.queue.size();
    if (count == 0) return 0;
    return std::clamp(double(m_position.cursor) / double(count), 0.0, 1.0);
}

bool LessonModel::showsPhrases() const
{
    // Phrases stay hidden through the first listen and the unanswered question.
    return !(m_position.step == LessonStep::listen && m_position.listenPhase <= 1 && !m_questionAnswer);
}

// Speaking.

bool LessonModel::inHead() const
{
    if (m_position.step == LessonStep::listen) return false;
    return m_app->saysInHead() || m_switchedToHead;
}

bool LessonModel::canTalk() const
{
    if (!m_valid || m_isFinished) return false;
    if (m_position.step == LessonStep::listen) return false;
    if (inHead()) return false;
    if (m_willAdvance) return false;
    const Player& player = m_app->player();
    // Playback the learner did not start holds the mic back.
    if (player.playingID() && !player.startedByLearner()) return false;
    if (holdBlocked()) return false;
    const auto& phase = m_speaking->phase();
    switch (phase.kind) {
    case SpeakingSession::PhaseKind::checking:
        return false;
    case SpeakingSession::PhaseKind::idle:
    case SpeakingSession::PhaseKind::listening:
        return true;
    case SpeakingSession::PhaseKind::result:
        // After a result the learner may try again unless that try was understood.
        return !(phase.outcome && phase.outcome->kind == SpeechOutcome::Kind::understood);
    }
    return false;
}

bool LessonModel::spaceSwallows() const
{
    // True on every live speaking step answered aloud, whether or not talking is allowed at that
    // moment.
    return m_valid && m_position.step != LessonStep::listen && !m_isFinished && !inHead();
}

SpaceToTalk* LessonModel::space()
{
    // Made on first use and owned as a QObject child; the callbacks hold a QPointer, so they give
    // null or false once the model is gone.
    if (m_space || !m_app) return m_space;
    const QPointer<LessonModel> self(this);
    m_space = new SpaceToTalk(
        m_app->scheduler(), [self] { return self ? self->m_speaking.get() : nullptr; },
        [self] { return self && self->canTalk(); }, [self] { return self && self->spaceSwallows(); }, this);
    return m_space;
}

QString LessonModel::spaceToken() const
{
    // Step, cursor and queue length, such as "1 0 3"; it changes whenever the item does, a requeue
    // included, since that lengthens the queue.
    return QStringLiteral("%1 %2 %3").arg(int(m_position.step)).arg(m_position.cursor).arg(m_position.queue.size());
}

QStringList LessonModel::acceptedAnswers() const
{
    switch (m_position.step) {
    case LessonStep::listen:
        return {};
    case LessonStep::sayIt: {
        const auto phrase = currentPhrase();
        return phrase ? phrase->acceptedAnswers() : QStringList{};
    }
    case LessonStep::makeItYours: {
        const auto prompt = currentPrompt();
        return prompt ? prompt->accepted : QStringList{};
    }
    case LessonStep::yourTurn: {
        // Your turn accepts every branch's answers; branchIndex later tells which one matched.
        QStringList all;
        if (const auto exchange = currentExchange())
            for (const Branch& branch : exchange->branches)
                all += branch.accepted;
        return all;
    }
    }
    return {};
}

bool LessonModel::holdBlocked() const
{
    // Talking waits while the exchange or a reply plays, and on your turn while an advance is
    // pending.
    return m_isPlayingExchange || m_replyPlaying || (m_position.step == LessonStep::yourTurn && m_willAdvance);
}

void LessonModel::refreshDerived()
{
    if (!m_valid) return;
    const bool phrases = showsPhrases();
    if (phrases != m_lastShowsPhrases) {
        m_lastShowsPhrases = phrases;
        emit showsPhrasesChanged();
    }
    const bool head = inHead();
    if (head != m_lastInHead) {
        m_lastInHead = head;
        emit inHeadChanged();
    }
    const bool talk = canTalk();
    if (talk != m_lastCanTalk) {
        m_lastCanTalk = talk;
        emit canTalkChanged();
    }
    const bool goOn = canGoOn();
    if (goOn != m_lastCanGoOn) {
        m_lastCanGoOn = goOn;
        emit canGoOnChanged();
    }
}

// Moving.

void LessonModel::advance()
{
    if (!m_valid || m_isFinished) return;
    cancelAdvance();
    stopPlayback();
    // Listen has no queue: advancing from it goes straight to the next step that has items.
    if (m_position.step == LessonStep::listen) {
        moveOn(LessonStep::listen);
    } else {
        // A stored cursor can be anything: one outside the queue moves on, and one at the
        // queue's end never gets a + 1 that could overflow.
        const qint64 cursor = m_position.cursor;
        const qint64 count = m_position.queue.size();
        if (!inside(cursor, count)) {
            moveOn(m_position.step);
        } else {
            setCursor(cursor + 1);
            // Past the last queued item the step is done: a queue of two goes from cursor 1 to 2
            // and moves on.
            if (m_position.cursor >= count) moveOn(m_position.step);
        }
    }
    // Each item, even the same index again after a requeue, starts with cleared state and a new
    // session.
    prepareItem();
}

void LessonModel::moveOn(LessonStep after)
{
    // Steps are tried in raw order after the given one; one with no items is skipped, and running
    // out of steps finishes the lesson.
    qint64 raw = LessonSteps::rawValue(after) + 1;
    for (;; ++raw) {
        const auto step = LessonSteps::fromRawValue(raw);
        if (!step) {
            finish();
            return;
        }
        if (itemCount(*step) == 0) continue;
        setStep(*step);
        // reached only grows, so jump never goes past the furthest step seen.
        setReached(std::max(m_position.reached, *step));
        setQueue(fullQueue(itemCount(*step)));
        setCursor(0);
        setRequeued({});
        return;
    }
}

void LessonModel::jump(LessonStep to)
{
    // Only back to a step already reached, and never to the current one.
    if (!m_valid || to > m_position.reached || to == m_position.step) return;
    cancelAdvance();
    stopPlayback();
    setStep(to);
    setCursor(0);
    setRequeued({});
    setQueue(fullQueue(itemCount(to)));
    // Going back to listen lands on phase 2, past the first listen and the question.
    if (to == LessonStep::listen) setListenPhase(2);
    prepareItem();
}

void LessonModel::jumpTo(int step)
{
    if (const auto to = LessonSteps::fromRawValue(step)) jump(*to);
}

void LessonModel::finish()
{
    if (!m_valid || m_isFinished) return;
    // Runs once; the open units counted before and after completing tell which unit this lesson
    // opened.
    m_isFinished = true;
    emit isFinishedChanged();
    const Date now = m_app->now();
    QSet<qint64> openBefore;
    for (const HomeModel::UnitRow& row : HomeModel(m_app->course(), m_app->progress()).units)
        if (row.isOpen) openBefore.insert(row.index);

    LearnerProgress progress = m_app->progress();
    progress.completeLesson(m_lesson.id, now, m_app->calendar());
    m_app->setProgress(std::move(progress));  // saves the progress file
    m_app->recordOpenedUnits();

    for (const HomeModel::UnitRow& row : HomeModel(m_app->course(), m_app->progress()).units) {
        if (!row.isOpen || openBefore.contains(row.index)) continue;
        // Only the first newly opened unit is named.
        assign(this, m_openedUnitTitle,
               std::optional(QStringLiteral("Unit %1, %2,").arg(row.unit.number).arg(row.unit.title)),
               &LessonModel::openedUnitTitleChanged);
        break;
    }

    auto positions = m_app->positions();
    // The saved position goes, so reopening the lesson starts it from the beginning.
    positions.remove(m_lesson.id);
    m_app->setPositions(std::move(positions));

    // The home's current lesson after completion becomes the next lesson offered.
    if (const auto current = HomeModel(m_app->course(), m_app->progress()).current)
        assign(this, m_nextLessonID, std::optional(current->lesson.id), &LessonModel::nextLessonIDChanged);
}

void LessonModel::stopPlayback()
{
    // Stops the model's own play task and whatever the player plays, then clears the line and
    // exchange flags at once instead of waiting for the task to end.
    m_playTask.cancel();
    m_playTask = {};
    if (m_app) m_app->player().stop();
    setPlayingLine(std::nullopt);
    setIsPlayingExchange(false);
}

void LessonModel::cancelAdvance()
{
    // The flag drops first: a delayed advance that wakes finds m_willAdvance false and does
    // nothing.
    setWillAdvance(false);
    m_advanceTask.cancel();
    m_advanceTask = {};
}

void LessonModel::appear()
{
    if (!m_valid) return;
    m_app->activeLesson = this;
    m_onScreen = true;
    m_left = false;
    m_shownStep = m_position.step;
    const LaunchOptions& options = m_app->options();
    // The checks are refreshed unless the launch is muted without a faked result.
    if (!(options.mute && !options.fakeHeard)) {
        m_checksTask.cancel();
        m_checksTask = startTask(m_app->scheduler(), m_app->refreshChecksDown());
    }
    raiseMicSheetIfNeeded();
}

void LessonModel::raiseMicSheetIfNeeded()
{
    // Only on speaking steps, and only when the app says the sheet is needed.
    if (m_position.step != LessonStep::listen && m_app->shouldShowMicSheet()) m_app->setShowMicSheet(true);
}

void LessonModel::onStepChanged()
{
    // Reacts once per step change seen on screen, not to every write of the position.
    if (!m_onScreen || m_position.step == m_shownStep) return;
    m_shownStep = m_position.step;
    raiseMicSheetIfNeeded();
}

void LessonModel::leave()
{
    // Runs once per appearance; appear clears m_left.
    if (!m_valid || m_left) return;
    m_left = true;
    m_onScreen = false;
    m_checksTask.cancel();
    cancelAdvance();
    stopPlayback();
    // Nothing queued by Space reaches a session once the screen is gone.
    if (m_space) {
        m_space->interrupt();
        m_space->close();
    }
    m_speaking->cancel();
    m_speaking->releaseHold();
    // A recording under way stops and its take goes with the others.
    m_app->recorder().cancel();
    m_app->takes().clear();
}

// Items and outcomes.

void LessonModel::prepareItem()
{
    if (!m_valid) return;
    // Tasks begun for an earlier item compare this counter with the one they saved to know they
    // are stale.
    ++m_itemGeneration;
    // A say-it item whose phrase the course lacks has nothing to check a take against:
    // it is said in the head, so that marking it still moves the lesson on.
    const bool noPhrase =
        m_position.step == LessonStep::sayIt && inside(currentIndex(), m_lesson.sayIt.size()) && !currentPhrase();
    assign(this, m_switchedToHead, noPhrase, &LessonModel::switchedToHeadChanged);
    assign(this, m_revealed, false, &LessonModel::revealedChanged);
    assign(this, m_marked, std::optional<bool>(), &LessonModel::markedChanged);
    assign(this, m_showsModelAnswer, false, &LessonModel::showsModelAnswerChanged);
    setPartnerHeard(false);
    setPartnerRevealed(false);
    setChosenBranch(std::nullopt);
    setShownAnswer(std::nullopt);
    setReplyPlaying(false);
    assign(this, m_autoCompare, false, &LessonModel::autoCompareChanged);

    // The old session is cancelled before the new one is made.
    if (m_speaking) m_speaking->cancel();
    const bool forCue = m_position.step == LessonStep::makeItYours || m_position.step == LessonStep::yourTurn;
    auto session = std::make_unique<SpeakingSession>(*m_app, acceptedAnswers(), forCue);
    QPointer<LessonModel> self(this);
    QPointer<SpeakingSession> weakSession(session.get());
    session->onOutcome = [self, weakSession](const SpeechOutcome& outcome) {
        // Outcomes from a replaced session are dropped: only the current session may grade.
        if (!self || !weakSession || self->m_speaking.get() != weakSession.data()) return;
        self->handleOutcome(outcome);
    };
    session->extraBlock = [self] { return self && self->holdBlocked(); };
    connect(session.get(), &SpeakingSession::phaseChanged, this, &LessonModel::refreshDerived);
    // The old session may still be finishing a cycle that reads it: let it go later.
    if (m_speaking) m_speaking.release()->deleteLater();
    m_speaking = std::move(session);
    emit speakingChanged();
    refreshDerived();
}

void LessonModel::handleOutcome(const SpeechOutcome& outcome)
{
    using Kind = SpeechOutcome::Kind;
    // Resting or offline outcomes switch the item to the head, so it can still be marked.
    if (outcome.kind == Kind::resting || outcome.kind == Kind::offline)
        assign(this, m_switchedToHead, true, &LessonModel::switchedToHeadChanged);
    // Only the recogniser's own word marks the checks down for everyone: a recorder that
    // would not start or a consent withdrawn mid-take is this computer's business.
    if (outcome.kind == Kind::offline
        || (outcome.kind == Kind::unavailable && outcome.fromRecognizer && !m_app->noMicrophone()))
        m_app->setChecksDown(true);
    switch (m_position.step) {
    case LessonStep::sayIt:
        sayItOutcome(outcome);
        break;
    case LessonStep::makeItYours:
        makeItYoursOutcome(outcome);
        break;
    case LessonStep::yourTurn:
        yourTurnOutcome(outcome);
        break;
    case LessonStep::listen:
        break;
    }
    refreshDerived();
}

void LessonModel::recordSay(const QString& phraseID, qint64 grade)
{
    LearnerProgress progress = m_app->progress();
    progress.recordSay(phraseID, grade, m_app->now(), m_app->calendar());
    m_app->setProgress(std::move(progress));
}

void LessonModel::recordSay(const QString& phraseID, bool passed)
{
    LearnerProgress progress = m_app->progress();
    progress.recordSay(phraseID, passed, m_app->now(), m_app->calendar());
    m_app->setProgress(std::move(progress));
}

void LessonModel::sayItOutcome(const SpeechOutcome& outcome)
{
    const auto phrase = currentPhrase();
    if (!phrase) return;
    const auto grade = rating(outcome);
    if (!grade) return;
    recordSay(phrase->id, *grade);
    if (outcome.kind == SpeechOutcome::Kind::understood) {
        noteSaidWell(phrase->id);
        // Auto-compare turns on only for this model's first understood say-it; prepareItem turns
        // it off again on the next item.
        if (!m_autoComparedOnce) {
            m_autoComparedOnce = true;
            assign(this, m_autoCompare, true, &LessonModel::autoCompareChanged);
        }
    } else {
        // A close or unheard take puts the phrase back in the queue.
        requeue();
    }
}

void LessonModel::makeItYoursOutcome(const SpeechOutcome& outcome)
{
    const auto prompt = currentPrompt();
    if (!prompt) return;
    const auto grade = rating(outcome);
    if (!grade) return;
    recordSay(prompt->answerPhraseID, *grade);
    // Any graded outcome shows the model answer, right or not.
    assign(this, m_showsModelAnswer, true, &LessonModel::showsModelAnswerChanged);
    if (outcome.kind == SpeechOutcome::Kind::understood)
        noteSaidWell(prompt->answerPhraseID);
    else
        requeue();
}

void LessonModel::yourTurnOutcome(const SpeechOutcome& outcome)
{
    // Only an understood answer picks a branch; other outcomes leave the learner to try again.
    if (!currentExchange() || outcome.kind != SpeechOutcome::Kind::understood) return;
    const qint64 branch = branchIndex(outcome.answer);
    setChosenBranch(branch);
    playReply(branch, true);
}

void LessonModel::noteSaidWell(const QString& phraseID)
{
    if (m_saidWell.contains(phraseID)) return;
    m_saidWell.append(phraseID);
    emit saidWellChanged();
}

void LessonModel::requeue()
{
    // Each index is requeued at most once per step, and moveOn and jump clear the set: missing
    // item 1 of queue 0, 1, 2 gives 0, 1, 2, 1, and missing it again adds nothing.
    if (m_position.step == LessonStep::listen) return;
    const qint64 index = currentIndex();
    if (m_position.requeued.contains(index)) return;
    auto requeued = m_position.requeued;
    requeued.insert(index);
    setRequeued(std::move(requeued));
    auto queue = m_position.queue;
    queue.append(index);
    setQueue(std::move(queue));
}

qint64 LessonModel::branchIndex(const QString& answer) const
{
    const auto exchange = currentExchange();
    if (!exchange) return 0;
    // The first branch whose accepted answers hold the text wins; no match falls back to branch 0.
    for (qint64 i = 0; i < exchange->branches.size(); ++i)
        if (exchange->branches.at(i).accepted.contains(answer)) return i;
    return 0;
}

std::optional<Phrase> LessonModel::answerPhrase(qint64 branch) const
{
    const auto exchange = currentExchange();
    if (!exchange || !inside(branch, exchange->branches.size())) return std::nullopt;
    const Branch& b = exchange->branches.at(branch);
    // The branch's model phrase first; failing that, a course phrase whose match key equals that
    // of the branch's first accepted answer.
    if (b.modelPhraseID)
        if (auto phrase = m_app->course().phrase(*b.modelPhraseID)) return phrase;
    if (b.accepted.isEmpty()) return std::nullopt;
    const QString key = matchKey(b.accepted.first());
    for (const Phrase& phrase : m_app->course().phrases())
        if (matchKey(phrase.text) == key) return phrase;
    return std::nullopt;
}

void LessonModel::playReply(qint64 branch, bool spoken)
{
    const auto exchange = currentExchange();
    if (!exchange || !inside(branch, exchange->branches.size())) return;
    cancelAdvance();
    // A spoken answer only plays the reply; a marked one then advances after replyPause.
    setWillAdvance(!spoken);
    m_advanceTask = startTask(m_app->scheduler(), replyIn(this, exchange->branches.at(branch).reply, spoken));
}

Async<> LessonModel::replyIn(QPointer<LessonModel> self, std::optional<Line> reply, bool spoken)
{
    if (!self) co_return;
    // Saved so a reply ending after the learner moved on leaves the next item's flag alone.
    const qint64 generation = self->m_itemGeneration;
    if (reply) {
        self->setReplyPlaying(true);
        QPointer<AppModel> app = self->m_app;
        co_await app->player().playLine(reply->id, reply->text, AudioSpeed::natural, app->course(), false);
        if (!self) co_return;
        // A later item has its own reply state and its own advance task.
        if (self->m_itemGeneration == generation) self->setReplyPlaying(false);
        if (Tasks::isCancelled()) co_return;
    }
    // After a spoken answer the learner goes on by hand; the task only clears its handle.
    if (spoken) {
        self->m_advanceTask = {};
        co_return;
    }
    if (replyPause > std::chrono::milliseconds::zero()) {
        Scheduler& clock = self->m_app->scheduler();
        co_await clock.sleep(replyPause);
    }
    // Cancelled, gone, or the advance withdrawn: the item stays.
    if (Tasks::isCancelled() || !self || !self->m_willAdvance) co_return;
    self->setWillAdvance(false);
    self->m_advanceTask = {};
    self->advance();
}

Async<> LessonModel::playAnswerThenReply()
{
    return answerThenReplyIn(this);
}

void LessonModel::startAnswerThenReply()
{
    QPointer<LessonModel> self(this);
    const auto body = [self]() -> Async<> {
        co_await answerThenReplyIn(self);
        if (self) emit self->answerThenReplyDone();
    };
    // The task still emits answerThenReplyDone when the body returned early, as long as the model
    // lives.
    startTask(m_app->scheduler(), body);
}

Async<> LessonModel::answerThenReplyIn(QPointer<LessonModel> self)
{
    if (!self) co_return;
    const auto exchange = self->currentExchange();
    if (!exchange || exchange->branches.isEmpty()) co_return;
    // Branch 0 unless the last result is a verdict, which names the branch its answer matched.
    qint64 branch = 0;
    const auto& phase = self->m_speaking->phase();
    if (phase.kind == SpeakingSession::PhaseKind::result && phase.outcome && phase.outcome->isVerdict())
        branch = self->branchIndex(phase.outcome->answer);
    const auto phrase = self->answerPhrase(branch);
    self->cancelAdvance();
    // The shown answer is the phrase text, else the branch's first accepted answer, else nothing.
    if (phrase)
        self->setShownAnswer(phrase->text);
    else if (const Branch& b = exchange->branches.at(branch); !b.accepted.isEmpty())
        self->setShownAnswer(b.accepted.first());
    else
        self->setShownAnswer(std::nullopt);
    self->setChosenBranch(branch);
    // The reply belongs to this item: a learner who goes on while the answer plays
    // must not hear it over the next exchange or the done screen.
    const qint64 generation = self->m_itemGeneration;
    if (phrase) {
        QPointer<AppModel> app = self->m_app;
        co_await app->player().playLine(phrase->id, phrase->text, AudioSpeed::natural, app->course(), false);
        if (!self) co_return;
    }
    if (self->m_itemGeneration != generation || self->m_isFinished) co_return;
    self->playReply(branch, true);
}

void LessonModel::scheduleAdvance(std::chrono::milliseconds delay)
{
    cancelAdvance();
    setWillAdvance(true);
    m_advanceTask = startTask(m_app->scheduler(), advanceAfter(this, delay));
}

Async<> LessonModel::advanceAfter(QPointer<LessonModel> self, std::chrono::milliseconds delay)
{
    if (!self) co_return;
    // A zero or negative delay advances without sleeping.
    if (delay > std::chrono::milliseconds::zero()) {
        Scheduler& clock = self->m_app->scheduler();
        co_await clock.sleep(delay);
    }
    if (Tasks::isCancelled() || !self || !self->m_willAdvance) co_return;
    self->setWillAdvance(false);
    self->m_advanceTask = {};
    self->advance();
}

void LessonModel::sayInHead()
{
    if (!m_valid) return;
    // Any take under way is dropped before the item switches to the head.
    m_speaking->cancel();
    assign(this, m_switchedToHead, true, &LessonModel::switchedToHeadChanged);
}

void LessonModel::reveal()
{
    if (!m_valid || m_revealed) return;
    assign(this, m_revealed, true, &LessonModel::revealedChanged);
    if (m_position.step == LessonStep::makeItYours)
        assign(this, m_showsModelAnswer, true, &LessonModel::showsModelAnswerChanged);
    if (m_position.step == LessonStep::yourTurn) {
        // Your turn reveals branch 0's answer, with the same fallbacks as answerThenReplyIn.
        if (const auto phrase = answerPhrase(0))
            setShownAnswer(phrase->text);
        else if (const auto exchange = currentExchange();
                 exchange && !exchange->branches.isEmpty() && !exchange->branches.first().accepted.isEmpty())
            setShownAnswer(exchange->branches.first().accepted.first());
        else
            setShownAnswer(std::nullopt);
    }
    // Played as not started by the learner, so canTalk stays false while the revealed answer
    // plays.
    if (const auto phrase = revealPhrase()) play(phrase->id, phrase->text, false, false);
}

std::optional<Phrase> LessonModel::revealPhrase() const
{
    switch (m_position.step) {
    case LessonStep::listen:
        return std::nullopt;
    case LessonStep::sayIt:
        return currentPhrase();
    case LessonStep::makeItYours: {
        const auto prompt = currentPrompt();
        return prompt ? m_app->course().phrase(prompt->answerPhraseID) : std::nullopt;
    }
    case LessonStep::yourTurn:
        return answerPhrase(0);
    }
    return std::nullopt;
}

void LessonModel::mark(bool saidIt)
{
    // Needs a reveal first and takes one mark per item.
    if (!m_valid || !m_revealed || m_marked) return;
    assign(this, m_marked, std::optional(saidIt), &LessonModel::markedChanged);
    // On your turn a mark plays branch 0's reply, which then advances after replyPause.
    if (m_position.step == LessonStep::yourTurn) {
        setChosenBranch(0);
        playReply(0, false);
        return;
    }
    std::optional<QString> phraseID;
    if (const auto phrase = currentPhrase()) phraseID = phrase->id;
    if (const auto prompt = currentPrompt()) phraseID = prompt->answerPhraseID;
    if (phraseID) {
        recordSay(*phraseID, saidIt);
        if (saidIt) noteSaidWell(*phraseID);
    }
    // Said it: the lesson moves on after beat; not said: the item returns later in the queue and
    // the learner goes on by hand.
    if (saidIt)
        scheduleAdvance(beat);
    else
        requeue();
}

// Playing what the learner asked for: the task keeps the model until the clip ends.
void LessonModel::play(const QString& id, const QString& text, bool slow, bool startedByLearner)
{
    // Not kept in m_playTask, so stopPlayback does not cancel this task; its clip ends only when
    // the player stops.
    startTask(m_app->scheduler(), playHeld(this, m_app, id, text, slow, startedByLearner));
}

Async<> LessonModel::playHeld(QPointer<LessonModel> keep, QPointer<AppModel> app, QString id, QString text, bool slow,
                              bool startedByLearner)
{
    if (!app) co_return;
    co_await app->player().playLine(std::move(id), std::move(text), slow ? AudioSpeed::slow : AudioSpeed::natural,
                                    app->course(), startedByLearner);
}

// Listen.

std::optional<Line> LessonModel::listenLine(qint64 index) const
{
    if (!inside(index, m_lesson.listen.size())) return std::nullopt;
    return m_lesson.listen.at(index);
}

void LessonModel::playExchange(bool slow)
{
    // A listen view on its way out may still ask: past the listen step the exchange would
    // never play, and the flag it raises would hold every press back.
    if (!m_valid || m_position.step != LessonStep::listen) return;
    stopPlayback();
    // Raised before the task starts, so holdBlocked holds presses back at once.
    setIsPlayingExchange(true);
    m_playTask = startTask(m_app->scheduler(), exchangeIn(this, slow));
}

Async<> LessonModel::exchangeIn(QPointer<LessonModel> self, bool slow)
{
    if (!self) co_return;
    const qint64 count = self->m_lesson.listen.size();
    for (qint64 i = 0; i < count; ++i) {
        // Leaving listen mid-run ends the run before the next line.
        if (Tasks::isCancelled() || !self || self->m_position.step != LessonStep::listen) co_return;
        self->setPlayingLine(i);
        const Line line = self->m_lesson.listen.at(i);
        QPointer<AppModel> app = self->m_app;
        co_await app->player().playLine(line.id, line.text, slow ? AudioSpeed::slow : AudioSpeed::natural,
                                        app->course(), false);
        if (Tasks::isCancelled() || !self) co_return;
        self->insertHeard(i);
        // linePause follows every line, the last one included.
        co_await app->scheduler().sleep(linePause);
    }
    if (Tasks::isCancelled() || !self) co_return;
    self->setPlayingLine(std::nullopt);
    self->setIsPlayingExchange(false);
    // Only a run in phase 0 goes on, after firstListenWait, to the question.
    if (self->m_position.listenPhase == 0) {
        Scheduler& clock = self->m_app->scheduler();
        co_await clock.sleep(firstListenWait);
        if (Tasks::isCancelled() || !self) co_return;
        self->finishFirstListen();
    }
}

void LessonModel::finishFirstListen()
{
    if (!m_valid || m_position.listenPhase > 0) return;
    setListenPhase(1);
}

void LessonModel::playNextLine()
{
    if (!m_valid) return;
    // One past the playing line, else one past the highest heard, else 0; past the end it wraps:
    // heard 0 and 2 with nothing playing give 3, which in a three-line exchange becomes 0.
    qint64 next = 0;
    if (m_playingLine)
        next = *m_playingLine + 1;
    else if (!m_heardLines.isEmpty())
        next = *std::max_element(m_heardLines.begin(), m_heardLines.end()) + 1;
    stopPlayback();
    const qint64 count = m_lesson.listen.size();
    if (count == 0) return;
    if (!inside(next, count)) next = 0;
    m_playTask = startTask(m_app->scheduler(), singleLineIn(this, next, false, true));
}

void LessonModel::playLine(int line, bool slow)
{
    if (!m_valid) return;
    stopPlayback();
    if (!listenLine(line)) return;
    m_playTask = startTask(m_app->scheduler(), singleLineIn(this, line, slow, false));
}

Async<> LessonModel::singleLineIn(QPointer<LessonModel> self, qint64 index, bool slow, bool fromNext)
{
    if (!self) co_return;
    const auto line = self->listenLine(index);
    if (!line) co_return;
    self->setPlayingLine(index);
    QPointer<AppModel> app = self->m_app;
    co_await app->player().playLine(line->id, line->text, slow ? AudioSpeed::slow : AudioSpeed::natural, app->course(),
                                    false);
    if (Tasks::isCancelled() || !self) co_return;
    self->insertHeard(index);
    self->setPlayingLine(std::nullopt);
    // Only plays from the Lines button finish the first listen, once every line is heard.
    if (fromNext && self->m_position.listenPhase == 0 && self->m_heardLines.size() >= self->m_lesson.listen.size())
        self->finishFirstListen();
}

void LessonModel::answerQuestion(int option)
{
    // Only in phase 1, and only the first choice counts.
    if (!m_valid || m_position.listenPhase != 1 || m_questionAnswer) return;
    // Only a choice the question has.
    if (!inside(option, m_lesson.question.options.size())) return;
    assign(this, m_questionAnswer, std::optional<qint64>(option), &LessonModel::questionAnswerChanged);
    // Passed only when the choice equals the answer, so an answer outside the options never
    // passes.
    recordListenReviews(option == m_lesson.question.answer);
}

// A say-it phrase counts as heard in the exchange when its match key lies inside some line's key;
// each phrase is recorded once, and empty keys never are.
void LessonModel::recordListenReviews(bool passed)
{
    QStringList lineKeys;
    for (const Line& line : m_lesson.listen)
        lineKeys.append(matchKey(line.text));
    const Date now = m_app->now();
    QSet<QString> recorded;
    for (const QString& id : m_lesson.sayIt) {
        const auto phrase = m_app->course().phrase(id);
        if (!phrase || recorded.contains(phrase->id)) continue;
        const QString key = matchKey(phrase->text);
        if (key.isEmpty()) continue;
        const bool heard =
            std::any_of(lineKeys.begin(), lineKeys.end(), [&](const QString& k) { return k.contains(key); });
        if (!heard) continue;
        recorded.insert(phrase->id);
        LearnerProgress progress = m_app->progress();
        progress.recordUnderstand(phrase->id, passed, now, m_app->calendar());
        m_app->setProgress(std::move(progress));
    }
}

QString LessonModel::speakerLabel(int index) const
{
    const auto line = listenLine(index);
    if (!line) return {};
    // Before the question is answered and before phase 2, speakers go by the order they first
    // speak instead of their names; a seventh or later speaker reads "Another speaker".
    if (!m_questionAnswer && m_position.listenPhase < 2) {
        QStringList speakers;
        for (const Line& l : m_lesson.listen)
            if (!speakers.contains(l.speaker)) speakers.append(l.speaker);
        static const QStringList ordinals = {QStringLiteral("First"), QStringLiteral("Second"),
                                             QStringLiteral("Third"), QStringLiteral("Fourth"),
                                             QStringLiteral("Fifth"), QStringLiteral("Sixth")};
        const qint64 p = speakers.indexOf(line->speaker);
        return (p < ordinals.size() ? ordinals.at(p) : QStringLiteral("Another")) + QStringLiteral(" speaker");
    }
    const auto speaker = m_app->course().speaker(line->speaker);
    return speaker ? speaker->name : QString();
}

LessonModel::OptionState LessonModel::optionState(qint64 option) const
{
    if (!m_questionAnswer) return OptionState::open;
    // The right answer is tested first, so a right choice shows right, not wrongChoice.
    if (option == m_lesson.question.answer) return OptionState::right;
    if (option == *m_questionAnswer) return OptionState::wrongChoice;
    return OptionState::other;
}

QString LessonModel::optionStateName(int option) const
{
    switch (optionState(option)) {
    case OptionState::open:
        return QStringLiteral("open");
    case OptionState::right:
        return QStringLiteral("right");
    case OptionState::wrongChoice:
        return QStringLiteral("wrongChoice");
    case OptionState::other:
        return QStringLiteral("other");
    }
    return {};
}

QList<int> LessonModel::optionOrder() const
{
    QList<int> order;
    if (!m_valid) return order;
    for (qint64 option : questionOptions(m_lesson, m_app->course()))
        order.append(int(option));
    return order;
}

QList<qint64> LessonModel::questionOptions(const Lesson& lesson, const Course& course)
{
    return QuestionOrder::questionOptions(lesson, course);
}

QList<qint64> LessonModel::answerSlotSchedule(qint64 lessonCount, qint64 optionCount)
{
    return QuestionOrder::answerSlotSchedule(lessonCount, optionCount);
}

void LessonModel::breakRunsOfThree(QList<qint64>& schedule)
{
    QuestionOrder::breakRunsOfThree(schedule);
}

bool LessonModel::isInRunOfThree(qint64 index, const QList<qint64>& schedule)
{
    return QuestionOrder::isInRunOfThree(index, schedule);
}

// The Lesson menu.

bool LessonModel::canGoOn() const
{
    if (!m_valid || m_isFinished) return false;
    if (m_position.step == LessonStep::listen) {
        if (m_position.listenPhase >= 2) return true;
        if (m_position.listenPhase == 1) return m_questionAnswer.has_value();
        return false;
    }
    // In the head going on needs a mark; aloud it needs a verdict from the session.
    if (inHead()) return m_marked.has_value();
    const auto& phase = m_speaking->phase();
    if (phase.kind != SpeakingSession::PhaseKind::result || !phase.outcome) return false;
    return phase.outcome->isVerdict();
}

void LessonModel::playCurrentLine(bool slow)
{
    if (!m_valid) return;
    switch (m_position.step) {
    case LessonStep::listen:
        playExchange(slow);
        return;
    case LessonStep::sayIt:
        if (const auto phrase = currentPhrase()) play(phrase->id, phrase->text, slow, true);
        return;
    case LessonStep::makeItYours: {
        // The model answer plays only once it is shown.
        if (!m_showsModelAnswer && !m_revealed) return;
        const auto prompt = currentPrompt();
        if (!prompt) return;
        if (const auto phrase = m_app->course().phrase(prompt->answerPhraseID))
            play(phrase->id, phrase->text, slow, true);
        return;
    }
    case LessonStep::yourTurn: {
        const auto exchange = currentExchange();
        if (!exchange) return;
        // A chosen branch with a reply replays that reply; otherwise the partner's line plays.
        if (m_chosenBranch && inside(*m_chosenBranch, exchange->branches.size())) {
            if (const auto& reply = exchange->branches.at(*m_chosenBranch).reply) {
                play(reply->id, reply->text, slow, true);
                return;
            }
        }
        play(exchange->partner.id, exchange->partner.text, slow, true);
        return;
    }
    }
}

void LessonModel::next()
{
    if (!canGoOn()) return;
    // From the question, going on moves to phase 2 within listen, not to the next step.
    if (m_position.step == LessonStep::listen && m_position.listenPhase == 1) {
        cancelAdvance();
        stopPlayback();
        setListenPhase(2);
        return;
    }
    advance();
}

// Setters of observed fields.

void LessonModel::setWillAdvance(bool will)
{
    assign(this, m_willAdvance, will, &LessonModel::willAdvanceChanged);
}
void LessonModel::setPlayingLine(std::optional<qint64> line)
{
    assign(this, m_playingLine, line, &LessonModel::playingLineChanged);
}
void LessonModel::setIsPlayingExchange(bool playing)
{
    assign(this, m_isPlayingExchange, playing, &LessonModel::isPlayingExchangeChanged);
}
void LessonModel::insertHeard(qint64 line)
{
    m_heardLines.insert(line);
    // Emitted even when the line was already heard.
    emit heardLinesChanged();
}
void LessonModel::setShownAnswer(std::optional<QString> answer)
{
    assign(this, m_shownAnswer, std::move(answer), &LessonModel::shownAnswerChanged);
}
void LessonModel::setChosenBranch(std::optional<qint64> branch)
{
    assign(this, m_chosenBranch, branch, &LessonModel::chosenBranchChanged);
}
void LessonModel::setReplyPlaying(bool playing)
{
    assign(this, m_replyPlaying, playing, &LessonModel::replyPlayingChanged);
}
void LessonModel::setAutoCompare(bool on)
{
    assign(this, m_autoCompare, on, &LessonModel::autoCompareChanged);
}
void LessonModel::setPartnerHeard(bool heard)
{
    assign(this, m_partnerHeard, heard, &LessonModel::partnerHeardChanged);
}
void LessonModel::setPartnerRevealed(bool revealed)
{
    assign(this, m_partnerRevealed, revealed, &LessonModel::partnerRevealedChanged);
}
void LessonModel::setDemoLineInt(int line)
{
    // A negative line clears the demo line.
    assign(this, m_demoLine, line < 0 ? std::nullopt : std::optional<qint64>(line), &LessonModel::demoLineChanged);
}

QList<int> LessonModel::heardLinesList() const
{
    return toInts(m_heardLines);
}
QList<int> LessonModel::revealedLinesList() const
{
    return toInts(m_revealedLines);
}
void LessonModel::setRevealedLinesList(const QList<int>& lines)
{
    assign(this, m_revealedLines, fromInts(lines), &LessonModel::revealedLinesChanged);
}
QList<int> LessonModel::translatedLinesList() const
{
    return toInts(m_translatedLines);
}
void LessonModel::setTranslatedLinesList(const QList<int>& lines)
{
    assign(this, m_translatedLines, fromInts(lines), &LessonModel::translatedLinesChanged);
}
