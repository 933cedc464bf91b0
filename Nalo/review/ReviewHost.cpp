/*
 * Backs the Review section's QML views. It caches the due list, next-review text, kept count and
 * met phrases in refresh, which runs when the app model's progress or first words change and
 * whenever the section appears. It owns at most one ReviewSession and publishes it to the app
 * model's activeReview. A run that outlives this host is parented to the app model, and the next
 * host picks it up from there in setApp. Card playback and the delayed autoplay are
 * fire-and-forget scheduler tasks, and only the autoplay task is kept so that it can be cancelled.
 */
#include "ReviewHost.h"
#include "Player.h"

#include "AppModel.h"
#include "CourseLines.h"
#include "LessonModel.h"
#include "Tasks.h"

#include <QMetaEnum>
#include <QRandomGenerator>
#include <QSet>
#include <QUrl>

ReviewHost::ReviewHost(QObject* parent) : QObject(parent) {}

ReviewHost::~ReviewHost()
{
    stopAutoplay();
    if (!m_session) return;
    m_session->stop();
    // The session stays alive here, so its signals must stop reaching a host that is being
    // destroyed.
    disconnect(m_session, nullptr, this, nullptr);
    // The section's screen goes when the learner switches sections; the run waits under
    // the app model for the next screen to take it up again.
    if (m_app) m_session->setParent(m_app);
}

void ReviewHost::setApp(AppModel* app)
{
    if (m_app == app) return;
    // Both the app model and its player were connected, so both are disconnected before switching.
    if (m_app) {
        disconnect(m_app, nullptr, this, nullptr);
        disconnect(&m_app->player(), nullptr, this, nullptr);
    }
    m_app = app;
    if (m_app) {
        connect(m_app, &AppModel::progressChanged, this, &ReviewHost::refresh);
        connect(m_app, &AppModel::firstWordsChanged, this, &ReviewHost::refresh);
        connect(&m_app->player(), &Player::playingIDChanged, this, &ReviewHost::playingIDChanged);
        // Each of these app model changes can alter whether spoken answers are said in the head,
        // so each one re-announces saysInHead.
        for (const auto signal :
             {&AppModel::settingsChanged, &AppModel::cantTalkForNowChanged, &AppModel::micStatusChanged,
              &AppModel::restingUntilChanged, &AppModel::checksDownChanged, &AppModel::noMicrophoneChanged,
              &AppModel::consentChanged})
            connect(m_app, signal, this, &ReviewHost::saysInHeadChanged);
    }
    emit appChanged();
    refresh();
    // A run left waiting by an earlier host is adopted, but only when this host has none of its
    // own. It is reparented before setSession so that it no longer hangs under the app model.
    if (m_app && !m_session)
        if (auto* waiting = qobject_cast<ReviewSession*>(m_app->activeReview.data())) {
            waiting->setParent(this);
            setSession(waiting);
        }
}

void ReviewHost::refresh()
{
    if (!m_app) return;
    m_due = m_app->due();
    // The earliest due date comes from cards whose phrase is still in the course, and is turned
    // into a sentence against the app's current date and calendar.
    m_nextReviewLine = ReviewSession::nextReviewText(ReviewSession::nextDue(*m_app), m_app->now(), m_app->calendar());
    m_kept = keptCount(m_app->progress().deck);
    m_met = m_app->metPhrases();
    m_practiceOffered = !m_met.isEmpty();
    emit contentChanged();
}

QString ReviewHost::screen() const
{
    // The screen is "cards" while the index points at a card and "done" once the index has reached
    // the count. A session with zero cards shows "start", the same as no session.
    if (m_session && m_session->index() < m_session->count()) return QStringLiteral("cards");
    if (m_session && m_session->count() > 0) return QStringLiteral("done");
    return QStringLiteral("start");
}

void ReviewHost::setSession(ReviewSession* session)
{
    if (m_session == session) return;
    // The old run is stopped and disconnected before it is deleted later, so it can neither keep
    // playing nor signal this host in the meantime.
    if (m_session) {
        m_session->stop();
        disconnect(m_session, nullptr, this, nullptr);
        m_session->deleteLater();
    }
    m_session = session;
    if (m_session) {
        connect(m_session, &ReviewSession::indexChanged, this, [this] {
            emit cardChanged();
            emit screenChanged();
        });
        connect(m_session, &ReviewSession::chosenChanged, this, &ReviewHost::cardChanged);
    }
    // The app model gets a plain pointer taken from the QPointer, and it is null after closeDone.
    if (m_app) m_app->activeReview = m_session.data();
    emit sessionChanged();
    emit cardChanged();
    emit screenChanged();
}

void ReviewHost::startSession(bool practice)
{
    if (!m_app) return;
    // Each run gets a fresh 64-bit seed from the system generator, and the session's card building
    // draws from it.
    const std::uint64_t seed = QRandomGenerator::system()->generate64();
    setSession(new ReviewSession(*m_app, practice, seed, this));
}

