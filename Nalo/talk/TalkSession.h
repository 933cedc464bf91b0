#pragma once
#include "Async.h"
#include "Calendar.h"
#include "Date.h"
#include "FirstArrival.h"
#include "HeardTake.h"
#include "Lexicon.h"
#include "MarkupWord.h"
#include "Phrase.h"
#include "Scheduler.h"
#include "SpaceToTalk.h"
#include "SpeakingSession.h"
#include "TalkClient.h"
#include "TalkCorrection.h"
#include "TalkLevel.h"
#include "TalkLine.h"
#include "TalkSceneInfo.h"
#include "TalkTurnReply.h"
#include "Task.h"
#include "Transcript.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AppModel;
struct SpeechOutcome;

// One run of one Talk scene: the preparation (the scene's phrases said one by one), the
// spoken conversation with the AI partner (each line transcribed, sent to the relay,
// the reply shown and voiced) and the end (phrases kept for Review). Owned by the Talk
// screen, made by TalkServices::makeSession. Main thread only; the tasks it starts hold
// it through QPointer and find it gone, left or ended after every wait.
class TalkSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app model for the Talk screen")
    // "prep", "scene" or "end".
    Q_PROPERTY(QString stage READ stageName NOTIFY stageChanged)
    // Each entry a map: id, role ("partner"/"learner"), japanese, english (absent for
    // the learner), corrections (maps of said, better, why), answered.
    Q_PROPERTY(QVariantList entries READ entryList NOTIFY entriesChanged)
    Q_PROPERTY(QStringList met READ metList NOTIFY metChanged)
    // Maps of goal id, label and met, in the scene's order.
    Q_PROPERTY(QVariantList goals READ goalList NOTIFY metChanged)
    // Maps of japanese and english.
    Q_PROPERTY(QVariantList suggestions READ suggestionList NOTIFY suggestionsChanged)
    Q_PROPERTY(bool done READ done NOTIFY doneChanged)
    Q_PROPERTY(bool answering READ answering NOTIFY answeringChanged)
    // The problem's case name ("" when none) and its sentence.
    Q_PROPERTY(QString problem READ problemName NOTIFY problemChanged)
    Q_PROPERTY(QString problemMessage READ problemMessage NOTIFY problemChanged)
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY problemChanged)
    Q_PROPERTY(QString pendingLine READ pendingLineText NOTIFY pendingLineChanged)
    Q_PROPERTY(QVariantList translated READ translatedList NOTIFY translatedChanged)
    Q_PROPERTY(qint64 prepIndex READ prepIndex NOTIFY prepChanged)
    Q_PROPERTY(SpeakingSession* prepSpeaking READ prepSpeaking NOTIFY prepChanged)
    Q_PROPERTY(SpeakingSession* speaking READ speaking CONSTANT)
    Q_PROPERTY(bool helpShown READ helpShown WRITE setHelpShown NOTIFY helpChanged)
    // -1 before the learner first toggles it, else 0 or 1.
    Q_PROPERTY(int goalsOpen READ goalsOpenValue WRITE setGoalsOpenValue NOTIFY helpChanged)
    Q_PROPERTY(qint64 heardSlowly READ heardSlowlyValue NOTIFY helpChanged)  // -1: none
    Q_PROPERTY(QString helpJapanese READ helpJapanese NOTIFY helpChanged)
    Q_PROPERTY(QString helpEnglish READ helpEnglish NOTIFY helpChanged)
    Q_PROPERTY(QString helpProblem READ helpProblemText NOTIFY helpChanged)
    Q_PROPERTY(bool helpWorking READ helpWorking NOTIFY helpChanged)
    Q_PROPERTY(bool endedByLearner READ endedByLearner NOTIFY keptChanged)
    // Maps of id, text (markup) and translation.
    Q_PROPERTY(QVariantList kept READ keptList NOTIFY keptChanged)
    Q_PROPERTY(bool canSpeak READ canSpeak NOTIFY canSpeakChanged)
    Q_PROPERTY(QString partnerName READ partnerName CONSTANT)
    Q_PROPERTY(SpaceToTalk* space READ space CONSTANT)

