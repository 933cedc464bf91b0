#pragma once
#include "AppModel.h"
#include "ReviewDue.h"
#include "ReviewSession.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the Review section shows, for its views: the running session (none, its cards,
// or its done screen), the due list and the start screen's texts, the kept first words
// and the phrase collection. It owns the session and gives the app model a weak
// reference to it. The due list is worked out once per change of the progress or the
// first words, and again each time the section comes on screen.
class ReviewHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(ReviewSession* session READ session NOTIFY sessionChanged)
    // "start", "cards" or "done".
    Q_PROPERTY(QString screen READ screen NOTIFY screenChanged)

    // The start screen.
    Q_PROPERTY(bool hasDue READ hasDue NOTIFY contentChanged)
    Q_PROPERTY(QString countLine READ countLine NOTIFY contentChanged)
    Q_PROPERTY(QString moreLine READ moreLine NOTIFY contentChanged)           // empty: none
    Q_PROPERTY(QVariantList duePhrases READ duePhrases NOTIFY contentChanged)  // the first five
    Q_PROPERTY(QString nextReviewLine READ nextReviewLine NOTIFY contentChanged)
    Q_PROPERTY(QString keptLine READ keptLine NOTIFY contentChanged)  // empty: none
    Q_PROPERTY(bool practiceOffered READ practiceOffered NOTIFY contentChanged)
    Q_PROPERTY(QVariantList firstWords READ firstWords NOTIFY contentChanged)
    Q_PROPERTY(QVariantList collection READ collection NOTIFY contentChanged)
    Q_PROPERTY(QString playingID READ playingID NOTIFY playingIDChanged)

    // The done screen.
    Q_PROPERTY(QString doneCountLine READ doneCountLine NOTIFY screenChanged)
    Q_PROPERTY(QString doneLine READ doneLine NOTIFY contentChanged)

    // The current card.
    // The current card's phrase; its fields empty without a card or a phrase in the course.
    Q_PROPERTY(QVariantMap phrase READ phrase NOTIFY cardChanged)
    Q_PROPERTY(bool hasPhrase READ hasPhrase NOTIFY cardChanged)
    Q_PROPERTY(QString progressLine READ progressLine NOTIFY cardChanged)
    Q_PROPERTY(double progressFraction READ progressFraction NOTIFY cardChanged)
    // Each option's LessonModel::OptionState, by name, on an understand card.
    Q_PROPERTY(QStringList optionStates READ optionStates NOTIFY cardChanged)
    // Spoken answers are said in the head instead (no microphone, checks resting, …).
    Q_PROPERTY(bool saysInHead READ saysInHead NOTIFY saysInHeadChanged)

public:
    explicit ReviewHost(QObject* parent = nullptr);
    ~ReviewHost() override;

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    ReviewSession* session() const { return m_session; }
    QString screen() const;

    bool hasDue() const { return !m_due.phrases.isEmpty(); }
    QString countLine() const { return m_due.countLine(); }
    QString moreLine() const { return m_due.moreLine().value_or(QString()); }
    QVariantList duePhrases() const;
    QString nextReviewLine() const { return m_nextReviewLine; }
    QString keptLine() const;
    bool practiceOffered() const { return m_practiceOffered; }
    QVariantList firstWords() const;
    QVariantList collection() const;
    QString playingID() const;
    QString doneCountLine() const;
    QString doneLine() const;
    QVariantMap phrase() const;
    bool hasPhrase() const;
    QString progressLine() const;
    double progressFraction() const;
    QStringList optionStates() const;
    bool saysInHead() const;

    // "1 phrase, heard or said." / "10 phrases, heard or said."
    static QString doneCountText(qint64 count);
    // "1 phrase is kept for Review." / "3 phrases are kept for Review."; none for 0.
    static QString keptText(qint64 count);
    // The phrases with a phrase card in the deck, each once, whether the course has them or not.
    static qint64 keptCount(const ReviewDeck& deck);
    const ReviewDue& due() const { return m_due; }

    Q_INVOKABLE void startSession(bool practice);
    Q_INVOKABLE void closeDone();
    // The section came on screen / went away.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();
    // The current card's phrase: heard on an understand card (not by the learner's own
    // hand when it plays by itself), listened to again on a say card.
    Q_INVOKABLE void play(bool slow, bool byLearner);
    Q_INVOKABLE void playFirstWord(const QString& phraseID);
    Q_INVOKABLE void removeFirstWord(const QString& phraseID);
    Q_INVOKABLE void playCollection(const QString& phraseID);
    // An understand card came on screen: its phrase plays after a short pause, unless the
    // card goes first (cancelAutoplay).
    // Keyed by the card's index: a card going away after the next one came cancels nothing
    // of the next one's.
    Q_INVOKABLE void startAutoplay(qint64 index);
    Q_INVOKABLE void cancelAutoplay(qint64 index);

    static constexpr Duration autoplayPause = std::chrono::milliseconds(450);

signals:
    void appChanged();
    void sessionChanged();
    void screenChanged();
    void contentChanged();
    void cardChanged();
    void playingIDChanged();
    void saysInHeadChanged();

private:
    void refresh();
    void setSession(ReviewSession* session);
    static Async<> autoplayAfterPause(QPointer<ReviewHost> self, Scheduler& scheduler, qint64 index);
    void stopAutoplay();

    QPointer<AppModel> m_app;
    QPointer<ReviewSession> m_session;
    ReviewDue m_due;
    QString m_nextReviewLine;
    qint64 m_kept = 0;
    bool m_practiceOffered = false;
    QList<Phrase> m_met;
    std::optional<Task<>> m_autoplay;
    qint64 m_autoplayIndex = -1;
};
