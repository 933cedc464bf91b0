/*
 * Drives Recorder through a scripted capture device and the virtual clock of TestScheduler, and
 * checks how takes start, fail, stop, wait for a late buffer, auto-stop, get interrupted or
 * cancelled, and land in the take store. make() builds each Recorder from the fixture's store,
 * clock and audio session, plus a ScriptedCapture over the one ScriptedInput the test keeps.
 * Through that shared input the test delivers buffers with the Deliver callback the recorder
 * handed over, and sees whether the device runs. speak() moves the clock before each delivery, so
 * a buffer arrives at the moment its last frame is in. Stops run as tasks on the same clock, so a
 * stop that waits only ends when the test advances time.
 */
#include "NaloSpeechInfo.h"
#include "Recorder.h"
#include "TestScheduler.h"
#include "VoiceActivity.h"
#include "WAV.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace std::chrono_literals;

// An input that the test drives: its format, whether it starts, and every buffer,
// delivered on the main thread at the virtual moment the test chooses.
struct ScriptedInput {
    // Defaults to 16 kHz mono, the format of speak()'s buffers; a test sets it to nullopt, or to a
    // zero rate or channel count, to play a missing input.
    std::optional<CaptureDevice::Format> format = CaptureDevice::Format{16000, 1};
    // When set, start() returns this error before touching any other field, so a refused start
    // leaves the input stopped and holding no callbacks.
    std::optional<CaptureDevice::Error> startError;
    bool running = false;
    int stops = 0;
    // Set by start() and cleared by stop(). Callers test it before calling, so buffers that
    // speak() "delivers" after a stop are dropped.
    CaptureDevice::Deliver deliver;
    // Tests call this to play a vanished input device. stop() clears it, so it may only be called
    // while the input is running.
    std::function<void()> lost;
};

// Keeps no state of its own: everything lives in the shared ScriptedInput, which outlives the
// Recorder that owns this device. Tests can therefore still look at it after the recorder is
// destroyed.
class ScriptedCapture final : public CaptureDevice {
public:
    explicit ScriptedCapture(std::shared_ptr<ScriptedInput> input) : m_input(std::move(input)) {}
    std::optional<Format> inputFormat() override { return m_input->format; }
    std::expected<void, Error> start(Deliver deliver, std::function<void()> lost) override
    {
        if (m_input->startError) return std::unexpected(*m_input->startError);
        m_input->running = true;
        m_input->deliver = std::move(deliver);
        m_input->lost = std::move(lost);
        return {};
    }
    // Counts each stop and drops both callbacks, so nothing the test sends later reaches a stopped
    // recorder.
    void stop() override
    {
        m_input->stops += 1;
        m_input->running = false;
        m_input->deliver = nullptr;
        m_input->lost = nullptr;
    }

private:
    std::shared_ptr<ScriptedInput> m_input;
};

// Writes the same 220 Hz sine into each channel. For example, tone(1600, 16000) is 0.1 s of mono
// sound, and an amplitude of 1.0 reaches full scale at its peaks.
AudioBuffer tone(qint64 frames, double rate, float amplitude = 0.1f, int channels = 1)
{
    AudioBuffer buffer{rate, {}};
    for (int c = 0; c < channels; ++c) {
        std::vector<float> samples(static_cast<size_t>(frames));
        for (qint64 i = 0; i < frames; ++i)
            samples[size_t(i)] = amplitude * float(std::sin(2 * std::numbers::pi * 220 * double(i) / rate));
        buffer.channels.push_back(std::move(samples));
    }
    return buffer;
}

class RecorderTest : public ::testing::Test {
protected:
    // Each call makes a fresh ScriptedCapture over the fixture's one input, so a test can make
    // several recorders in a loop and still script and inspect the same device.
    std::unique_ptr<Recorder> make(Recorder::Source source, double maxSeconds = NaloSpeechInfo::maxSeconds)
    {
        return std::make_unique<Recorder>(store, std::move(source), maxSeconds, clock, session,
                                          std::make_unique<ScriptedCapture>(input));
    }

