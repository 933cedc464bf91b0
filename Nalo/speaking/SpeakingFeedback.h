#pragma once
#include "AppModel.h"
#include "MarkupWord.h"
#include "RomajiLine.h"
#include "SpeakingSession.h"
#include "SpeechOutcome.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the feedback block shows for an outcome: the verdict word, the heard line (its
// words and re-divided romaji), its spoken label, the hint, the numbers note, or the
// banner of an outcome that is no verdict. Follows a session's result, or an outcome
// set from C++. Everything is worked out again whenever an input changes.
class SpeakingFeedback : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("AppModel.h")
    Q_MOC_INCLUDE("SpeakingSession.h")
    QML_ELEMENT
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY inputsChanged)
    Q_PROPERTY(SpeakingSession* session READ session WRITE setSession NOTIFY inputsChanged)
    Q_PROPERTY(bool showRomaji READ showRomaji WRITE setShowRomaji NOTIFY inputsChanged)
    Q_PROPERTY(QColor quiet READ quiet WRITE setQuiet NOTIFY inputsChanged)

    // "understood", "close", "notQuite", "resting", "noSpeech", "offline",
    // "unavailable", or empty without an outcome.
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(bool isVerdict READ isVerdict NOTIFY changed)
    Q_PROPERTY(QString verdictWord READ verdictWord NOTIFY changed)
    Q_PROPERTY(QList<MarkupWord> heardWords READ heardWords NOTIFY changed)
    Q_PROPERTY(QVariant heardRomaji READ heardRomaji NOTIFY changed)
    Q_PROPERTY(bool heardJoinsParticles READ heardJoinsParticles NOTIFY changed)
    Q_PROPERTY(QString heardAccessibleLabel READ heardAccessibleLabel NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(bool numbersNote READ numbersNote NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    // The banner offers "Say it in my head" (no speech, unavailable).
    Q_PROPERTY(bool offersInHead READ offersInHead NOTIFY changed)

public:
    explicit SpeakingFeedback(QObject* parent = nullptr);

    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    SpeakingSession* session() const { return m_session; }
    void setSession(SpeakingSession* session);
    bool showRomaji() const { return m_showRomaji; }
    void setShowRomaji(bool show);
    QColor quiet() const { return m_quiet; }
    void setQuiet(const QColor& quiet);
    // Shows this outcome instead of the session's.
    void setOutcome(std::optional<SpeechOutcome> outcome);
    std::optional<SpeechOutcome> outcome() const;

    QString kind() const;
    bool isVerdict() const;
    QString verdictWord() const;
    QList<MarkupWord> heardWords() const { return m_heardWords; }
    QVariant heardRomaji() const;
    const std::optional<RomajiLine>& heardRomajiLine() const { return m_heardRomaji; }
    bool heardJoinsParticles() const { return m_joinsParticles; }
    QString heardAccessibleLabel() const { return m_heardLabel; }
    QString hint() const { return m_hint; }
    // The hint as plain text, before it is drawn.
    const std::optional<QString>& tip() const { return m_tip; }
    bool numbersNote() const { return m_numbersNote; }
    QString message() const;
    QString symbol() const;
    bool offersInHead() const;

    // The rows to show for an outcome of `kind` (see FeedbackLayout) and the space above
    // the heard block. Every input is an argument, so that a binding follows them all.
    Q_INVOKABLE static QStringList rows(const QString& kind, bool heardLabel, bool listens, bool listensOnCard,
                                        bool compareReady, bool hasTip, bool numbersNote);
    Q_INVOKABLE static qreal heardTopPadding(bool labelled);

signals:
    void inputsChanged();
    void changed();

private:
    void recompute();

    QPointer<AppModel> m_app;
    QPointer<SpeakingSession> m_session;
    QMetaObject::Connection m_sessionConnection;
    bool m_showRomaji = true;
    QColor m_quiet{0x6E, 0x6E, 0x73};
    std::optional<SpeechOutcome> m_override;

    QList<MarkupWord> m_heardWords;
    std::optional<RomajiLine> m_heardRomaji;
    bool m_joinsParticles = false;
    QString m_heardLabel;
    std::optional<QString> m_tip;
    QString m_hint;
    bool m_numbersNote = false;
};
