#pragma once
#include "AppModel.h"
#include "Async.h"
#include "Course.h"
#include "Lesson.h"
#include "LessonMenuTarget.h"
#include "LessonPosition.h"
#include "LessonStep.h"
#include "Scheduler.h"
#include "SpaceToTalk.h"
#include "SpeakingSession.h"
#include "SpeechOutcome.h"
#include "Task.h"

#include <QList>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

// The running state of one lesson: the step, the current item of the step, what has
// been heard, said and revealed, and what happens when the learner goes on. One model
// per visit to a lesson, owned by the lesson screen; the step views, the Lesson menu,
// the self-check controls and the done screen read it and call it. Main thread only.
//
// The position is saved through the app model on every assignment to one of its fields
// until the lesson finishes. Timed work (listen playback, the partner's reply, the timed
// advance) runs as tasks on the app model's scheduler that hold the model weakly.
//
// Made in C++ with make(), or in QML with `app` and `lessonID` set: the lesson is looked
// up once the object is complete, and `valid` says whether the course has it.
class LessonModel : public LessonMenuTarget, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_MOC_INCLUDE("AppModel.h")
    Q_PROPERTY(AppModel* app READ app WRITE setApp NOTIFY loaded)
    Q_PROPERTY(QString lessonID READ lessonID WRITE setLessonID NOTIFY loaded)
    Q_PROPERTY(bool valid READ valid NOTIFY loaded)
    Q_PROPERTY(QString title READ title NOTIFY loaded)
    // "Unit 1, At the café"
    Q_PROPERTY(QString unitLine READ unitLine NOTIFY loaded)
    Q_PROPERTY(int unitIndex READ unitIndexInt NOTIFY loaded)
    // The raw name of the place pictured behind the lesson; empty for none.
    Q_PROPERTY(QString placeName READ placeName NOTIFY loaded)
    // Raw values of LessonStep.
    Q_PROPERTY(int step READ stepRaw NOTIFY positionChanged)
    Q_PROPERTY(int reached READ reachedRaw NOTIFY positionChanged)
    Q_PROPERTY(int listenPhase READ listenPhaseInt NOTIFY positionChanged)
    Q_PROPERTY(int currentIndex READ currentIndexInt NOTIFY positionChanged)
    Q_PROPERTY(int itemNumber READ itemNumberInt NOTIFY positionChanged)
    Q_PROPERTY(int itemCount READ itemCountInt NOTIFY positionChanged)
    // The step's progress from 0 to 1, for the step bars.
    Q_PROPERTY(double stepProgress READ stepProgress NOTIFY positionChanged)
    Q_PROPERTY(bool showsPhrases READ showsPhrases NOTIFY showsPhrasesChanged)
    // -1: not answered.
    Q_PROPERTY(int questionAnswer READ questionAnswerInt NOTIFY questionAnswerChanged)
    Q_PROPERTY(QList<int> heardLines READ heardLinesList NOTIFY heardLinesChanged)
    Q_PROPERTY(QList<int> revealedLines READ revealedLinesList WRITE setRevealedLinesList NOTIFY revealedLinesChanged)
    Q_PROPERTY(
        QList<int> translatedLines READ translatedLinesList WRITE setTranslatedLinesList NOTIFY translatedLinesChanged)
    // -1: none.
    Q_PROPERTY(int playingLine READ playingLineInt NOTIFY playingLineChanged)
    Q_PROPERTY(bool isPlayingExchange READ isPlayingExchange NOTIFY isPlayingExchangeChanged)
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY isFinishedChanged)
    Q_PROPERTY(bool willAdvance READ willAdvance NOTIFY willAdvanceChanged)
    Q_PROPERTY(SpeakingSession* speaking READ speakingObject NOTIFY speakingChanged)
    // Space and its queue to the current speaking session.
    Q_PROPERTY(SpaceToTalk* space READ space CONSTANT)
    // Changes whenever a new speaking item comes on screen or the item is requeued.
    Q_PROPERTY(QString spaceToken READ spaceToken NOTIFY positionChanged)
    Q_PROPERTY(bool showsModelAnswer READ showsModelAnswer NOTIFY showsModelAnswerChanged)
    // -1: none.
    Q_PROPERTY(int demoLine READ demoLineInt WRITE setDemoLineInt NOTIFY demoLineChanged)
    Q_PROPERTY(bool partnerHeard READ partnerHeard WRITE setPartnerHeard NOTIFY partnerHeardChanged)
    Q_PROPERTY(bool partnerRevealed READ partnerRevealed WRITE setPartnerRevealed NOTIFY partnerRevealedChanged)
    // -1: none.
    Q_PROPERTY(int chosenBranch READ chosenBranchInt NOTIFY chosenBranchChanged)
    // Empty with hasShownAnswer false: none.
    Q_PROPERTY(QString shownAnswer READ shownAnswerText NOTIFY shownAnswerChanged)
    Q_PROPERTY(bool hasShownAnswer READ hasShownAnswer NOTIFY shownAnswerChanged)
    Q_PROPERTY(bool replyPlaying READ replyPlaying NOTIFY replyPlayingChanged)
    Q_PROPERTY(bool switchedToHead READ switchedToHead NOTIFY switchedToHeadChanged)
    Q_PROPERTY(bool revealed READ revealed NOTIFY revealedChanged)
    // null until marked, then true (said it) or false.
    Q_PROPERTY(QVariant marked READ markedVariant NOTIFY markedChanged)
    Q_PROPERTY(QStringList saidWell READ saidWell NOTIFY saidWellChanged)
    Q_PROPERTY(QString nextLessonID READ nextLessonIDText NOTIFY nextLessonIDChanged)
    Q_PROPERTY(QString openedUnitTitle READ openedUnitTitleText NOTIFY openedUnitTitleChanged)
    // The say-it feedback plays the course voice beside the take once; the view turns it
    // off once that has played.
    Q_PROPERTY(bool autoCompare READ autoCompare WRITE setAutoCompare NOTIFY autoCompareChanged)
    Q_PROPERTY(bool inHead READ inHead NOTIFY inHeadChanged)
    Q_PROPERTY(bool canTalk READ canTalk NOTIFY canTalkChanged)
    Q_PROPERTY(double beat READ beatSeconds CONSTANT)
    Q_PROPERTY(double readingBeat READ readingBeatSeconds CONSTANT)

