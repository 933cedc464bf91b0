/*
 * Runs one review pass over a fixed list of cards built at construction. A normal run takes the
 * due items, and a practice run takes up to five recently said met phrases, each shown both ways.
 * m_index walks the cards and may reach the count, which is the done state. enterCard gives each
 * card a fresh SpeakingSession and resets per-card state. Understand cards are graded by choose,
 * and say cards by speech outcomes, showMe or mark, each written into the app model's progress. A
 * right choice or a mark schedules advance after a beat, and stop cancels that without moving the
 * card.
 */
#include "ReviewSession.h"
#include "Player.h"
#include "TakeStore.h"

#include "AppModel.h"
#include "LearnerDay.h"
#include "PhraseIndex.h"
#include "SpeakingSession.h"
#include "Tasks.h"

#include <QLocale>

#include <algorithm>
#include <limits>

namespace {

// This sets the field and emits the given signal only when the value actually differs.
template <class Value, class Signal>
void assign(ReviewSession* session, Value& field, Value value, Signal signal)
{
    if (field == value) return;
    field = std::move(value);
    emit(session->*signal)();
}

}

ReviewSession::ReviewSession(AppModel& app, bool practice, std::uint64_t seed, QObject* parent)
    : QObject(parent),
      m_app(app),
      m_generator{seed}
{
    if (practice) {
        QStringList met;
        for (const Phrase& phrase : app.metPhrases())
            met.append(phrase.id);
        m_cards = practiceCards(app.course(), met, app.progress(), m_generator);
    } else {
        m_cards = normalCards(app.course(), app.progress(), app.now(), app.calendar(), m_generator);
    }
    // This placeholder exists only so that enterCard, which cancels and replaces m_speaking,
    // always has one to act on.
    m_speaking = new SpeakingSession(app, {}, false, this);
    enterCard();
}

ReviewSession::~ReviewSession()
{
    if (m_advanceTask) m_advanceTask->cancel();
}

// Building the cards.

QList<ReviewSession::Card> ReviewSession::normalCards(const Course& course, const LearnerProgress& progress, Date now,
                                                      const Calendar& calendar, SplitMix64& generator)
{
    // The distractor pool is worked out once per run and shared by every understand card.
    const QList<Phrase> pool = distractorPool(course, progress);
    QList<Card> cards;
    for (const auto& item : ReviewDue::items(course, progress.deck, now, calendar, ReviewDue::limit)) {
        if (item.direction == ReviewItemID::PhraseDirection::understand)
            cards.append(understandCard(item.phraseID, course, pool, generator));
        else
            cards.append(Card{Card::Kind::say, item.phraseID, {}, 0});
    }
    return cards;
}

QList<ReviewSession::Card> ReviewSession::practiceCards(const Course& course, const QStringList& metPhraseIDs,
                                                        const LearnerProgress& progress, SplitMix64& generator)
{
    const QList<Phrase> pool = distractorPool(course, progress);
    // Up to five phrases each give an understand card followed by a say card, so a practice run
    // holds at most ten cards.
    const QStringList newest = newestSaidFirst(metPhraseIDs, progress.deck).mid(0, 5);
    QList<Card> cards;
    for (const QString& id : newest) {
        cards.append(understandCard(id, course, pool, generator));
        cards.append(Card{Card::Kind::say, id, {}, 0});
    }
    return cards;
}

QStringList ReviewSession::newestSaidFirst(QStringList phraseIDs, const ReviewDeck& deck)
{
    QHash<QString, double> said;
    for (const QString& id : phraseIDs) {
        const auto card = deck.cards.constFind(ReviewItemID::say(id));
        // Phrases never said get minus infinity, so they sort after every phrase with a say card.
        said.insert(id, card == deck.cards.cend() ? -std::numeric_limits<double>::infinity()
                                                  : card->lastReview.secondsSinceReferenceDate);
    }
    // The sort is stable, so phrases with equal times keep their given order. For example, a said
    // at 200, b never said and c said at 500 give c, a, b.
    std::stable_sort(phraseIDs.begin(), phraseIDs.end(),
                     [&](const QString& a, const QString& b) { return said.value(a) > said.value(b); });
    return phraseIDs;
}