void ReviewHost::closeDone()
{
    setSession(nullptr);
}

void ReviewHost::appeared()
{
    refresh();
    if (!m_app) return;
    const LaunchOptions& options = m_app->options();
    // The run starts on its own in two cases: a launch scenario that targets the review screen
    // with a demo named "review-…", or the walk option when phrases are due.
    const bool scenario = options.screen == QStringLiteral("review") && options.demo
                          && options.demo->startsWith(QStringLiteral("review-"));
    if (scenario || (options.walk && hasDue())) startSession(false);
}

void ReviewHost::disappeared()
{
    // The session is stopped but kept, so coming back shows the same card.
    stopAutoplay();
    if (m_session) m_session->stop();
}

// Texts.

QString ReviewHost::doneCountText(qint64 count)
{
    // Only a count of exactly one takes the singular, so 0 reads "0 phrases, heard or said.".
    if (count == 1) return QStringLiteral("1 phrase, heard or said.");
    return QString::number(count) + QStringLiteral(" phrases, heard or said.");
}

QString ReviewHost::keptText(qint64 count)
{
    if (count <= 0) return {};
    if (count == 1) return QStringLiteral("1 phrase is kept for Review.");
    return QString::number(count) + QStringLiteral(" phrases are kept for Review.");
}

qint64 ReviewHost::keptCount(const ReviewDeck& deck)
{
    // The set counts phrase IDs, not cards: an understand card and a say card for the same phrase
    // count once. Keys that do not parse as phrase items are skipped.
    QSet<QString> phrases;
    for (auto it = deck.cards.cbegin(); it != deck.cards.cend(); ++it)
        if (const auto phrase = ReviewItemID::parsePhrase(it.key())) phrases.insert(phrase->phraseID);
    return phrases.size();
}

QString ReviewHost::keptLine() const
{
    return keptText(m_kept);
}

QString ReviewHost::doneCountLine() const
{
    return doneCountText(m_session ? m_session->count() : 0);
}

QString ReviewHost::doneLine() const
{
    // Phrases still due after the run's twenty: say so rather than promise a later review.
    if (hasDue()) return m_due.countLine() + QLatin1Char('.');
    return m_nextReviewLine;
}

namespace {

QVariantMap phraseRow(const Course& course, const Phrase& phrase)
{
    return {{QStringLiteral("id"), phrase.id},
            {QStringLiteral("text"), phrase.text},
            {QStringLiteral("translation"), phrase.translation},
            {QStringLiteral("japanese"), CourseLines::japaneseLine(course, phrase.text)}};
}

}

QVariantList ReviewHost::duePhrases() const
{
    QVariantList rows;
    if (!m_app) return rows;
    for (const Phrase& phrase : m_due.shown())
        rows.append(phraseRow(m_app->course(), phrase));
    return rows;
}

QVariantList ReviewHost::firstWords() const
{
    QVariantList rows;
    if (!m_app) return rows;
    for (const FirstWord& word : m_app->firstWords()) {
        const auto phrase = m_app->course().phrase(word.phraseID);
        // A first word whose phrase is no longer in the course still gets a row, carrying its ID
        // and empty texts.
        QVariantMap row = phraseRow(m_app->course(), phrase.value_or(Phrase{word.phraseID, {}, {}, std::nullopt, {}}));
        // The clip ID matches the one that playFirstWord plays under, so a view can compare it
        // with playingID.
        row.insert(QStringLiteral("clipID"), QString(QStringLiteral("first-") + word.phraseID));
        rows.append(row);
    }
    return rows;
}

QVariantList ReviewHost::collection() const
{
    QVariantList rows;
    if (!m_app) return rows;
    QSet<QString> kept;
    for (const FirstWord& word : m_app->firstWords())
        kept.insert(word.phraseID);
    for (const Phrase& phrase : m_met)
        if (!kept.contains(phrase.id)) rows.append(phraseRow(m_app->course(), phrase));
    return rows;
}

QString ReviewHost::playingID() const
{
    return m_app ? m_app->player().playingIDText() : QString();
}

// The current card.

QVariantMap ReviewHost::phrase() const
{
    // Without an app or a current card this falls back to an empty course and an empty Phrase, so
    // the map keeps its keys with empty values.
    const Course course = m_app ? m_app->course() : Course{};
    const auto card = m_session ? m_session->current() : std::nullopt;
    const auto phrase = card ? course.phrase(card->phraseID) : std::nullopt;
    return phraseRow(course, phrase.value_or(Phrase{}));
}

bool ReviewHost::hasPhrase() const
{
    const auto card = m_session ? m_session->current() : std::nullopt;
    return m_app && card && m_app->course().phrase(card->phraseID);
}