    // Buffers of 1600 frames (0.1 s at 16 kHz), each delivered when its last frame is in.
    void speak(double seconds, float amplitude = 0.1f)
    {
        // The epsilon absorbs floating-point drift. Ten additions of 0.1 give 0.9999999999999999,
        // which is below 1.0, so without it speak(1.0) would deliver an eleventh buffer.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) {
            clock.advance(100ms);
            // The buffer is stamped with the clock after the 100 ms advance, so its arrival marks
            // its last frame.
            if (input->deliver) input->deliver(tone(1600, 16000, amplitude), clock.now());
        }
    }

    Task<std::optional<RecordedTake>> stop(Recorder& recorder)
    {
        // Advancing once lets a stop that needs no wait finish before the task is returned; tests
        // then read isFinished() to tell an immediate stop from a waiting one.
        auto task = startTask(clock, recorder.stop());
        clock.advance();
        return task;
    }

    // Lists only regular files in the store's folder; an empty list shows that a dropped take
    // wrote nothing.
    QStringList takeFiles() const { return QDir(store->directory()).entryList(QDir::Files); }

    QTemporaryDir root;
    // Must be declared after root because its path is built from root.path(). Being inside the
    // temporary folder, each test starts with no takes.
    std::shared_ptr<TakeStore> store = std::make_shared<TakeStore>(root.path() + QStringLiteral("/NaloTakes"));
    TestScheduler clock;
    // holds() counts how many session holds are open: a recording microphone take holds one, and
    // every ending must give it back.
    AudioSession session{clock};
    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
};

// In each failing case start() must leave no trace: no recording, no session hold, no running
// input.
TEST_F(RecorderTest, StartFailsWithoutGivingAnythingAway)
{
    struct Case {
        const char* name;
        Recorder::Source source;
        std::optional<CaptureDevice::Format> format;
        std::optional<CaptureDevice::Error> startError;
        Recorder::StartError error;
    };
    const CaptureDevice::Format mono{16000, 1};
    // An unavailable source fails whatever the format is. A missing format, a zero rate or zero
    // channels all count as noInput. An error from the device's own start is passed through
    // unchanged as the StartError.
    const Case cases[] = {
        {"unavailable source", Recorder::Source::unavailable(), mono, std::nullopt, Recorder::RecorderError::noInput},
        {"no input device", Recorder::Source::microphone(), std::nullopt, std::nullopt,
         Recorder::RecorderError::noInput},
        {"no sample rate", Recorder::Source::microphone(), CaptureDevice::Format{0, 1}, std::nullopt,
         Recorder::RecorderError::noInput},
        {"no channels", Recorder::Source::microphone(), CaptureDevice::Format{48000, 0}, std::nullopt,
         Recorder::RecorderError::noInput},
        {"input refuses to start", Recorder::Source::microphone(), mono, CaptureDevice::Error{QStringLiteral("busy")},
         CaptureDevice::Error{QStringLiteral("busy")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input->format = c.format;
        input->startError = c.startError;
        const auto recorder = make(c.source);
        const auto started = recorder->start();
        ASSERT_FALSE(started);
        EXPECT_EQ(started.error(), c.error);
        EXPECT_FALSE(recorder->isRecording());
        EXPECT_EQ(session.holds(), 0);
        EXPECT_FALSE(input->running);
    }
}

// A second start() fails with alreadyRecording and takes no second hold; cancel() then gives the
// single hold back.
TEST_F(RecorderTest, StartWhileRecordingFails)
{
    const auto recorder = make(Recorder::Source::microphone());
    ASSERT_TRUE(recorder->start());
    EXPECT_EQ(session.holds(), 1);
    const auto again = recorder->start();
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), Recorder::StartError(Recorder::RecorderError::alreadyRecording));
    EXPECT_EQ(session.holds(), 1);
    recorder->cancel();
    EXPECT_EQ(session.holds(), 0);
}