// Texts.

std::optional<Date> ReviewSession::nextDue(const Course& course, const ReviewDeck& deck)
{
    // Only the cards a run would take: an orphan card whose phrase left the course would
    // promise a review that never comes.
    const PhraseIndex index(course);
    std::optional<Date> earliest;
    for (auto it = deck.cards.cbegin(); it != deck.cards.cend(); ++it) {
        const auto phrase = ReviewItemID::parsePhrase(it.key());
        if (!phrase || !index.contains(phrase->phraseID)) continue;
        if (!earliest || it->due < *earliest) earliest = it->due;
    }
    return earliest;
}

std::optional<Date> ReviewSession::nextDue(const AppModel& app)
{
    return nextDue(app.course(), app.progress().deck);
}

QString ReviewSession::nextReviewText(std::optional<Date> next, Date now, const Calendar& calendar)
{
    if (!next) return QStringLiteral("Nothing due. Your first review comes after your first lesson.");
    const qint64 days = LearnerDay::days(now, *next, calendar);
    QString when;
    // Anything under one day, including a due date already past, reads "later today". Two to six
    // days give the weekday name, and seven or more give the day and month.
    if (days < 1) {
        when = QStringLiteral("later today");
    } else if (days == 1) {
        when = QStringLiteral("tomorrow");
    } else {
        // British English whatever the desktop's language: "on Friday", "on 3 March".
        const QLocale british(QLocale::English, QLocale::UnitedKingdom);
        const QDateTime local = next->toDateTime(calendar.timeZone);
        when = QStringLiteral("on ")
               + british.toString(local, days <= 6 ? QStringLiteral("dddd") : QStringLiteral("d MMMM"));
    }
    return QStringLiteral("Nothing due. Your next review is ") + when + QLatin1Char('.');
}

qint64 ReviewSession::rating(const HeardResult& result)
{
    switch (result.kind) {
    case HeardResult::Kind::understood:
        return 0;
    case HeardResult::Kind::close:
        return 1;
    case HeardResult::Kind::notUnderstood:
        return 2;
    }
    // This is only reached for a kind outside the switch, which is graded like notUnderstood.
    return 2;
}

// The current card.

std::optional<ReviewSession::Card> ReviewSession::current() const
{
    // The index equals the count on the done screen, which gives no card.
    if (m_index < 0 || m_index >= m_cards.size()) return std::nullopt;
    return m_cards.at(m_index);
}

std::optional<Phrase> ReviewSession::currentPhrase() const
{
    const auto card = current();
    if (!card) return std::nullopt;
    return m_app.course().phrase(card->phraseID);
}

QString ReviewSession::kindName() const
{
    const auto card = current();
    if (!card) return {};
    return card->kind == Card::Kind::understand ? QStringLiteral("understand") : QStringLiteral("say");
}

QString ReviewSession::phraseID() const
{
    const auto card = current();
    return card ? card->phraseID : QString();
}

QStringList ReviewSession::options() const
{
    const auto card = current();
    return card ? card->options : QStringList();
}

qint64 ReviewSession::answer() const
{
    const auto card = current();
    return card ? card->answer : 0;
}

// The flow.

