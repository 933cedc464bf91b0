#pragma once
#include "LessonModel.h"
#include "Line.h"
#include "Phrase.h"
#include "SpeakingSession.h"
#include "StepRules.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the say-it, make-it-yours and your-turn screens show of the current item, worked
// out from the running lesson: the heading, the phrase or prompt or exchange, the marks
// of a close answer, and each step's reveal with its scroller inputs. `revealTrigger`
// changes exactly when the step's reveal changes (undefined while there is none).
class StepItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("LessonModel.h")
    Q_PROPERTY(LessonModel* lesson READ lesson WRITE setLesson NOTIFY lessonChanged)
    // The cursor whose make-it-yours opening pause has passed (StepTasks.opened); -1: none.
    Q_PROPERTY(int opened READ opened WRITE setOpened NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(int cursor READ cursor NOTIFY changed)
    // "" without an outcome, else the outcome's kind.
    Q_PROPERTY(QString outcome READ outcomeKind NOTIFY changed)
    Q_PROPERTY(bool hasOutcome READ hasOutcome NOTIFY changed)
    // Say it: the phrase ({id, text, translation, japanese, words}), its marks, hidden.
    Q_PROPERTY(QVariantMap phrase READ phrase NOTIFY changed)
    Q_PROPERTY(QList<int> marks READ marks NOTIFY changed)
    Q_PROPERTY(bool hidden READ hidden NOTIFY changed)
    // Make it yours: the cue and the model answer phrase (empty while not shown).
    Q_PROPERTY(QString cue READ cue NOTIFY changed)
    Q_PROPERTY(QVariantMap modelAnswer READ modelAnswer NOTIFY changed)
    // Your turn: the partner's line and reply line ({id, speaker, text, translation,
    // name, role, initial, japanese}; empty for none), the reply's label, whether the
    // partner's text shows, and the answer shown without a model phrase.
    Q_PROPERTY(QVariantMap partner READ partner NOTIFY changed)
    Q_PROPERTY(bool partnerTextShown READ partnerTextShown NOTIFY changed)
    Q_PROPERTY(QVariantMap replyLine READ replyLine NOTIFY changed)
    Q_PROPERTY(QString replyLabel READ replyLabel NOTIFY changed)
    Q_PROPERTY(QVariantMap modelPhrase READ modelPhrase NOTIFY changed)
    Q_PROPERTY(QVariantMap shownAnswer READ shownAnswer NOTIFY changed)
    // The reveal scroller's inputs for the lesson's step.
    Q_PROPERTY(QVariant revealTrigger READ revealTrigger NOTIFY changed)
    Q_PROPERTY(QString revealTarget READ revealTarget NOTIFY changed)
    Q_PROPERTY(QString revealKeep READ revealKeep NOTIFY changed)
    Q_PROPERTY(bool restsAtTop READ restsAtTop NOTIFY changed)
    Q_PROPERTY(bool keepsTop READ keepsTop NOTIFY changed)
    Q_PROPERTY(QVariant wholeBut READ wholeBut NOTIFY changed)
public:
    explicit StepItem(QObject* parent = nullptr);

    LessonModel* lesson() const { return m_lesson; }
    void setLesson(LessonModel* lesson);
    int opened() const { return m_opened; }
    void setOpened(int opened);

    QString heading() const;
    int cursor() const;
    std::optional<SpeechOutcome> outcome() const;
    QString outcomeKind() const;
    bool hasOutcome() const { return outcome().has_value(); }
    QVariantMap phrase() const;
    QList<int> marks() const;
    bool hidden() const;
    QString cue() const;
    QVariantMap modelAnswer() const;
    QVariantMap partner() const;
    bool partnerTextShown() const;
    QVariantMap replyLine() const;
    QString replyLabel() const;
    QVariantMap modelPhrase() const;
    QVariantMap shownAnswer() const;
    QVariant revealTrigger() const;
    QString revealTarget() const { return m_inputs.target; }
    QString revealKeep() const { return m_inputs.keep; }
    bool restsAtTop() const { return m_inputs.restsAtTop; }
    bool keepsTop() const { return m_inputs.keepsTop; }
    QVariant wholeBut() const { return m_inputs.wholeBut ? QVariant(*m_inputs.wholeBut) : QVariant(); }

    // Say it and make it yours: the phrase or the model answer played by the learner.
    Q_INVOKABLE void playPhrase(bool slow);
    Q_INVOKABLE void playModelAnswer(bool slow);
    // Plays a line or phrase by id (the cards' play buttons), started by the learner.
    Q_INVOKABLE void playClip(const QString& id, const QString& text, bool slow);
    Q_INVOKABLE void revealPartner();

signals:
    void lessonChanged();
    void changed();

private:
    void refresh();
    void connectSession();
    std::optional<Line> replyLineValue() const;
    std::optional<Phrase> modelPhraseValue() const;
    QVariantMap none() const;
    QVariantMap lineMap(const Line& line) const;
    QVariantMap phraseMap(const Phrase& phrase) const;

    QPointer<LessonModel> m_lesson;
    QPointer<SpeakingSession> m_session;
    QMetaObject::Connection m_phaseConnection;
    int m_opened = -1;
    // The reveal last seen, per step; the trigger counts its changes.
    std::optional<StepRules::MakeItYoursReveal> m_makeItYours;
    std::optional<StepRules::YourTurnReveal> m_yourTurn;
    std::optional<SpeechOutcome> m_sayIt;
    bool m_sayItRevealed = false;  // said in the head, then revealed
    bool m_hasReveal = false;
    qint64 m_revealCount = 0;
    StepRules::ScrollerInputs m_inputs;
};