// Stopping an idle recorder finishes at once with no take. A second stop while the first waits for
// its tail also finishes at once with no take, and leaves the first stop to finish on its own.
TEST_F(RecorderTest, StopWhenIdleOrAlreadyStoppingGivesNothing)
{
    const auto recorder = make(Recorder::Source::microphone());
    const auto idle = stop(*recorder);
    ASSERT_TRUE(idle.isFinished());
    EXPECT_EQ(*idle.result(), std::nullopt);

    ASSERT_TRUE(recorder->start());
    speak(0.5);
    // The stop comes 10 ms after the last buffer arrived, so the recorder waits for one more
    // buffer.
    clock.advance(10ms);
    const auto first = stop(*recorder);
    const auto second = stop(*recorder);
    ASSERT_TRUE(second.isFinished());
    EXPECT_EQ(*second.result(), std::nullopt);
    EXPECT_FALSE(first.isFinished());  // still waiting for the tail
    // Without a late buffer the wait gives up after a quarter second, so 300 ms is enough to end
    // the first stop with a take.
    clock.advance(300ms);
    ASSERT_TRUE(first.isFinished());
    EXPECT_TRUE(first.result()->has_value());
}

// A full-scale buffer sets the level to 1.0 once the clock moves 33 ms. Further 33 ms ticks at the
// same level add no levelChanged signal, so only real changes are counted.
TEST_F(RecorderTest, TheMeterFollowsTheInputAndTellsOnlyChanges)
{
    const auto recorder = make(Recorder::Source::microphone());
    int changes = 0;
    QObject::connect(recorder.get(), &Recorder::levelChanged, [&] { ++changes; });
    ASSERT_TRUE(recorder->start());
    input->deliver(tone(1600, 16000, 1.0f), clock.now());
    clock.advance(33ms);
    EXPECT_EQ(recorder->level(), 1.0f);
    clock.advance(66ms);  // two more ticks at the same level
    EXPECT_EQ(changes, 1);
    // 320 samples at 0.01 are -40 dBFS, which the meter shows as 0.4, as the SampleCollector tests
    // also expect.
    input->deliver(AudioBuffer{16000, {std::vector<float>(320, 0.01f)}}, clock.now());
    clock.advance(33ms);
    EXPECT_NEAR(recorder->level(), 0.4f, 1e-5);
    EXPECT_EQ(changes, 2);
    // cancel() drops the level to zero and reports that as the third change.
    recorder->cancel();
    EXPECT_EQ(recorder->level(), 0.0f);
    EXPECT_EQ(changes, 3);
}

TEST_F(RecorderTest, TheStopWaitsForTheLastBufferAndTrimsWhatCameAfter)
{
    const auto recorder = make(Recorder::Source::microphone());
    ASSERT_TRUE(recorder->start());
    speak(1.0);  // 16 000 samples, the last buffer in at 1.0 s
    clock.advance(20ms);
    const auto stopping = stop(*recorder);  // at 1.02 s
    clock.advance(39ms);
    EXPECT_FALSE(stopping.isFinished());
    clock.advance(1ms);
    // This buffer arrives 40 ms after the stop: it is the one the stop waits for, and part of it
    // is trimmed.
    input->deliver(tone(1600, 16000), clock.now());  // in 40 ms after the stop
    clock.advance(5ms);
    ASSERT_TRUE(stopping.isFinished());
    const auto take = *stopping.result();
    ASSERT_TRUE(take);
    // 17 600 received, ⌊0.04 × 16 000⌋ = 640 of them after the stop.
    EXPECT_EQ(take->durationMs, (17600 - 640) * 1000 / 16000);
    // That leaves 16 960 samples, so the duration checked above is 16 960 × 1000 / 16 000 = 1060
    // ms.
    EXPECT_EQ(WAV::decode(take->wav)->samples.size(), 17600u - 640u);
    EXPECT_TRUE(take->hasSpeech);
    // Ten buffers from speak(1.0) plus the late one.
    EXPECT_EQ(recorder->lastBufferCount(), 11);
    EXPECT_EQ(recorder->lastInputRate(), 16000);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_FALSE(input->running);
    EXPECT_EQ(session.holds(), 0);
    QFile file(take->fileURL);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), take->wav);
}

