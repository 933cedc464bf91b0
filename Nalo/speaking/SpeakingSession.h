#pragma once
#include "Async.h"
#include "Heard.h"
#include "RecordedTake.h"
#include "Scheduler.h"
#include "SpeechOutcome.h"
#include "Task.h"
#include "Transcript.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppModel;

// One spoken answer of one speaking item, from the press to talk to its outcome: the
// guards (listening or checking already, course audio the learner didn't start, the
// owner's block, speech consent, microphone), the recorder, the recogniser, the answer
// check and the outcome. Main thread only; the answer check alone runs on a worker.
//
// Owners (the lesson, Review, the onboarding, Talk) keep one session per speaking item
// and replace it when the item changes; Talk keeps one transcribe-only session for a
// whole conversation. After making it they set, as they need:
//   onOutcome     called once per press-and-release cycle that ends in an outcome, after
//                 `phase` shows it; never for an ignored or refused press, a press that
//                 raised a sheet or asked for the microphone, a release without a take,
//                 a cancelled cycle, an interrupted recording or a transcribe-only take.
//                 A recorder that won't start gives `unavailable` with fromRecognizer
//                 false; only an `unavailable` with fromRecognizer true means the checks
//                 are down.
//   extraBlock    true refuses a press (the owner's own reasons not to talk now).
//   transcribing  makes the session transcribe-only: no judging, each take's transcript
//                 goes to `done` after the take's file is deleted and `phase` is idle.
// Callbacks are held strongly: they must hold the session and their owner weakly.
//
// Calls: press() then release() (Space, through SpaceToTalk, or the talk button, each
// in a task of its own: startPress()/startRelease()); cancel() abandons the cycle. A
// granted press reaches `listening` without suspending, so a press and a release
// started as tasks in one turn reach the session in order. release() returns after the
// outcome is published (or dropped).
//
// Take files: a take judged by a verdict stays the session's `take` and its file stays
// until the take folder is emptied; a take cancelled while being checked, or whose check
// finds the cycle cancelled, is deleted at once; transcribe-only takes are deleted once
// transcribed.
class SpeakingSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen that owns the speaking item")
    // "idle", "listening", "checking" or "result".
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY phaseChanged)
    // The outcome's case while the phase is a result ("understood", "close", "notQuite",
    // "resting", "noSpeech", "offline", "unavailable"); empty otherwise.
    Q_PROPERTY(QString outcomeName READ outcomeName NOTIFY phaseChanged)
    Q_PROPERTY(bool hasTake READ hasTake NOTIFY takeChanged)
    Q_PROPERTY(QString takeFile READ takeFile NOTIFY takeChanged)
    Q_PROPERTY(qint64 takeDurationMs READ takeDurationMs NOTIFY takeChanged)

public:
    enum class PhaseKind { idle, listening, checking, result };
    struct Phase {
        PhaseKind kind = PhaseKind::idle;
        std::optional<SpeechOutcome> outcome;  // result only

        static Phase idle() { return {}; }
        static Phase listening() { return {PhaseKind::listening, std::nullopt}; }
        static Phase checking() { return {PhaseKind::checking, std::nullopt}; }
        static Phase result(SpeechOutcome outcome) { return {PhaseKind::result, std::move(outcome)}; }

        friend bool operator==(const Phase&, const Phase&) = default;
    };

    struct Transcribing {
        // The phrases the conversation expects now: the recogniser's hints; called once
        // per take, just before it is transcribed.
        std::function<QStringList()> expecting;
        std::function<void(const Transcript&)> done;
    };

    // `app` must outlive the session.
    SpeakingSession(AppModel& app, QStringList accepted, bool forCue, QObject* parent = nullptr);
    ~SpeakingSession() override;

    const QStringList& accepted() const { return m_accepted; }
    bool forCue() const { return m_forCue; }
    const Phase& phase() const { return m_phase; }
    const std::optional<RecordedTake>& take() const { return m_take; }
    qint64 attempt() const { return m_attempt; }
    bool holdsAudio() const { return m_holdsAudio; }
    qint64 buttons() const { return m_buttons; }
    AppModel& app() const { return m_app; }

    std::function<void(const SpeechOutcome&)> onOutcome;
    std::function<bool()> extraBlock;
    std::optional<Transcribing> transcribing;

    Async<> press();
    // `endedAt`: the moment the learner let go, when the caller learnt of it late (a
    // key release held back to tell it from a repeat).
    Async<> release(std::optional<Instant> endedAt = std::nullopt);
    void cancel();
    // The lifetime task of one talk button on screen; returns when it is cancelled.
    // Cancelling gives the button's count back at once; the audio hold ends with the
    // last count.
    Async<> holdForButton();
    // The same without a task, for a view that says when it appears and goes.
    Q_INVOKABLE void addButton();
    Q_INVOKABLE void removeButton();
    // Gives back this session's audio hold, if it holds it.
    void releaseHold();

    // press() and release() each started as a task of their own on the app's scheduler.
    Q_INVOKABLE void startPress();
    Q_INVOKABLE void startRelease();

    // Judges a recogniser result at once on the calling thread (the scripted
    // walk-through): no consent, speech or resting guard. A `resting` result stores the
    // rest in the app model.
    static SpeechOutcome judge(AppModel& app, const Heard& heard, const QStringList& accepted, bool courtesy);

    QString phaseName() const;
    QString outcomeName() const;
    bool hasTake() const { return m_take.has_value(); }
    QString takeFile() const { return m_take ? m_take->fileURL : QString(); }
    qint64 takeDurationMs() const { return m_take ? m_take->durationMs : 0; }
    // The sentence for the phase's outcome when it is no verdict.
    Q_INVOKABLE QString message() const;

signals:
    void phaseChanged();
    void takeChanged();
    // The recorder's own stop (at its limit) has handed over its take, or nothing.
    void autoStopDelivered();

private:
    static Async<> pressIn(QPointer<SpeakingSession> self);
    static Async<> releaseIn(QPointer<SpeakingSession> self, std::optional<Instant> endedAt);
    static Async<> holdIn(QPointer<SpeakingSession> self);
    // Notes the attempt and shows the take as being checked: no suspension.
    qint64 beginCheck(RecordedTake take);
    static Async<> check(QPointer<SpeakingSession> self, RecordedTake take, qint64 attempt);
    static Async<SpeechOutcome> evaluate(QPointer<SpeakingSession> self, RecordedTake take);
    static Async<Transcript> transcribe(QPointer<SpeakingSession> self, RecordedTake take, QStringList hints);
    // The guards both modes share; none when the recogniser is to be asked.
    std::optional<SpeechOutcome> guardCheck(const RecordedTake& take) const;
    void startRecording();
    void startHold();
    void setPhase(Phase phase);
    void setTake(std::optional<RecordedTake> take);
    void outcome(const SpeechOutcome& outcome);
    static void deleteFile(const RecordedTake& take);
    static Date restAfter(AppModel& app, qint64 retryAfter);

    AppModel& m_app;
    const QStringList m_accepted;
    const bool m_forCue;
    Phase m_phase;
    std::optional<RecordedTake> m_take;
    qint64 m_attempt = 0;
    bool m_holdsAudio = false;
    qint64 m_buttons = 0;
    Task<> m_autoCheck;
};
