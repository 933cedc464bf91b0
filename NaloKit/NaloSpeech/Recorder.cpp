/*
 * Drives one take from start() to a RecordedTake. start() sets up the source: a SampleCollector
 * fed by the capture device or by tapForTesting, or nothing for a file. It then advances the take
 * generation, stamps the start time and runs tickLoop, which meters the level and launches
 * autoStop at the time limit. stop() runs stopTake, which waits briefly for audio covering the
 * stop moment, drains and converts the samples, tears down and builds the result in makeTake.
 * cancel(), interrupt() and the destructor all end in tearDown(), which releases the device, the
 * session hold and the collector.
 */
#include "Recorder.h"

#include "Logging.h"
#include "MicrophoneCapture.h"
#include "NaloSpeechInfo.h"
#include "Resample.h"
#include "Tasks.h"
#include "VoiceActivity.h"
#include "WAV.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using namespace std::chrono_literals;

constexpr double syntheticRate = 48000;
// The meter ticks about 30 times a second. The tail wait for the stop's last buffer is polled
// every 5 ms, at most about 50 polls.
constexpr auto tickInterval = 33ms;
constexpr auto tailWait = 250ms;
constexpr auto tailPoll = 5ms;
// A take counts as having speech when at least 150 ms lie above −50 dB.
constexpr float speechThresholdDB = -50;
constexpr double speechMinimumMs = 150;

// ⌊seconds × rate⌋ samples, never negative.
qint64 sampleCount(double seconds, double rate)
{
    const double n = std::floor(seconds * rate);
    // !(n > 0) also catches NaN, so NaN or negative durations give 0, and the cap keeps the result
    // inside qint64. For example, 2.5 s at 16000 Hz gives 40000.
    if (!(n > 0)) return 0;
    return n >= 9.0e18 ? qint64(9.0e18) : qint64(n);
}

std::vector<qint16> toTakeFormat(const SampleCollector::Drained& drained)
{
    // An empty drain, or a failed buffer or conversion, gives an empty take rather than an error.
    if (drained.samples.empty()) return {};
    const auto buffer = Resample::buffer(drained.samples, drained.rate);
    if (!buffer) return {};
    auto converted = Resample::takeSamples(*buffer);
    return converted ? std::move(*converted) : std::vector<qint16>{};
}

}

Recorder::Recorder(std::shared_ptr<TakeStore> store, Source source, double maxSeconds, Scheduler& clock,
                   AudioSession& session, std::unique_ptr<CaptureDevice> microphone, QObject* parent)
    : QObject(parent),
      m_store(std::move(store)),
      m_source(std::move(source)),
      m_maxSeconds(maxSeconds),
      m_clock(clock),
      m_session(session),
      m_microphone(std::move(microphone))
{
    if (!m_microphone && m_source.kind == Source::Kind::microphone)
        m_microphone = std::make_unique<MicrophoneCapture>();
}

Recorder::~Recorder()
{
    // The auto-stop task is cancelled first, so it cannot call stop() on a recorder being
    // destroyed.
    m_autoStop.cancel();
    // Gives the hold back and stops the input if a take is still open.
    cancel();
}

std::expected<void, Recorder::StartError> Recorder::start()
{
    if (m_isRecording) return std::unexpected(RecorderError::alreadyRecording);
    switch (m_source.kind) {
    case Source::Kind::synthetic: {
        m_collector = std::make_shared<SampleCollector>(sampleCount(m_maxSeconds, syntheticRate), syntheticRate);
        // The tap holds the collector weakly, so once nothing else holds the collector a copied
        // tap feeds nothing.
        tapForTesting = [collector = std::weak_ptr(m_collector), clock = &m_clock](const AudioBuffer& buffer) {
            if (const auto target = collector.lock()) target->append(buffer, clock->now());
        };
        break;
    }
    case Source::Kind::microphone:
        if (auto started = startMicrophone(); !started) {
            if (const auto* input = std::get_if<CaptureDevice::Error>(&started.error()))
                qCWarning(lcSpeech, "the recorder would not start: %s", qUtf8Printable(input->message));
            else
                qCWarning(lcSpeech, "the recorder would not start: no input");
            return started;
        }
        break;
    case Source::Kind::unavailable:
        qCWarning(lcSpeech, "the recorder would not start: no input");
        return std::unexpected(RecorderError::noInput);
    case Source::Kind::file:
        break;
    }
    // Marks a new take; stopTake compares against it to notice a cancel or a restart.
    m_take.advance();
    m_startedAt = m_clock.now();
    setRecording(true);
    m_ticker = startTask(m_clock, tickLoop(this, m_clock));
    return {};
}