// A stop given a moment in the past does not wait for another buffer. It trims whatever arrived
// after that moment; a moment before the take began leaves a take with no samples rather than no
// take.
TEST_F(RecorderTest, AStopAtAMomentAlreadyPastEndsTheTakeThereWithoutWaiting)
{
    struct Case {
        const char* name;
        std::chrono::milliseconds ago;
        size_t samples;
    };
    const Case cases[] = {
        // 16 000 received, the last buffer in now: ⌊0.03 × 16 000⌋ = 480 came after.
        {"a key let go 30 ms ago", 30ms, 16000 - 480},
        {"a moment before the take began", 5000ms, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto recorder = make(Recorder::Source::microphone());
        ASSERT_TRUE(recorder->start());
        speak(1.0);
        // The explicit moment replaces "now" as the end of the take.
        auto stopping = startTask(clock, recorder->stop(clock.now() - c.ago));
        clock.advance();
        ASSERT_TRUE(stopping.isFinished());
        const auto take = *stopping.result();
        ASSERT_TRUE(take);
        EXPECT_EQ(WAV::decode(take->wav)->samples.size(), c.samples);
        EXPECT_FALSE(input->running);
    }
}

// The stop comes 10 ms after the last buffer. At 245 ms after the stop it is still waiting, and at
// 255 ms it has given up. Nothing came after the stop, so all five buffers are kept: 500 ms.
TEST_F(RecorderTest, WithoutALateBufferTheStopGivesUpAfterAQuarterSecond)
{
    const auto recorder = make(Recorder::Source::microphone());
    ASSERT_TRUE(recorder->start());
    speak(0.5);
    clock.advance(10ms);
    const auto stopping = stop(*recorder);
    clock.advance(245ms);
    EXPECT_FALSE(stopping.isFinished());
    clock.advance(10ms);
    ASSERT_TRUE(stopping.isFinished());
    EXPECT_EQ((*stopping.result())->durationMs, 500);
}

// Both the microphone and a synthetic source whose signal is replaced by fed buffers must call
// onAutoStop exactly once. The take is cut at 15 s: 15 000 ms, or 240 000 samples at 16 kHz.
TEST_F(RecorderTest, AutoStopFiresOnceAtTheLongestTake)
{
    struct Case {
        const char* name;
        Recorder::Source source;
    };
    const Case cases[] = {
        {"microphone", Recorder::Source::microphone()},
        {"synthetic", Recorder::Source::synthetic(1.4, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto recorder = make(c.source);
        std::vector<std::optional<RecordedTake>> stops;
        recorder->onAutoStop = [&](std::optional<RecordedTake> take) { stops.push_back(std::move(take)); };
        ASSERT_TRUE(recorder->start());
        // 149 buffers, just short of the longest take, so no auto-stop may fire yet.
        speak(14.9);
        EXPECT_TRUE(stops.empty());
        speak(1.1);  // a late stop: the input runs on past the longest take
        // Gives any tail wait time to end, and gives a second auto-stop time to show up if one
        // were going to fire.
        clock.advance(2s);
        ASSERT_EQ(stops.size(), 1u);
        ASSERT_TRUE(stops.front());
        EXPECT_EQ(stops.front()->durationMs, 15000);
        EXPECT_EQ(WAV::decode(stops.front()->wav)->samples.size(), 240000u);
        EXPECT_FALSE(recorder->isRecording());
        EXPECT_EQ(session.holds(), 0);
    }
}

// Cancelling while a stop waits for its tail ends that stop with no take, gives back the hold and
// writes no file.
TEST_F(RecorderTest, CancelDuringTheTailWaitMakesNoTake)
{
    const auto recorder = make(Recorder::Source::microphone());
    ASSERT_TRUE(recorder->start());
    speak(0.5);
    clock.advance(10ms);
    const auto stopping = stop(*recorder);
    clock.advance(20ms);
    recorder->cancel();
    clock.advance(10ms);
    ASSERT_TRUE(stopping.isFinished());
    EXPECT_EQ(*stopping.result(), std::nullopt);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_EQ(session.holds(), 0);
    EXPECT_TRUE(takeFiles().isEmpty());
    // The buffer count of the dropped take stays readable after the cancel.
    EXPECT_EQ(recorder->lastBufferCount(), 5);

    // A new take right away is not confused with the abandoned stop.
    ASSERT_TRUE(recorder->start());
    // The stop comes right at the last arrival, and the 300 ms advance would end any leftover wait
    // from the cancelled stop. The new take still comes out as exactly its own 0.3 s.
    speak(0.3);
    const auto next = stop(*recorder);
    clock.advance(300ms);
    ASSERT_TRUE(next.isFinished());
    ASSERT_TRUE(*next.result());
    EXPECT_EQ((*next.result())->durationMs, 300);
}

// Both kinds of interruption, an explicit interrupt() and the device's lost callback, drop the
// take. onInterrupted must fire only for a recording recorder, and only once.
TEST_F(RecorderTest, AnInterruptionDropsTheTakeOnce)
{
    struct Case {
        const char* name;
        std::function<void(Recorder&)> interrupt;
    };
    const Case cases[] = {
        {"the application loses focus", [](Recorder& r) { r.interrupt(); }},
        {"the input goes away", [this](Recorder&) { input->lost(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto recorder = make(Recorder::Source::microphone());
        int interruptions = 0;
        recorder->onInterrupted = [&] { ++interruptions; };
        // Interrupting an idle recorder must not report anything.
        recorder->interrupt();  // idle: nothing
        EXPECT_EQ(interruptions, 0);
        ASSERT_TRUE(recorder->start());
        speak(0.4);
        c.interrupt(*recorder);
        EXPECT_EQ(interruptions, 1);
        EXPECT_FALSE(recorder->isRecording());
        EXPECT_EQ(session.holds(), 0);
        EXPECT_FALSE(input->running);
        // The recorder is already idle, so this second interrupt() must not add to the count.
        recorder->interrupt();
        EXPECT_EQ(interruptions, 1);
        // After an interruption nothing is left to stop: stop() finishes at once with no take.
        EXPECT_EQ(*stop(*recorder).result(), std::nullopt);
        EXPECT_TRUE(takeFiles().isEmpty());
    }
}

// Destroying a recording Recorder must stop the input and give the session hold back without a
// call to cancel() or stop().
TEST_F(RecorderTest, DestroyingARecordingRecorderGivesTheHoldBack)
{
    auto recorder = make(Recorder::Source::microphone());
    ASSERT_TRUE(recorder->start());
    recorder.reset();
    EXPECT_EQ(session.holds(), 0);
    EXPECT_FALSE(input->running);
    clock.advance(1s);  // the ticker finds the recorder gone
}

// A synthetic take has at least its length, 1.4 s or 22 400 samples at 16 kHz, when stopped early,
// and runs on to the stop when stopped later: 3 s gives 48 000. A silent synthetic take is all
// zeros and reports no speech.
TEST_F(RecorderTest, SyntheticTakesLastAtLeastTheirLength)
{
    struct Case {
        const char* name;
        bool hasSpeech;
        Duration recorded;
        qint64 samples;
    };
    const Case cases[] = {
        {"stopped early", true, 500ms, 22400},
        {"stopped late", true, 3s, 48000},
        {"silent", false, 500ms, 22400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto recorder = make(Recorder::Source::synthetic(1.4, c.hasSpeech));
        ASSERT_TRUE(recorder->start());
        EXPECT_EQ(session.holds(), 0);  // no device, no hold
        clock.advance(c.recorded);
        const auto stopping = stop(*recorder);
        ASSERT_TRUE(stopping.isFinished());  // nothing fed: no tail to wait for
        const auto take = *stopping.result();
        ASSERT_TRUE(take);
        const auto samples = WAV::decode(take->wav)->samples;
        EXPECT_EQ(qint64(samples.size()), c.samples);
        EXPECT_EQ(take->hasSpeech, c.hasSpeech);
        if (!c.hasSpeech) {
            EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](qint16 s) { return s == 0; }));
        }
    }
}

// At a -50 dB threshold the full 1.4 s speech signal has 860 ms of detected speech. Shorter
// signals have less, and at 0.3 s none is detected at all.
TEST(RecorderSynthetic, TheSpeechSignalHasItsFrames)
{
    const auto frames = [](double seconds) {
        return VoiceActivity::speechMilliseconds(WAV::floatSamples(Recorder::syntheticSamples(seconds, true)), 16000,
                                                 -50);
    };
    EXPECT_EQ(frames(1.4), 860);
    EXPECT_LT(frames(0.5), 160);
    EXPECT_EQ(frames(0.3), 0);
}

// Buffers fed through tapForTesting take the place of the synthetic signal. The take follows their
// format: five stereo buffers of 4800 frames at 48 kHz, 0.1 s each, make about 500 ms. The tap is
// there only while recording.
TEST_F(RecorderTest, FedBuffersReplaceTheSyntheticSignal)
{
    const auto recorder = make(Recorder::Source::synthetic(1.4, true));
    ASSERT_TRUE(recorder->start());
    ASSERT_TRUE(recorder->tapForTesting);
    for (int i = 0; i < 5; ++i) {
        clock.advance(100ms);
        recorder->tapForTesting(tone(4800, 48000, 0.2f, 2));
    }
    const auto stopping = stop(*recorder);
    ASSERT_TRUE(stopping.isFinished());  // the last buffer came in at the stop
    const auto take = *stopping.result();
    ASSERT_TRUE(take);
    // The 5 ms margin allows for the conversion from 48 kHz to the take's rate.
    EXPECT_NEAR(double(take->durationMs), 500, 5);
    EXPECT_TRUE(take->hasSpeech);
    EXPECT_EQ(recorder->lastInputRate(), 48000);
    EXPECT_EQ(recorder->lastBufferCount(), 5);
    EXPECT_FALSE(recorder->tapForTesting);
}

// A file source is read when the take stops. One second of 16 kHz PCM becomes a 1000 ms take with
// speech; a missing file gives an empty take, not a failure.
TEST_F(RecorderTest, FileTakesAreReadAtStop)
{
    std::vector<qint16> tone16(16000);
    for (size_t i = 0; i < tone16.size(); ++i)
        tone16[i] = qint16(3000 * std::sin(2 * std::numbers::pi * 200 * double(i) / 16000));
    const QString good = root.path() + QStringLiteral("/good.wav");
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WAV::encode(tone16, 16000));
    file.close();

    struct Case {
        const char* name;
        QString path;
        qint64 durationMs;
        bool hasSpeech;
    };
    const Case cases[] = {
        {"a readable file", good, 1000, true},
        {"an unreadable file gives an empty take", root.path() + QStringLiteral("/missing.wav"), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto recorder = make(Recorder::Source::file(c.path));
        ASSERT_TRUE(recorder->start());
        clock.advance(200ms);
        // In both cases the meter shows at least 0.3 while the file take runs.
        EXPECT_GE(recorder->level(), 0.3f);
        const auto take = *stop(*recorder).result();
        ASSERT_TRUE(take);
        EXPECT_EQ(take->durationMs, c.durationMs);
        EXPECT_EQ(take->hasSpeech, c.hasSpeech);
        // A 44-byte WAV header plus 2 bytes a sample at 16 samples a millisecond: 1000 ms gives 32
        // 044 bytes, and an empty take gives just the header.
        EXPECT_EQ(take->wav.size(), 44 + 2 * c.durationMs * 16);
        EXPECT_TRUE(QFile::exists(take->fileURL));
    }
}

TEST_F(RecorderTest, ATakeWhoseFileCannotBeWrittenNamesNoFile)
{
    // The take folder is a link to somewhere else: the store won't write there.
    ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/elsewhere")));
    // On POSIX this makes the take folder a symbolic link to "elsewhere".
    ASSERT_TRUE(QFile::link(root.path() + QStringLiteral("/elsewhere"), store->directory()));
    const auto recorder = make(Recorder::Source::synthetic(1.4, true));
    ASSERT_TRUE(recorder->start());
    const auto take = *stop(*recorder).result();
    ASSERT_TRUE(take);
    EXPECT_TRUE(take->fileURL.isEmpty());
    // The take still carries its full WAV, 22 400 synthetic samples, even though no file was
    // written.
    EXPECT_EQ(take->wav.size(), 44 + 2 * 22400);
    EXPECT_TRUE(QDir(root.path() + QStringLiteral("/elsewhere")).isEmpty());
}

}