void ReviewSession::enterCard()
{
    setSwitchedToHead(false);
    setChosen(std::nullopt);
    setRevealed(false);
    setMarked(std::nullopt);
    // The say grade flag is reset per card, so showMe on the new card grades it if nothing else
    // has.
    m_sayGraded = false;
    m_speaking->cancel();

    const auto phrase = currentPhrase();
    // The new speaking session accepts the current phrase's accepted answers. Past the last card
    // there is no phrase, so it accepts none.
    auto* next = new SpeakingSession(m_app, phrase ? phrase->acceptedAnswers() : QStringList(), false, this);
    const QPointer<ReviewSession> self(this);
    const QPointer<SpeakingSession> owner(next);
    next->onOutcome = [self, owner](const SpeechOutcome& outcome) {
        // A card left behind has nothing more to grade.
        if (self && owner && self->m_speaking == owner) self->handleSayOutcome(outcome);
    };
    SpeakingSession* previous = m_speaking;
    m_speaking = next;
    // Views are told about the new session before the old one is queued for deletion.
    emit speakingChanged();
    previous->deleteLater();
}

bool ReviewSession::canTalk() const
{
    const auto card = current();
    if (!card || card->kind == Card::Kind::understand) return false;
    if (m_app.saysInHead() || m_switchedToHead || m_revealed) return false;
    const Player& player = m_app.player();
    // Audio that the learner did not start blocks talking until it ends.
    if (player.playingID() && !player.startedByLearner()) return false;
    if (m_speaking->extraBlock && m_speaking->extraBlock()) return false;
    const auto& phase = m_speaking->phase();
    switch (phase.kind) {
    case SpeakingSession::PhaseKind::idle:
    case SpeakingSession::PhaseKind::listening:
        return true;
    case SpeakingSession::PhaseKind::checking:
        return false;
    case SpeakingSession::PhaseKind::result:
        // A result allows another try, unless it was understood.
        return !phase.outcome || phase.outcome->kind != SpeechOutcome::Kind::understood;
    }
    return false;
}

bool ReviewSession::swallowsSpace() const
{
    const auto card = current();
    return card && card->kind == Card::Kind::say;
}

SpaceToTalk* ReviewSession::space()
{
    // The space handler is created once. Its callbacks look up the session's current m_speaking
    // each time, so it follows card changes, and its QPointer makes it inert after this session is
    // gone.
    if (m_space) return m_space;
    const QPointer<ReviewSession> self(this);
    m_space = new SpaceToTalk(
        m_app.scheduler(), [self]() -> SpeakingSession* { return self ? self->m_speaking : nullptr; },
        [self] { return self && self->canTalk(); }, [self] { return self && self->swallowsSpace(); }, this);
    return m_space;
}

void ReviewSession::choose(qint64 option)
{
    const auto card = current();
    // Only the first choice on a card counts.
    if (!card || card->kind != Card::Kind::understand || m_chosen) return;
    setChosen(option);
    const bool passed = option == card->answer;
    LearnerProgress progress = m_app.progress();
    progress.recordUnderstand(card->phraseID, passed, m_app.now(), m_app.calendar());
    m_app.setProgress(std::move(progress));
    // A wrong choice records a failure but does not advance on its own.
    if (passed) scheduleAdvance();
}

void ReviewSession::recordSay(const QString& phraseID, qint64 rating)
{
    LearnerProgress progress = m_app.progress();
    progress.recordSay(phraseID, rating, m_app.now(), m_app.calendar());
    // The flag is set before progress is stored, so showMe will not grade this card a second time.
    m_sayGraded = true;
    m_app.setProgress(std::move(progress));
}

void ReviewSession::handleSayOutcome(const SpeechOutcome& outcome)
{
    // Resting and offline outcomes switch the card to saying in the head, whatever the card is.
    if (outcome.kind == SpeechOutcome::Kind::resting || outcome.kind == SpeechOutcome::Kind::offline)
        setSwitchedToHead(true);
    const auto card = current();
    if (!card || card->kind != Card::Kind::say) return;
    // Only outcomes that carry a heard result are graded, rated 0, 1 or 2.
    if (const auto heard = outcome.heardResult()) recordSay(card->phraseID, rating(*heard));
}

void ReviewSession::showMe()
{
    const auto card = current();
    if (!card || card->kind != Card::Kind::say || m_revealed) return;
    const auto phrase = currentPhrase();
    if (!phrase) return;
    const bool graded = m_sayGraded;
    m_speaking->cancel();
    setRevealed(true);
    // Revealing before any grade counts as not understood, rating 2.
    if (!graded) recordSay(card->phraseID, rating(HeardResult::notUnderstood()));
    playPhrase(*phrase);
}