std::expected<void, Recorder::StartError> Recorder::startMicrophone()
{
    m_session.begin(AudioSession::Use::recording);
    m_sessionHeld = true;
    // Ends the session hold at most once, for either failing path below.
    const auto giveBackHold = [this] {
        if (!m_sessionHeld) return;
        m_sessionHeld = false;
        m_session.end();
    };

    const auto format = m_microphone ? m_microphone->inputFormat() : std::nullopt;
    if (!format || !(format->sampleRate > 0) || format->channels <= 0) {
        giveBackHold();
        return std::unexpected(RecorderError::noInput);
    }
    auto collector =
        std::make_shared<SampleCollector>(sampleCount(format->sampleRate, m_maxSeconds), format->sampleRate);
    auto started = m_microphone->start(
        [collector](const AudioBuffer& buffer, Instant arrival) { collector->append(buffer, arrival); },
        // The input went away under the take: the same as any other interruption.
        [self = QPointer<Recorder>(this)] {
            if (self) self->interrupt();
        });
    if (!started) {
        m_microphone->stop();
        giveBackHold();
        return std::unexpected(started.error());
    }
    m_capturing = true;
    m_collector = std::move(collector);
    return {};
}

Async<> Recorder::tickLoop(QPointer<Recorder> self, Scheduler& clock)
{
    for (;;) {
        if (Tasks::isCancelled()) co_return;
        co_await clock.sleep(tickInterval);
        // Checked again after the sleep, since the recorder may be gone or stopped by then.
        if (Tasks::isCancelled() || !self || !self->m_isRecording) co_return;
        self->tick();
    }
}

void Recorder::tick()
{
    const double elapsed = secondsSinceStart(m_clock.now());
    float level = 0;
    switch (m_source.kind) {
    case Source::Kind::microphone:
        level = m_collector ? m_collector->lastLevel() : 0;
        break;
    case Source::Kind::synthetic:
        // Synthetic and file sources fake a meter: |sin| × 0.3 + 0.35 swings between 0.35 and
        // 0.65, and the file's between 0.3 and 0.5.
        level = m_source.hasSpeech ? float(std::abs(std::sin(5.3 * elapsed)) * 0.3 + 0.35) : 0;
        break;
    case Source::Kind::file:
        level = float(std::abs(std::sin(4.1 * elapsed)) * 0.2 + 0.3);
        break;
    case Source::Kind::unavailable:
        break;
    }
    setLevel(level);

    const bool autoStopRunning = m_autoStop && !m_autoStop.isFinished();
    // Only one auto-stop runs at a time, and none while a stop is under way. The ticker keeps
    // running until tear-down, so this is checked every tick.
    if (elapsed >= m_maxSeconds && !m_stopping && !autoStopRunning) m_autoStop = startTask(m_clock, autoStop(this));
}

Async<> Recorder::autoStop(QPointer<Recorder> self)
{
    if (!self) co_return;
    std::optional<RecordedTake> take = co_await self->stop();
    if (self && self->onAutoStop) self->onAutoStop(std::move(take));
}

Async<std::optional<RecordedTake>> Recorder::stop(std::optional<Instant> endedAt)
{
    return stopTake(this, m_clock, endedAt);
}

Async<std::optional<RecordedTake>> Recorder::stopTake(QPointer<Recorder> self, Scheduler& clock,
                                                     std::optional<Instant> endedAt)
{
    if (!self || !self->m_isRecording || self->m_stopping) co_return std::nullopt;
    Instant stopAt = clock.now();
    // Never later than now, never before the take began.
    if (endedAt && *endedAt < stopAt) stopAt = std::max(*endedAt, self->m_startedAt.value_or(*endedAt));
    self->m_stopping = true;
    const qint64 take = self->m_take.value();
    // The take id is saved because a cancel, interrupt or restart during the co_awaits below
    // advances m_take, and this check notices it.
    const auto stillThisTake = [&] { return self && self->m_take.isCurrent(take) && self->m_isRecording; };

    // The input keeps running while we wait for the buffer that holds the moment of the
    // stop; whatever arrives after it is trimmed by the drain.
    const std::shared_ptr<SampleCollector> collector = self->m_collector;
    // A synthetic take with no tapped buffers has nothing to wait for and goes straight to
    // generated samples.
    if (collector && (self->m_source.kind == Source::Kind::microphone || collector->bufferCount() > 0)) {
        const Instant deadline = stopAt + tailWait;
        for (;;) {
            const auto arrival = collector->lastArrival();
            // Waiting ends once a buffer arrived at or after the stop moment, 250 ms past it, or
            // when the take ended.
            if (arrival && *arrival >= stopAt) break;
            if (clock.now() >= deadline || !stillThisTake()) break;
            co_await clock.sleep(tailPoll);
            if (Tasks::isCancelled()) break;
        }
    }
    // Cancelled or interrupted meanwhile: the tear-down has already made it idle.
    if (!stillThisTake()) co_return std::nullopt;

    std::vector<qint16> samples = self->collectSamples(self->secondsSinceStart(stopAt), stopAt);
    const qint64 longest = sampleCount(self->m_maxSeconds, double(NaloSpeechInfo::sampleRate));
    // Capped at maxSeconds of take samples: 5 s at 16 kHz keeps at most 80000.
    if (qint64(samples.size()) > longest) samples.resize(size_t(longest));
    RecordedTake made = self->makeTake(std::move(samples));
    self->m_stopping = false;
    co_return made;
}

