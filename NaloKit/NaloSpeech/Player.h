#pragma once
#include "AudioSession.h"
#include "AudioSink.h"
#include "AudioSpeed.h"
#include "Course.h"
#include "CourseAudio.h"
#include "FallbackVoice.h"
#include "Generation.h"
#include "Scheduler.h"
#include "Task.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The one player of spoken course audio. It plays an item's recording when the course
// has one and otherwise has the fallback voice say the item's text; muted, it keeps all
// the timing without a sound. Only one item plays at a time: each playback stops the one
// before, and a playback that has been superseded finds the generation moved on at its
// next step and ends without touching what is published. The play operations return when
// their playback has ended (awaiting them plays lines one after another) and never fail.
// Waits are timed on the scheduler's monotonic clock. Main thread only.
class Player : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isMuted READ isMuted WRITE setMuted NOTIFY isMutedChanged)
    Q_PROPERTY(QString playingID READ playingIDText NOTIFY playingIDChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool startedByLearner READ startedByLearner NOTIFY startedByLearnerChanged)

public:
    // The program's player: monotonic clock, the shared audio session, the default output.
    Player(CourseAudio audio, bool isMuted, QObject* parent = nullptr);
    Player(CourseAudio audio, bool isMuted, Scheduler& scheduler, AudioSession& session,
           std::shared_ptr<AudioSink> sink, QObject* parent = nullptr);
    ~Player() override;

    // The item's recording at that speed, else the fallback voice saying `text`.
    Async<> play(QString id, QString text, AudioSpeed speed, bool startedByLearner);
    // The same for a course line: the text comes from the markup, read with the course's
    // lexicon (empty when the markup is refused).
    Async<> playLine(QString id, QString markup, AudioSpeed speed, Course course, bool startedByLearner);
    // Any local audio file, published under `id`, at `rate` times normal speed (0.5 to 2).
    Async<> playFile(QUrl url, QString id, bool startedByLearner, float rate);
    // The fallback voice; the speech is rendered first, so its length is known as it
    // starts. Progress follows the voice towards 0.98 and jumps to 1 at the end.
    // Cancelling the awaiting task does not cut the speech short.
    Async<> speakFallback(QString text, AudioSpeed speed, QString id, bool startedByLearner);
    // Timed silent progress for `seconds`, while `generation` is current.
    Async<> waitSilently(qint64 generation, double seconds);

    // Stops whatever plays and supersedes every playback started so far.
    void stop();
    // The end of the playback of `generation`; a stale one changes nothing.
    void finish(qint64 generation);

    // Lengths in seconds. An item's is its recording's (absent when the file can't be
    // read), else that of its speech by the fallback voice once rendered (by playing it
    // or by prepareLine), else absent. A file is read once and kept.
    std::optional<double> duration(const QString& id, AudioSpeed speed);
    // Renders, in the background, the fallback voice's speech of a course line that has
    // no recording, so that its duration is known before it plays and it starts at once.
    // Muted, nothing is rendered: no sound is made.
    void prepareLine(const QString& id, const QString& markup, AudioSpeed speed);
    std::optional<double> fileDuration(const QUrl& url);

    bool isMuted() const { return m_isMuted; }
    void setMuted(bool muted);
    const std::optional<QString>& playingID() const { return m_playingID; }
    QString playingIDText() const { return m_playingID.value_or(QString()); }
    double progress() const { return m_progress; }
    bool startedByLearner() const { return m_startedByLearner; }
    qint64 generation() const { return m_generation.value(); }
    // A recording has been handed to the output at least once.
    bool madeSound() const { return m_madeSound; }
    const CourseAudio& audio() const { return m_audio; }
    FallbackVoice& voice() { return *m_voice; }

    // Asked before playing; nothing starts while it answers true.
    void setBlocksPlayback(std::function<bool()> blocks) { m_blocksPlayback = std::move(blocks); }
    // Told the text whenever the fallback voice is used (also when muted).
    void setOnFallbackSpeech(std::function<void(const QString&)> told) { m_onFallbackSpeech = std::move(told); }

signals:
    void isMutedChanged();
    void playingIDChanged();
    void progressChanged();
    void startedByLearnerChanged();
    // A duration that was unknown has become known.
    void durationsChanged();

private:
    static Async<> playIn(QPointer<Player> self, QString id, QString text, std::optional<QString> kana,
                          AudioSpeed speed, bool startedByLearner);
    static Async<> playFileIn(QPointer<Player> self, QUrl url, QString id, bool startedByLearner, float rate);
    static Async<> speakFallbackIn(QPointer<Player> self, QString text, std::optional<QString> kana, AudioSpeed speed,
                                   QString id, bool startedByLearner);
    static Async<> waitSilentlyIn(QPointer<Player> self, qint64 generation, double seconds);
    static Async<> fallbackProgress(QPointer<Player> self, Scheduler& clock, qint64 generation);
    static void stopOrFinish(Player& player, qint64 generation);
    bool blocked() const;

    // Tell observers only of real changes.
    void setPlayingID(std::optional<QString> id);
    void setProgress(double progress);
    void setStartedByLearner(bool started);

    bool m_isMuted;
    std::optional<QString> m_playingID;
    double m_progress = 0;
    CourseAudio m_audio;
    Scheduler& m_scheduler;
    AudioSession& m_session;
    std::shared_ptr<AudioSink> m_sink;
    AudioSink::ClipId m_clip = 0;  // the recording now playing, 0 for none
    std::unique_ptr<FallbackVoice> m_voice;
    Generation m_generation;
    QHash<QUrl, double> m_durations;
    QHash<QString, QString> m_spoken;  // what the voice says for an item at a speed
    std::function<bool()> m_blocksPlayback = [] { return false; };
    std::function<void(const QString&)> m_onFallbackSpeech;
    bool m_startedByLearner = false;
    bool m_madeSound = false;
};
