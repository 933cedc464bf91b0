#pragma once
#include "Calendar.h"
#include "Course.h"
#include "Date.h"
#include "HeardResult.h"
#include "LearnerProgress.h"
#include "ReviewDue.h"
#include "SpaceToTalk.h"
#include "SpeakingSession.h"
#include "SpeechOutcome.h"
#include "SplitMix64.h"
#include "Task.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

class AppModel;

// One Review run: a fixed list of understand and say cards built when the run starts
// (the due items, or in practice the five phrases said most recently), worked through
// one card at a time. Every answer is graded at once into the app model's progress,
// which saves it. Owned by the Review screen's host; the app model holds it weakly.
// Main thread only.
class ReviewSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Review screen")
    Q_PROPERTY(qint64 index READ index NOTIFY indexChanged)
    Q_PROPERTY(qint64 count READ count CONSTANT)
    // -1 until the learner chooses on the current understand card.
    Q_PROPERTY(qint64 chosen READ chosenIndex NOTIFY chosenChanged)
    Q_PROPERTY(SpeakingSession* speaking READ speaking NOTIFY speakingChanged)
    Q_PROPERTY(bool revealed READ revealed NOTIFY revealedChanged)
    // null until the learner marks a card said in the head; then true or false.
    Q_PROPERTY(QVariant marked READ markedValue NOTIFY markedChanged)
    Q_PROPERTY(bool willAdvance READ willAdvance NOTIFY willAdvanceChanged)
    Q_PROPERTY(bool switchedToHead READ switchedToHead NOTIFY switchedToHeadChanged)
    Q_PROPERTY(double beat READ beatSeconds CONSTANT)
    // Space and the talk button reach the current card's speaking session through it.
    Q_PROPERTY(SpaceToTalk* space READ space CONSTANT)
    // The current card, for the views: "understand", "say", or empty once through.
    Q_PROPERTY(QString kind READ kindName NOTIFY indexChanged)
    Q_PROPERTY(QString phraseID READ phraseID NOTIFY indexChanged)
    Q_PROPERTY(QStringList options READ options NOTIFY indexChanged)
    Q_PROPERTY(qint64 answer READ answer NOTIFY indexChanged)