std::vector<qint16> Recorder::collectSamples(double elapsed, Instant stopAt)
{
    switch (m_source.kind) {
    case Source::Kind::microphone:
    case Source::Kind::synthetic: {
        SampleCollector::Drained drained;
        if (m_collector) {
            // Drains up to stopAt, trimming later audio. The buffer count and rate are kept for
            // lastBufferCount() and lastInputRate().
            drained = m_collector->drain(stopAt);
            m_lastBufferCount = drained.buffers;
            m_lastInputRate = drained.rate;
        }
        tearDown();
        if (m_source.kind == Source::Kind::synthetic && drained.samples.empty())
            return syntheticSamples(std::max(m_source.seconds, std::min(m_maxSeconds, elapsed)), m_source.hasSpeech);
        return toTakeFormat(drained);
    }
    case Source::Kind::file: {
        tearDown();
        auto samples = Resample::takeSamples(m_source.fileURL);
        return samples ? std::move(*samples) : std::vector<qint16>{};
    }
    case Source::Kind::unavailable:
        break;
    }
    tearDown();
    return {};
}

RecordedTake Recorder::makeTake(std::vector<qint16> samples) const
{
    RecordedTake take;
    take.wav = WAV::encode(samples, NaloSpeechInfo::sampleRate);
    const QString path = m_store->newFileURL();
    // A take whose file could not be written keeps its bytes but names no file.
    if (m_store->write(path, take.wav)) take.fileURL = path;
    // Truncating integer division: 40000 samples at 16 kHz give 2500 ms, and 15 samples give 0.
    take.durationMs = qint64(samples.size()) * 1000 / NaloSpeechInfo::sampleRate;
    take.hasSpeech = VoiceActivity::speechMilliseconds(WAV::floatSamples(samples), double(NaloSpeechInfo::sampleRate),
                                                       speechThresholdDB)
                     >= speechMinimumMs;
    return take;
}

void Recorder::cancel()
{
    if (!m_isRecording) return;
    if (m_collector) {
        // Drained without a stop moment and discarded; only its counts are kept.
        const SampleCollector::Drained drained = m_collector->drain();
        m_lastBufferCount = drained.buffers;
        m_lastInputRate = drained.rate;
    }
    tearDown();
}

void Recorder::interrupt()
{
    if (!m_isRecording) return;
    cancel();
    if (onInterrupted) onInterrupted();
}

void Recorder::tearDown()
{
    m_ticker.cancel();
    m_ticker = {};
    if (m_capturing) {
        m_capturing = false;
        m_microphone->stop();
    }
    if (m_sessionHeld) {
        m_sessionHeld = false;
        m_session.end();
    }
    m_collector.reset();
    tapForTesting = nullptr;
    m_startedAt.reset();
    m_stopping = false;
    // Any stopTake still awaiting now sees that its take is gone and yields nothing.
    m_take.advance();
    setRecording(false);
    setLevel(0);
}

double Recorder::secondsSinceStart(Instant moment) const
{
    return m_startedAt ? std::chrono::duration<double>(moment - *m_startedAt).count() : 0;
}

void Recorder::setLevel(float level)
{
    if (m_level == level) return;
    m_level = level;
    emit levelChanged();
}

void Recorder::setRecording(bool recording)
{
    if (m_isRecording == recording) return;
    m_isRecording = recording;
    emit isRecordingChanged();
}

std::vector<qint16> Recorder::syntheticSamples(double seconds, bool hasSpeech)
{
    const qint64 count = sampleCount(seconds, double(NaloSpeechInfo::sampleRate));
    std::vector<qint16> samples(size_t(count), 0);
    if (!hasSpeech) return samples;
    constexpr double twoPi = 2 * std::numbers::pi;
    for (qint64 i = 0; i < count; ++i) {
        const double t = double(i) / double(NaloSpeechInfo::sampleRate);
        // Sound starts only after 0.18 s and stops 0.22 s before the end. The raised-cosine
        // envelope repeats every 0.21 s, giving bursts.
        if (!(t > 0.18 && t < seconds - 0.22)) continue;
        const double envelope = 0.5 - 0.5 * std::cos(twoPi * (t - 0.18) / 0.21);
        const double voice =
            std::sin(twoPi * 180 * t) + 0.45 * std::sin(twoPi * 360 * t) + 0.2 * std::sin(twoPi * 720 * t);
        // Partials sit at 180, 360 and 720 Hz. The peak is about 0.1 × 1.65 × 32767 ≈ 5400, so the
        // ±32000 clamp is never reached.
        const double value = envelope * 0.1 * (0.6 + 0.4 * std::sin(2.3 * t)) * voice * 32767;
        samples[size_t(i)] = qint16(std::trunc(std::clamp(value, -32000.0, 32000.0)));
    }
    return samples;
}
