#include "AudioInputs.h"
#include "DeviceAudioSink.h"
#include "MicrophoneCapture.h"
#include "PrivateSoundServer.h"
#include "TestApplication.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

// Against a PulseAudio server of the test's own, which it starts only after the process
// has first looked for one, then kills and starts again: the program's connection to the
// server is taken up again by whatever plays, records or reads the inputs next. Real
// time passes here, the server's own; every wait is for a condition, with a deadline.

namespace {

// Runs the event loop until `done` holds, at most `timeoutMs` of real time.
bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class SoundServer : public ::testing::Test, WithTestApplication {
protected:
    void SetUp() override
    {
        if (const QString why = server.unavailable(); !why.isEmpty())
            GTEST_SKIP() << "no private sound server can start here: " << why.toStdString();
    }

    void startServer()
    {
        ASSERT_TRUE(server.start()) << "the private sound server did not start:\n" << server.log().toStdString();
    }

    // A clip through the program's sink: the server plays it (it asks for the last of it
    // only once it has played most of it) and it ends when its length is over.
    void expectAClipPlays()
    {
        DeviceAudioSink sink(Scheduler::monotonic());
        const PcmClip clip{16000, 1, QByteArray(16000 * 2 * 8 / 10, '\0')};  // 0.8 s
        bool finished = false;
        QObject::connect(&sink, &AudioSink::finished, [&finished] { finished = true; });
        QElapsedTimer timer;
        timer.start();
        const AudioSink::ClipId id = sink.play(clip);
        ASSERT_NE(id, 0u) << "the server did not take the clip";
        double played = 0;
        ASSERT_TRUE(waitUntil(
            [&] {
                played = std::max(played, sink.playedSeconds(id));
                return finished;
            },
            8000))
            << "the clip never ended";
        EXPECT_GE(timer.elapsed(), 700) << "the clip ended before its length was over";
        EXPECT_GE(played, 0.4) << "the server never said it played the clip";
    }

    // Buffers from the server's input, about a third of a second of them.
    void expectATakeRecords()
    {
        MicrophoneCapture capture;
        const auto format = capture.inputFormat();
        ASSERT_TRUE(format) << "no input";
        std::atomic<qint64> frames = 0;
        bool lost = false;
        const auto started = capture.start(
            [&frames](const AudioBuffer& buffer, Instant) {
                if (!buffer.channels.empty()) frames += qint64(buffer.channels.front().size());
            },
            [&lost] { lost = true; });
        ASSERT_TRUE(started) << started.error().message.toStdString();
        EXPECT_TRUE(waitUntil([&] { return frames >= qint64(format->sampleRate / 3); }, 5000))
            << "only " << frames << " frames arrived";
        capture.stop();
        EXPECT_FALSE(lost);
    }

    PrivateSoundServer server;
};

}

TEST_F(SoundServer, AServerThatStartsLateOrComesBackPlaysTheNextClip)
{
    // Nothing answers yet: the clip is refused at once.
    {
        DeviceAudioSink sink(Scheduler::monotonic());
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(sink.play(PcmClip{16000, 1, QByteArray(3200, '\0')}), 0u);
        EXPECT_LT(timer.elapsed(), 500) << "a missing server was waited for";
    }
    startServer();
    expectAClipPlays();

    server.kill();
    {
        DeviceAudioSink sink(Scheduler::monotonic());
        EXPECT_EQ(sink.play(PcmClip{16000, 1, QByteArray(3200, '\0')}), 0u) << "played to a server that is gone";
    }
    startServer();
    expectAClipPlays();
    expectAClipPlays();
}

TEST_F(SoundServer, AServerThatStartsLateOrComesBackRecordsTheNextTake)
{
    AudioInputs& inputs = AudioInputs::shared();
    bool changed = false;
    QObject::connect(&inputs, &AudioInputs::changed, [&changed] { changed = true; });
    EXPECT_TRUE(inputs.ids().isEmpty());
    EXPECT_FALSE(MicrophoneCapture().inputFormat());

    startServer();
    EXPECT_EQ(inputs.ids(), QStringList{QStringLiteral("microphone")}) << "the server's output monitor is no input";
    EXPECT_TRUE(waitUntil([&] { return changed; }, 2000)) << "the inputs that came were not announced";
    expectATakeRecords();

    // The server goes during a take: the take is told.
    {
        MicrophoneCapture capture;
        bool lost = false;
        ASSERT_TRUE(capture.inputFormat());
        ASSERT_TRUE(capture.start([](const AudioBuffer&, Instant) {}, [&lost] { lost = true; }));
        changed = false;
        server.kill();
        EXPECT_TRUE(waitUntil([&] { return lost; }, 5000)) << "the capture did not tell it broke off";
        EXPECT_TRUE(waitUntil([&] { return changed; }, 2000)) << "the inputs that went were not announced";
    }
    EXPECT_TRUE(inputs.ids().isEmpty());

    startServer();
    expectATakeRecords();
}