QString ReviewHost::progressLine() const
{
    if (!m_session) return {};
    // Counting is one-based: index 0 of 10 cards reads "1 of 10".
    return QString::number(m_session->index() + 1) + QStringLiteral(" of ") + QString::number(m_session->count());
}

double ReviewHost::progressFraction() const
{
    if (!m_session) return 0;
    // A zero count is raised to 1 so that an empty run gives 0 instead of dividing by zero. For
    // example, index 3 of 10 gives 0.3.
    return double(m_session->index()) / double(std::max<qint64>(m_session->count(), 1));
}

QStringList ReviewHost::optionStates() const
{
    QStringList states;
    if (!m_session) return states;
    const auto card = m_session->current();
    if (!card) return states;
    // The lesson's own option states, so the shared answer chip draws both alike.
    using State = LessonModel::OptionState;
    const auto& chosen = m_session->chosen();
    const QMetaEnum names = QMetaEnum::fromType<State>();
    for (qint64 i = 0; i < card->options.size(); ++i) {
        // Before any choice every option is open. After a choice the answer is right, the chosen
        // option is wrongChoice if it differs, and the rest are other. For example, answer 2,
        // chosen 0 and four options give wrongChoice, other, right, other.
        const State state = !chosen             ? State::open
                            : i == card->answer ? State::right
                            : i == *chosen      ? State::wrongChoice
                                                : State::other;
        // The state goes out by its enum key name, which QMetaEnum resolves through the type's
        // meta-object.
        states.append(QString::fromLatin1(names.valueToKey(int(state))));
    }
    return states;
}

// Playback: tasks nobody keeps; the player cuts one off when the next starts.

void ReviewHost::play(bool slow, bool byLearner)
{
    if (!m_app || !m_session) return;
    const auto card = m_session->current();
    const auto phrase = card ? m_app->course().phrase(card->phraseID) : std::nullopt;
    if (!phrase) return;
    startTask(m_app->scheduler(),
              m_app->player().playLine(phrase->id, phrase->text, slow ? AudioSpeed::slow : AudioSpeed::natural,
                                       m_app->course(), byLearner));
}

void ReviewHost::playFirstWord(const QString& phraseID)
{
    if (!m_app) return;
    const QString clip = QStringLiteral("first-") + phraseID;
    // Pressing a first word that is already playing stops it instead of restarting it.
    if (m_app->player().playingID() == clip) {
        m_app->player().stop();
        return;
    }
    // Only the first first word with this ID plays, from its local file.
    for (const FirstWord& word : m_app->firstWords()) {
        if (word.phraseID != phraseID) continue;
        startTask(m_app->scheduler(), m_app->player().playFile(QUrl::fromLocalFile(word.url), clip, false, 1.0f));
        return;
    }
}

void ReviewHost::removeFirstWord(const QString& phraseID)
{
    if (!m_app) return;
    // Walking a copy means removals through the app model cannot change the list being iterated.
    // Every matching entry is removed.
    const QList<FirstWord> words = m_app->firstWords();
    for (const FirstWord& word : words)
        if (word.phraseID == phraseID) m_app->removeFirstWord(word);
}

void ReviewHost::playCollection(const QString& phraseID)
{
    if (!m_app) return;
    const auto phrase = m_app->course().phrase(phraseID);
    if (!phrase) return;
    startTask(m_app->scheduler(),
              m_app->player().playLine(phrase->id, phrase->text, AudioSpeed::natural, m_app->course(), true));
}

bool ReviewHost::saysInHead() const
{
    return m_app && m_app->saysInHead();
}

void ReviewHost::startAutoplay(qint64 index)
{
    // Only one autoplay is pending at a time, and starting a new one drops the previous one.
    stopAutoplay();
    if (!m_app) return;
    m_autoplayIndex = index;
    m_autoplay = startTask(m_app->scheduler(), autoplayAfterPause(this, m_app->scheduler(), index));
}

void ReviewHost::cancelAutoplay(qint64 index)
{
    // A late cancel for a card that has already been replaced leaves the newer card's autoplay
    // alone.
    if (index == m_autoplayIndex) stopAutoplay();
}

void ReviewHost::stopAutoplay()
{
    if (m_autoplay) m_autoplay->cancel();
    m_autoplay.reset();
    m_autoplayIndex = -1;
}

Async<> ReviewHost::autoplayAfterPause(QPointer<ReviewHost> self, Scheduler& scheduler, qint64 index)
{
    co_await scheduler.sleep(autoplayPause);
    // self is a QPointer because the host can be destroyed during the pause.
    if (Tasks::isCancelled() || !self) co_return;
    // The finished task is cleared before playing, so a later stopAutoplay has nothing stale to
    // cancel.
    self->m_autoplay.reset();
    self->m_autoplayIndex = -1;
    // The phrase plays only if the session is still on the card that asked for it. It plays as not
    // started by the learner.
    if (self->m_session && self->m_session->index() == index) self->play(false, false);
}