public:
    struct Card {
        enum class Kind { understand, say };
        Kind kind = Kind::understand;
        QString phraseID;
        QStringList options;  // understand: the meanings in display order; say: empty
        qint64 answer = 0;    // understand: index of the right meaning; say: 0
        friend bool operator==(const Card&, const Card&) = default;
    };

    static constexpr Duration beat = std::chrono::milliseconds(1600);

    // Builds the run's cards from the app model's course, progress, clock and calendar;
    // the seed starts the run's generator. `app` must outlive the session.
    ReviewSession(AppModel& app, bool practice, std::uint64_t seed, QObject* parent = nullptr);
    ~ReviewSession() override;

    // Building the cards.
    static QList<Card> normalCards(const Course& course, const LearnerProgress& progress, Date now,
                                   const Calendar& calendar, SplitMix64& generator);
    static QList<Card> practiceCards(const Course& course, const QStringList& metPhraseIDs,
                                     const LearnerProgress& progress, SplitMix64& generator);
    // Stable: the phrase whose "say" card was reviewed last comes first; without a say
    // card a phrase counts as never said.
    static QStringList newestSaidFirst(QStringList phraseIDs, const ReviewDeck& deck);

    // Distractor meanings.
    static QList<Phrase> distractorPool(const Course& course, const LearnerProgress& progress);
    static Card understandCard(const QString& phraseID, const Course& course, const QList<Phrase>& pool,
                               SplitMix64& generator);
    static QStringList meaningWords(const QString& meaning);
    static bool tooAlike(const QString& a, const QString& b);
    static bool tooAlike(const QStringList& wordsA, const QStringList& wordsB, const QList<QSet<QString>>& groups);
    static bool containsRun(const QStringList& words, const QStringList& run);
    static const QList<QSet<QString>>& synonymGroups();

    // Texts of the Review screens.
    // The earliest due date among the cards a run would review; none without one.
    static std::optional<Date> nextDue(const Course& course, const ReviewDeck& deck);
    static std::optional<Date> nextDue(const AppModel& app);
    static QString nextReviewText(std::optional<Date> next, Date now, const Calendar& calendar);

    // The rating the progress takes for a spoken verdict: 0 good, 1 hard, 2 again.
    static qint64 rating(const HeardResult& result);

    const QList<Card>& cards() const { return m_cards; }
    std::optional<Card> current() const;
    qint64 index() const { return m_index; }
    qint64 count() const { return m_cards.size(); }
    const std::optional<qint64>& chosen() const { return m_chosen; }
    SpeakingSession* speaking() const { return m_speaking; }
    bool revealed() const { return m_revealed; }
    const std::optional<bool>& marked() const { return m_marked; }
    bool willAdvance() const { return m_willAdvance; }
    bool switchedToHead() const { return m_switchedToHead; }
    bool hasAdvanceTask() const { return m_advanceTask.has_value(); }
    AppModel& app() const { return m_app; }

    // Whether a press of Space (or the talk button) may start a take now.
    Q_INVOKABLE bool canTalk() const;
    // Whether Space is taken by the card even when a press is refused: on a say card.
    bool swallowsSpace() const;

    Q_INVOKABLE void choose(qint64 option);
    Q_INVOKABLE void switchToHead();
    Q_INVOKABLE void showMe();
    Q_INVOKABLE void revealInHead();
    Q_INVOKABLE void mark(bool saidIt);
    Q_INVOKABLE void advance();
    // The Review screen went away: nothing more happens by itself; the card stays.
    Q_INVOKABLE void stop();
    void handleSayOutcome(const SpeechOutcome& outcome);

    // Made on first use; its questions go to the session weakly.
    SpaceToTalk* space();
    // The talk button: the same road as Space. True when the press or release is taken.
    Q_INVOKABLE bool pressSpace() { return space()->press(); }
    Q_INVOKABLE bool releaseSpace() { return space()->keyUp(); }

    qint64 chosenIndex() const { return m_chosen.value_or(-1); }
    QVariant markedValue() const { return m_marked ? QVariant(*m_marked) : QVariant(); }
    static double beatSeconds() { return 1.6; }
    QString kindName() const;
    QString phraseID() const;
    QStringList options() const;
    qint64 answer() const;

signals:
    void indexChanged();
    void chosenChanged();
    void speakingChanged();
    void revealedChanged();
    void markedChanged();
    void willAdvanceChanged();
    void switchedToHeadChanged();

private:
    void enterCard();
    void scheduleAdvance();
    static Async<> advanceAfterBeat(QPointer<ReviewSession> self, Scheduler& scheduler);
    void playPhrase(const Phrase& phrase);
    std::optional<Phrase> currentPhrase() const;
    bool spokenGraded() const;
    void recordSay(const QString& phraseID, qint64 rating);

    void setIndex(qint64 index);
    void setChosen(std::optional<qint64> chosen);
    void setRevealed(bool revealed);
    void setMarked(std::optional<bool> marked);
    void setWillAdvance(bool willAdvance);
    void setSwitchedToHead(bool switched);

    AppModel& m_app;
    QList<Card> m_cards;
    SplitMix64 m_generator;
    qint64 m_index = 0;
    std::optional<qint64> m_chosen;
    SpeakingSession* m_speaking = nullptr;
    bool m_revealed = false;
    std::optional<bool> m_marked;
    bool m_willAdvance = false;
    bool m_switchedToHead = false;
    // A spoken review of the current card is in the progress: "Show me" then gives up
    // without grading it again, whatever the speaking phase shows now.
    bool m_sayGraded = false;
    SpaceToTalk* m_space = nullptr;
    std::optional<Task<>> m_advanceTask;
};