public:
    enum class Stage { prep, scene, end };

    struct Entry {
        enum class Role { partner, learner };
        qint64 id = 0;
        Role role = Role::partner;
        QString japanese;                // partner: markup; learner: the heard text
        std::optional<QString> english;  // partner lines only
        QList<MarkupWord> heard;         // learner lines only
        QList<TalkCorrection> corrections;
        bool answered = false;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    struct Problem {
        enum class Kind { offline, resting, off, failed, noSpeech, notHeard, speechResting };
        Kind kind = Kind::failed;
        // When a rest ends (resting, speechResting), for its sentence.
        std::optional<Date> until;

        static Problem of(Kind kind) { return {kind, std::nullopt}; }
        // The sentence shown; a rest is worded from its end.
        QString message(Date now, const Calendar& calendar) const;
        static QString rawValue(Kind kind);
        friend bool operator==(const Problem&, const Problem&) = default;
    };

    enum class VoiceSource { server, system };
    struct Voiced {
        QString text;
        VoiceSource source = VoiceSource::system;
        bool slow = false;
        friend bool operator==(const Voiced&, const Voiced&) = default;
    };
    // How the race of a line's voice ended: the server's answer, or the wait ran out.
    struct Arrival {
        bool late = true;
        std::optional<QByteArray> audio;  // for a server answer: audio or nothing
    };

    TalkSession(AppModel& app, TalkSceneInfo scene, TalkClient& client, TalkLevel level, QObject* parent = nullptr);
    ~TalkSession() override;

    // Fixed.
    const TalkSceneInfo& scene() const { return m_scene; }
    TalkLevel level() const { return m_level; }
    const QList<Phrase>& phrases() const { return m_phrases; }
    AppModel& app() const { return m_app; }
    TalkClient& client() const { return m_client; }
    SpeakingSession* speaking() const { return m_speaking.get(); }
    const QString& voiceFolder() const { return m_voiceFolder; }
    QString partnerName() const;

    // Observed state; the screens and the demo states set it too.
    Stage stage() const { return m_stage; }
    void setStage(Stage stage);
    const QList<Entry>& entries() const { return m_entries; }
    void setEntries(QList<Entry> entries);
    const QSet<QString>& met() const { return m_met; }
    void setMet(QSet<QString> met);
    const QList<TalkLine>& suggestions() const { return m_suggestions; }
    void setSuggestions(QList<TalkLine> lines);
    bool done() const { return m_done; }
    void setDone(bool done);
    bool answering() const { return m_answering; }
    void setAnswering(bool answering);
    const std::optional<Problem>& problem() const { return m_problem; }
    void setProblem(std::optional<Problem> problem);
    const std::optional<QString>& pendingLine() const { return m_pendingLine; }
    void setPendingLine(std::optional<QString> line);
    const QSet<qint64>& translated() const { return m_translated; }
    void setTranslated(QSet<qint64> ids);
    Q_INVOKABLE void toggleTranslated(qint64 id);
    qint64 prepIndex() const { return m_prepIndex; }
    SpeakingSession* prepSpeaking() const { return m_prepSpeaking.get(); }
    bool helpShown() const { return m_helpShown; }
    void setHelpShown(bool shown);
    const std::optional<bool>& goalsOpen() const { return m_goalsOpen; }
    void setGoalsOpen(std::optional<bool> open);
    const std::optional<qint64>& heardSlowly() const { return m_heardSlowly; }
    void setHeardSlowly(std::optional<qint64> id);
    const std::optional<TalkLine>& helpLine() const { return m_helpLine; }
    void setHelpLine(std::optional<TalkLine> line);
    const std::optional<QString>& helpProblem() const { return m_helpProblem; }
    void setHelpProblem(std::optional<QString> problem);
    bool helpWorking() const { return m_helpWorking; }
    const QList<Voiced>& voiced() const { return m_voiced; }
    const QHash<QString, QByteArray>& voiceData() const { return m_voiceData; }
    const QList<Phrase>& kept() const { return m_kept; }
    bool endedByLearner() const { return m_endedByLearner; }
    bool left() const { return m_left; }
    qint64 nextID() const { return m_nextID; }
    void setNextID(qint64 id) { m_nextID = id; }
    // How long a partner line waits for the server's voice.
    Duration voiceWait = std::chrono::seconds(4);

    // Preparation.
    std::optional<Phrase> prepPhrase() const;
    Q_INVOKABLE void advancePrep();
    Async<> playPrepPhrase(bool slow);
    Q_INVOKABLE void startPlayPrepPhrase(bool slow);
    Q_INVOKABLE void beginScene();
    qint64 learnerLineCount() const;

    // The turn cycle.
    Q_INVOKABLE void retry();
    bool canRetry() const;
    bool canSpeak() const;
    QStringList expectedLines() const;
    void transcribed(const Transcript& transcript);
    bool blocksSpeaking() const;
    void heard(const QString& text, const QList<HeardToken>& tokens);
    // The hold-Space-to-talk hooks: the speaking session Space drives now, whether a
    // press is taken, whether Space is kept from the rest of the window.
    SpeakingSession* spaceSession() const;
    bool spaceAccepts() const;
    bool spaceSwallows() const;
    // The screen's hold-Space-to-talk, made on first use with those three hooks.
    SpaceToTalk* space();
    // A heard take trimmed and cut to 200 Unicode scalars, its tokens cut with it.
    static HeardTake shapeHeardLine(const QString& text, const QList<HeardToken>& tokens);
    static constexpr qint64 maxLineScalars = 200;
    // White space and line breaks taken off both ends.
    static QString trimmed(const QString& text);

    // Voices.
    static Async<> voice(QPointer<TalkSession> self, Entry entry, bool slow, bool startedByLearner);
    // Plays the entry's line again for the learner; the started task (none for an
    // unknown entry) is the caller's to hand to `trackVoiceTask`.
    Task<> replay(qint64 entryID);
    // The file of the entry's audio, written once; none after leaving or when it can't be written.
    std::optional<QString> saveVoice(const QByteArray& data, const Entry& entry);
    void trackVoiceTask(Task<> task);
    // Every voice task kept so far, the newest last.
    const QList<Task<>>& voiceTasks() const { return m_voiceTasks; }
    QString voiceKey(const Entry& entry) const;

    // Help, the end, leaving.
    Async<> askHelp(QString english);
    Q_INVOKABLE void startHelp(const QString& english);
    Async<> hearLastPartnerLineSlowly();
    Q_INVOKABLE void startHearLastPartnerLineSlowly();
    std::optional<Entry> lastPartnerEntry() const;
    Q_INVOKABLE void finish(bool endedByLearner);
    Q_INVOKABLE void leave();
    // The kept phrases arrive (and reach Review) once this finishes; a test awaits it.
    const Task<>& keepTask() const { return m_keepTask; }
    static QList<Phrase> keptPhrases(const QList<Phrase>& phrases, const QStringList& lines, const Lexicon& lexicon);
    // `lines`: the learner's lines with their tokens, each read once.
    static bool phraseWasSaid(const Phrase& phrase, const QList<HeardTake>& lines, const Lexicon& lexicon);
    QList<std::pair<TalkSceneInfo::Goal, bool>> goalSummary() const;
    QList<Entry> linesSaidWell() const;
    QList<TalkCorrection> allCorrections() const;
    static constexpr qint64 maxHelpScalars = 120;

    // Names and maps for the views.
    QString stageName() const;
    QVariantList entryList() const;
    QStringList metList() const;
    QVariantList goalList() const;
    QVariantList suggestionList() const;
    QString problemName() const;
    QString problemMessage() const;
    QString pendingLineText() const { return m_pendingLine.value_or(QString()); }
    QVariantList translatedList() const;
    int goalsOpenValue() const { return m_goalsOpen ? int(*m_goalsOpen) : -1; }
    void setGoalsOpenValue(int value) { setGoalsOpen(value < 0 ? std::nullopt : std::optional<bool>(value != 0)); }
    qint64 heardSlowlyValue() const { return m_heardSlowly.value_or(-1); }
    QString helpJapanese() const { return m_helpLine ? m_helpLine->japanese : QString(); }
    QString helpEnglish() const { return m_helpLine ? m_helpLine->english : QString(); }
    QString helpProblemText() const { return m_helpProblem.value_or(QString()); }
    QVariantList keptList() const;

signals:
    void stageChanged();
    void entriesChanged();
    void metChanged();
    void suggestionsChanged();
    void doneChanged();
    void answeringChanged();
    void problemChanged();
    void pendingLineChanged();
    void translatedChanged();
    void prepChanged();
    void helpChanged();
    void voicedChanged();
    void keptChanged();
    // Anything canSpeak reads may have changed.
    void canSpeakChanged();

private:
    friend struct TalkDemo;
    void startPrepSpeaking();
    void recordPrepOutcome(const QString& phraseID, const SpeechOutcome& outcome);
    void cancelPrepSpeaking();
    void startVoiceOf(const Entry& entry);
    static Async<> send(QPointer<TalkSession> self, QString line);
    void receive(const std::expected<TalkTurnReply, TalkFailure>& result, qsizetype learnerIndex);
    static Async<std::optional<QByteArray>> fetchVoice(QPointer<TalkSession> self, QString japanese);
    static Async<> helpIn(QPointer<TalkSession> self, QString english);
    static Async<> hearSlowlyIn(QPointer<TalkSession> self);
    static Async<> keep(QPointer<TalkSession> self, QList<Phrase> phrases, QStringList lines, Lexicon lexicon,
                        QPointer<AppModel> app);
    // Clears a rest's problem once its end has passed.
    void scheduleRestLift(Duration after);
    void liftRest();
    void setHelpWorking(bool working);
    void appendVoiced(Voiced voiced);

    AppModel& m_app;
    const TalkSceneInfo m_scene;
    const TalkLevel m_level;
    TalkClient& m_client;
    QList<Phrase> m_phrases;
    Stage m_stage = Stage::prep;
    QList<Entry> m_entries;
    QSet<QString> m_met;
    QList<TalkLine> m_suggestions;
    bool m_done = false;
    bool m_answering = false;
    std::optional<Problem> m_problem;
    std::optional<QString> m_pendingLine;
    QSet<qint64> m_translated;
    std::unique_ptr<SpeakingSession> m_speaking;
    qint64 m_prepIndex = 0;
    std::unique_ptr<SpeakingSession> m_prepSpeaking;
    bool m_helpShown = false;
    std::optional<bool> m_goalsOpen;
    std::optional<qint64> m_heardSlowly;
    std::optional<TalkLine> m_helpLine;
    std::optional<QString> m_helpProblem;
    bool m_helpWorking = false;
    QList<Voiced> m_voiced;
    QHash<QString, QByteArray> m_voiceData;
    Task<> m_voiceTask;
    QList<Task<>> m_voiceTasks;
    QList<Task<>> m_lateVoices;
    bool m_left = false;
    QString m_voiceFolder;
    QList<Phrase> m_kept;
    bool m_endedByLearner = false;
    qint64 m_nextID = 0;
    Task<> m_sendTask;
    Task<> m_keepTask;
    Scheduler::TimerId m_restLift = 0;
    SpaceToTalk* m_space = nullptr;
};
