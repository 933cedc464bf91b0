#pragma once
#include "AudioSession.h"
#include "CaptureDevice.h"
#include "Generation.h"
#include "RecordedTake.h"
#include "SampleCollector.h"
#include "TakeStore.h"
#include "Task.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

// Records one spoken answer at a time and makes it a RecordedTake: 16-bit mono at
// 16 kHz, cut to maxSeconds, written into the take store, with its speech flag. While
// recording it meters the input, stops by itself at maxSeconds, and drops the take when
// interrupted (the application calls interrupt() when its window loses focus or the
// audio devices change; a capture that breaks off does the same). Main thread only;
// all its times are on the scheduler's monotonic clock.
class Recorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(float level READ level NOTIFY levelChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)

public:
    struct Source {
        enum class Kind {
            file,         // the take is read from `fileURL` at stop time
            synthetic,    // no device: a generated take, unless buffers are fed by tapForTesting
            microphone,   // the default input device
            unavailable,  // no input: every start fails
        };
        Kind kind = Kind::microphone;
        QString fileURL;         // file
        double seconds = 0;      // synthetic
        bool hasSpeech = false;  // synthetic

        static Source file(QString url) { return {Kind::file, std::move(url), 0, false}; }
        static Source synthetic(double seconds, bool hasSpeech) { return {Kind::synthetic, {}, seconds, hasSpeech}; }
        static Source microphone() { return {Kind::microphone, {}, 0, false}; }
        static Source unavailable() { return {Kind::unavailable, {}, 0, false}; }

        friend bool operator==(const Source&, const Source&) = default;
    };

    enum class RecorderError { noInput, alreadyRecording };
    // A recorder error, or the input's own reason for not starting.
    using StartError = std::variant<RecorderError, CaptureDevice::Error>;

    // `microphone` is the input for the microphone source (the default input device
    // when none is given); `clock` times the meter, the tail wait and the auto-stop;
    // `session` takes the recording hold.
    Recorder(std::shared_ptr<TakeStore> store, Source source, double maxSeconds, Scheduler& clock,
             AudioSession& session, std::unique_ptr<CaptureDevice> microphone = nullptr, QObject* parent = nullptr);
    ~Recorder() override;

    std::expected<void, StartError> start();
    // Finishes the take; absent when nothing was being recorded, when a stop is already
    // under way, or when the take was cancelled or interrupted during the tail wait. The
    // take ends now, or at `endedAt` when the caller knows the moment the learner let go
    // (a moment already past: audio that arrived since is trimmed, and no tail is waited
    // for once a buffer from after it is in).
    Async<std::optional<RecordedTake>> stop(std::optional<Instant> endedAt = std::nullopt);
    // Drops the take without making one.
    void cancel();
    // cancel(), then onInterrupted, when a take was being recorded.
    void interrupt();

    float level() const { return m_level; }
    bool isRecording() const { return m_isRecording; }
    const Source& source() const { return m_source; }
    const std::shared_ptr<TakeStore>& store() const { return m_store; }
    double maxSeconds() const { return m_maxSeconds; }
    qint64 lastBufferCount() const { return m_lastBufferCount; }
    double lastInputRate() const { return m_lastInputRate; }

    // While recording from the synthetic source: feeds a buffer into the take exactly as
    // the microphone would, arriving now. Empty otherwise.
    std::function<void(const AudioBuffer&)> tapForTesting;

    std::function<void(std::optional<RecordedTake>)> onAutoStop;
    std::function<void()> onInterrupted;

    // The synthetic take of `seconds`: silence, or bursts of a voice-like tone.
    static std::vector<qint16> syntheticSamples(double seconds, bool hasSpeech);

signals:
    void levelChanged();
    void isRecordingChanged();

private:
    std::expected<void, StartError> startMicrophone();
    static Async<> tickLoop(QPointer<Recorder> self, Scheduler& clock);
    void tick();
    static Async<std::optional<RecordedTake>> stopTake(QPointer<Recorder> self, Scheduler& clock,
                                                       std::optional<Instant> endedAt);
    static Async<> autoStop(QPointer<Recorder> self);
    std::vector<qint16> collectSamples(double elapsed, Instant stopAt);
    RecordedTake makeTake(std::vector<qint16> samples) const;
    void tearDown();
    double secondsSinceStart(Instant moment) const;
    void setLevel(float level);
    void setRecording(bool recording);

    const std::shared_ptr<TakeStore> m_store;
    const Source m_source;
    const double m_maxSeconds;
    Scheduler& m_clock;
    AudioSession& m_session;
    std::unique_ptr<CaptureDevice> m_microphone;

    float m_level = 0;
    bool m_isRecording = false;
    bool m_stopping = false;
    bool m_capturing = false;
    bool m_sessionHeld = false;
    qint64 m_lastBufferCount = 0;
    double m_lastInputRate = 0;
    std::shared_ptr<SampleCollector> m_collector;
    std::optional<Instant> m_startedAt;
    Task<> m_ticker;
    Task<> m_autoStop;
    Generation m_take;  // advanced by every start and tear-down
};