void ReviewSession::switchToHead()
{
    m_speaking->cancel();
    setSwitchedToHead(true);
}

void ReviewSession::revealInHead()
{
    const auto card = current();
    if (!card || card->kind != Card::Kind::say) return;
    const auto phrase = currentPhrase();
    if (!phrase) return;
    // Unlike showMe, revealing in the head grades nothing. The grade comes later from mark.
    setRevealed(true);
    playPhrase(*phrase);
}

void ReviewSession::mark(bool saidIt)
{
    const auto card = current();
    // Each say card takes one mark, which then moves the run on.
    if (!card || card->kind != Card::Kind::say || m_marked) return;
    setMarked(saidIt);
    LearnerProgress progress = m_app.progress();
    progress.recordSay(card->phraseID, saidIt, m_app.now(), m_app.calendar());
    m_app.setProgress(std::move(progress));
    scheduleAdvance();
}

void ReviewSession::playPhrase(const Phrase& phrase)
{
    startTask(m_app.scheduler(),
              m_app.player().playLine(phrase.id, phrase.text, AudioSpeed::natural, m_app.course(), false));
}

void ReviewSession::scheduleAdvance()
{
    setWillAdvance(true);
    // A pending advance is replaced, so only one is ever waiting.
    if (m_advanceTask) m_advanceTask->cancel();
    m_advanceTask = startTask(m_app.scheduler(), advanceAfterBeat(this, m_app.scheduler()));
}

Async<> ReviewSession::advanceAfterBeat(QPointer<ReviewSession> self, Scheduler& scheduler)
{
    // A zero beat skips the sleep.
    if (beat > Duration::zero()) co_await scheduler.sleep(beat);
    // A stop between scheduling and waking clears m_willAdvance, so the card stays put.
    if (Tasks::isCancelled() || !self || !self->m_willAdvance) co_return;
    self->m_advanceTask.reset();
    self->advance();
}

void ReviewSession::advance()
{
    if (m_advanceTask) {
        m_advanceTask->cancel();
        m_advanceTask.reset();
    }
    setWillAdvance(false);
    m_app.player().stop();
    // The index can reach the count, which is the done screen, but never passes it. With ten
    // cards, index 9 becomes 10, and a further advance does nothing.
    if (m_index < m_cards.size()) {
        setIndex(m_index + 1);
        enterCard();
    }
}

void ReviewSession::stop()
{
    // The card stays where it is; back on the screen the learner moves on by hand.
    if (m_advanceTask) {
        m_advanceTask->cancel();
        m_advanceTask.reset();
    }
    setWillAdvance(false);
    m_speaking->cancel();
    m_app.player().stop();
    // Takes held by the app model are cleared along with the stopped speaking session.
    m_app.takes().clear();
}

// Setters: observers hear only of real changes.

void ReviewSession::setIndex(qint64 index)
{
    assign(this, m_index, index, &ReviewSession::indexChanged);
}
void ReviewSession::setChosen(std::optional<qint64> chosen)
{
    assign(this, m_chosen, chosen, &ReviewSession::chosenChanged);
}
void ReviewSession::setRevealed(bool revealed)
{
    assign(this, m_revealed, revealed, &ReviewSession::revealedChanged);
}
void ReviewSession::setMarked(std::optional<bool> marked)
{
    assign(this, m_marked, marked, &ReviewSession::markedChanged);
}
void ReviewSession::setWillAdvance(bool willAdvance)
{
    assign(this, m_willAdvance, willAdvance, &ReviewSession::willAdvanceChanged);
}
void ReviewSession::setSwitchedToHead(bool switched)
{
    assign(this, m_switchedToHead, switched, &ReviewSession::switchedToHeadChanged);
}