public:
    enum class OptionState { open, right, wrongChoice, other };
    Q_ENUM(OptionState)

    static constexpr std::chrono::milliseconds beat{1600};
    static constexpr std::chrono::milliseconds readingBeat{3200};
    static constexpr std::chrono::milliseconds replyPause{700};
    static constexpr std::chrono::milliseconds linePause{350};
    static constexpr std::chrono::milliseconds firstListenWait{600};

    explicit LessonModel(QObject* parent = nullptr);
    ~LessonModel() override;

    // None when the course has no lesson with that id, or no unit holds it.
    static std::unique_ptr<LessonModel> make(const QString& lessonID, AppModel& app, QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    // Fixed once made.
    AppModel* app() const { return m_app; }
    void setApp(AppModel* app);
    const QString& lessonID() const { return m_lessonID; }
    void setLessonID(const QString& id);
    bool valid() const { return m_valid; }
    const Lesson& lesson() const { return m_lesson; }
    qint64 unitIndex() const { return m_unitIndex; }
    QString title() const { return m_lesson.title; }
    QString unitLine() const { return m_unitLine; }
    QString placeName() const;

    // The position.
    const LessonPosition& position() const { return m_position; }
    LessonStep step() const { return m_position.step; }
    void setListenPhase(qint64 phase);
    void savePosition();

    // The current item.
    qint64 currentIndex() const;
    std::optional<Phrase> currentPhrase() const;
    std::optional<Prompt> currentPrompt() const;
    std::optional<ExchangeStep> currentExchange() const;
    qint64 itemNumber() const;
    qint64 itemCount(LessonStep step) const;
    double stepProgress() const;
    bool showsPhrases() const;

    // Speaking.
    bool inHead() const;
    bool canTalk() const;
    // Whether Space belongs to the lesson now (swallowed even when it can't talk).
    bool spaceSwallows() const;
    SpeakingSession& speaking() const { return *m_speaking; }
    // Made on first use and kept; its callbacks hold the model weakly.
    SpaceToTalk* space();
    QString spaceToken() const;
    QStringList acceptedAnswers() const;
    bool holdBlocked() const;

    // Moving.
    Q_INVOKABLE void advance();
    void moveOn(LessonStep after);
    void jump(LessonStep to);
    Q_INVOKABLE void jumpTo(int step);
    Q_INVOKABLE void finish();
    Q_INVOKABLE void stopPlayback();
    Q_INVOKABLE void cancelAdvance();
    // The lesson screen is going away: nothing timed, playing, recording or queued for
    // talking goes on, and the takes of this lesson are deleted.
    Q_INVOKABLE void leave();
    // The lesson screen has come on screen: this is the active lesson, the speaking
    // checks are asked whether they can be reached, and the microphone sheet comes up
    // when speaking is about to be needed and the microphone is denied.
    Q_INVOKABLE void appear();

    // Items and outcomes.
    void prepareItem();
    void handleOutcome(const SpeechOutcome& outcome);
    void noteSaidWell(const QString& phraseID);
    void requeue();
    qint64 branchIndex(const QString& answer) const;
    std::optional<Phrase> answerPhrase(qint64 branch) const;
    void playReply(qint64 branch, bool spoken);
    // Plays the model answer of the branch the last outcome chose, then starts the
    // partner's reply; returns once the reply has been started.
    Async<> playAnswerThenReply();
    // The same as a task of its own, for the your-turn view; `answerThenReplyDone` follows.
    Q_INVOKABLE void startAnswerThenReply();
    void scheduleAdvance(std::chrono::milliseconds delay);
    Q_INVOKABLE void sayInHead();
    Q_INVOKABLE void reveal();
    std::optional<Phrase> revealPhrase() const;
    Q_INVOKABLE void mark(bool saidIt);

    // Listen.
    Q_INVOKABLE void playExchange(bool slow);
    Q_INVOKABLE void finishFirstListen();
    Q_INVOKABLE void playNextLine();
    Q_INVOKABLE void playLine(int line, bool slow);
    Q_INVOKABLE void answerQuestion(int option);
    void recordListenReviews(bool passed);
    Q_INVOKABLE QString speakerLabel(int line) const;
    OptionState optionState(qint64 option) const;
    Q_INVOKABLE QString optionStateName(int option) const;
    // The question's choices in display order, as option indices.
    Q_INVOKABLE QList<int> optionOrder() const;
    static QList<qint64> questionOptions(const Lesson& lesson, const Course& course);
    static QList<qint64> answerSlotSchedule(qint64 lessonCount, qint64 optionCount);
    static void breakRunsOfThree(QList<qint64>& schedule);
    static bool isInRunOfThree(qint64 index, const QList<qint64>& schedule);

    // The Lesson menu.
    bool canGoOn() const override;
    void playCurrentLine(bool slow) override;
    void next() override;
    AppModel* appModel() const override { return m_app; }

    // Plain reads of the observed fields.
    std::optional<qint64> questionAnswer() const { return m_questionAnswer; }
    const QSet<qint64>& heardLines() const { return m_heardLines; }
    std::optional<qint64> playingLine() const { return m_playingLine; }
    bool isPlayingExchange() const { return m_isPlayingExchange; }
    bool isFinished() const { return m_isFinished; }
    bool willAdvance() const { return m_willAdvance; }
    bool showsModelAnswer() const { return m_showsModelAnswer; }
    bool partnerHeard() const { return m_partnerHeard; }
    void setPartnerHeard(bool heard);
    bool partnerRevealed() const { return m_partnerRevealed; }
    void setPartnerRevealed(bool revealed);
    std::optional<qint64> chosenBranch() const { return m_chosenBranch; }
    const std::optional<QString>& shownAnswer() const { return m_shownAnswer; }
    bool replyPlaying() const { return m_replyPlaying; }
    bool switchedToHead() const { return m_switchedToHead; }
    bool revealed() const { return m_revealed; }
    std::optional<bool> marked() const { return m_marked; }
    const QStringList& saidWell() const { return m_saidWell; }
    const std::optional<QString>& nextLessonID() const { return m_nextLessonID; }
    const std::optional<QString>& openedUnitTitle() const { return m_openedUnitTitle; }
    bool autoCompare() const { return m_autoCompare; }
    void setAutoCompare(bool on);
    bool hasPendingAdvance() const { return bool(m_advanceTask) && !m_advanceTask.isFinished(); }
    bool hasPlayTask() const { return bool(m_playTask) && !m_playTask.isFinished(); }

signals:
    void loaded();
    void positionChanged();
    void showsPhrasesChanged();
    void questionAnswerChanged();
    void heardLinesChanged();
    void revealedLinesChanged();
    void translatedLinesChanged();
    void playingLineChanged();
    void isPlayingExchangeChanged();
    void isFinishedChanged();
    void willAdvanceChanged();
    void speakingChanged();
    void showsModelAnswerChanged();
    void demoLineChanged();
    void partnerHeardChanged();
    void partnerRevealedChanged();
    void chosenBranchChanged();
    void shownAnswerChanged();
    void replyPlayingChanged();
    void switchedToHeadChanged();
    void revealedChanged();
    void markedChanged();
    void saidWellChanged();
    void nextLessonIDChanged();
    void openedUnitTitleChanged();
    void autoCompareChanged();
    void inHeadChanged();
    void canTalkChanged();
    void answerThenReplyDone();

private:
    bool load();
    LessonStep nextStep(LessonStep after, bool& finished) const;
    void setStep(LessonStep step);
    void setReached(LessonStep step);
    void setQueue(QList<qint64> queue);
    void setCursor(qint64 cursor);
    void setRequeued(QSet<qint64> requeued);
    static QList<qint64> fullQueue(qint64 count);
    void sayItOutcome(const SpeechOutcome& outcome);
    void makeItYoursOutcome(const SpeechOutcome& outcome);
    void yourTurnOutcome(const SpeechOutcome& outcome);
    void recordSay(const QString& phraseID, qint64 rating);
    void recordSay(const QString& phraseID, bool passed);
    void play(const QString& id, const QString& text, bool slow, bool startedByLearner);
    void setWillAdvance(bool will);
    void setPlayingLine(std::optional<qint64> line);
    void setIsPlayingExchange(bool playing);
    void insertHeard(qint64 line);
    void setShownAnswer(std::optional<QString> answer);
    void setChosenBranch(std::optional<qint64> branch);
    void setReplyPlaying(bool playing);
    void refreshDerived();
    void raiseMicSheetIfNeeded();
    void onStepChanged();
    std::optional<Line> listenLine(qint64 index) const;

    static Async<> exchangeIn(QPointer<LessonModel> self, bool slow);
    static Async<> singleLineIn(QPointer<LessonModel> self, qint64 line, bool slow, bool fromNext);
    static Async<> replyIn(QPointer<LessonModel> self, std::optional<Line> reply, bool spoken);
    static Async<> advanceAfter(QPointer<LessonModel> self, std::chrono::milliseconds delay);
    static Async<> answerThenReplyIn(QPointer<LessonModel> self);
    static Async<> playHeld(QPointer<LessonModel> keep, QPointer<AppModel> app, QString id, QString text, bool slow,
                            bool startedByLearner);

    // QML reads.
    int stepRaw() const { return int(m_position.step); }
    int reachedRaw() const { return int(m_position.reached); }
    int listenPhaseInt() const { return int(m_position.listenPhase); }
    int currentIndexInt() const { return int(currentIndex()); }
    int itemNumberInt() const { return int(itemNumber()); }
    int itemCountInt() const { return int(itemCount(m_position.step)); }
    int unitIndexInt() const { return int(m_unitIndex); }
    int questionAnswerInt() const { return m_questionAnswer ? int(*m_questionAnswer) : -1; }
    QList<int> heardLinesList() const;
    QList<int> revealedLinesList() const;
    void setRevealedLinesList(const QList<int>& lines);
    QList<int> translatedLinesList() const;
    void setTranslatedLinesList(const QList<int>& lines);
    int playingLineInt() const { return m_playingLine ? int(*m_playingLine) : -1; }
    SpeakingSession* speakingObject() const { return m_speaking.get(); }
    int demoLineInt() const { return m_demoLine ? int(*m_demoLine) : -1; }
    void setDemoLineInt(int line);
    int chosenBranchInt() const { return m_chosenBranch ? int(*m_chosenBranch) : -1; }
    QString shownAnswerText() const { return m_shownAnswer.value_or(QString()); }
    bool hasShownAnswer() const { return m_shownAnswer.has_value(); }
    QVariant markedVariant() const { return m_marked ? QVariant(*m_marked) : QVariant(); }
    QString nextLessonIDText() const { return m_nextLessonID.value_or(QString()); }
    QString openedUnitTitleText() const { return m_openedUnitTitle.value_or(QString()); }
    double beatSeconds() const { return beat.count() / 1000.0; }
    double readingBeatSeconds() const { return readingBeat.count() / 1000.0; }

    AppModel* m_app = nullptr;
    QString m_lessonID;
    bool m_valid = false;
    bool m_completed = false;
    Lesson m_lesson;
    qint64 m_unitIndex = 0;
    QString m_unitLine;
    LessonPosition m_position;
    std::optional<qint64> m_questionAnswer;
    QSet<qint64> m_heardLines;
    QSet<qint64> m_revealedLines;
    QSet<qint64> m_translatedLines;
    std::optional<qint64> m_playingLine;
    bool m_isPlayingExchange = false;
    bool m_isFinished = false;
    Task<> m_advanceTask;
    bool m_willAdvance = false;
    Task<> m_playTask;
    std::unique_ptr<SpeakingSession> m_speaking;
    SpaceToTalk* m_space = nullptr;
    bool m_showsModelAnswer = false;
    std::optional<qint64> m_demoLine;
    bool m_partnerHeard = false;
    bool m_partnerRevealed = false;
    std::optional<qint64> m_chosenBranch;
    std::optional<QString> m_shownAnswer;
    bool m_replyPlaying = false;
    bool m_switchedToHead = false;
    bool m_revealed = false;
    std::optional<bool> m_marked;
    QStringList m_saidWell;
    std::optional<QString> m_nextLessonID;
    std::optional<QString> m_openedUnitTitle;
    bool m_autoCompare = false;
    bool m_autoComparedOnce = false;
    // Counts prepared items: work begun for one item knows when it is no longer current.
    qint64 m_itemGeneration = 0;
    bool m_left = false;
    bool m_onScreen = false;
    LessonStep m_shownStep = LessonStep::listen;
    Task<> m_checksTask;
    // Last published values of the derived properties.
    bool m_lastShowsPhrases = false;
    bool m_lastInHead = false;
    bool m_lastCanTalk = false;
    bool m_lastCanGoOn = false;
};
