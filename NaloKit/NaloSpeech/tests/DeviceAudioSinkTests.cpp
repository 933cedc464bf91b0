#include "DeviceAudioSink.h"

#include "ScriptedAudioOutput.h"
#include "TestApplication.h"
#include "TestScheduler.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>

#include <gtest/gtest.h>

#include <optional>

using namespace std::chrono_literals;

// Tests never make a sound: this runs only where there is no output device.
TEST(DeviceAudioSink, RefusesEveryClipWithoutAnOutputDevice)
{
    ensureTestApplication();
    if (!QMediaDevices::defaultAudioOutput().isNull()) GTEST_SKIP() << "an output device is present";
    TestScheduler clock;
    DeviceAudioSink sink(clock);
    const PcmClip clip{16000, 1, QByteArray(3200, '\0')};
    EXPECT_EQ(sink.play(clip), 0u);
    EXPECT_FALSE(sink.isPlaying(1));
    EXPECT_EQ(sink.playedSeconds(1), 0);
}

namespace {

class DeviceAudioSinkTest : public ::testing::Test, WithTestApplication {
protected:
    DeviceAudioSinkTest()
    {
        QObject::connect(&sink, &AudioSink::finished, [this](AudioSink::ClipId id) {
            EXPECT_FALSE(finishedAt) << "reported twice";
            EXPECT_EQ(id, playing);
            finishedAt = clock.now();
        });
    }

    TestScheduler clock;
    ScriptedAudioDevice device;
    DeviceAudioSink sink{clock, device.opener()};
    const PcmClip clip{16000, 1, QByteArray(16000 * 2 * 8 / 10, '\0')};  // 0.8 s
    AudioSink::ClipId playing = 0;
    std::optional<Instant> finishedAt;
};

}

TEST_F(DeviceAudioSinkTest, AClipEndsWhenItHasPlayedOutHoweverTheDeviceLeavesIt)
{
    enum class Event { handOver, fail };
    struct Report {
        std::chrono::milliseconds at;
        double played;
        Event event;
    };
    struct Case {
        const char* name;
        std::vector<Report> reports;
        std::chrono::milliseconds end;
    };
    const Case cases[] = {
        // The device's own buffer is waited out, with a margin.
        {"handed over near the end", {{600ms, 0.6, Event::handOver}}, 850ms},
        {"handed over at once", {{20ms, 0.02, Event::handOver}}, 850ms},
        // A device that goes away drops the rest of the clip: it passes in silence.
        {"device gone at once", {{0ms, 0, Event::fail}}, 800ms},
        {"device gone partway", {{300ms, 0.25, Event::fail}}, 800ms},
        {"device gone while it plays out", {{20ms, 0.02, Event::handOver}, {400ms, 0.35, Event::fail}}, 850ms},
        {"device gone after the clip's length", {{1000ms, 0.8, Event::fail}}, 1000ms},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        finishedAt.reset();
        clock.advance(1s);
        const Instant start = clock.now();
        playing = sink.play(clip);
        ASSERT_NE(playing, 0u);
        ScriptedAudioOutput* const output = device.last();
        ASSERT_NE(output, nullptr);
        for (const Report& report : row.reports) {
            clock.advance(start + report.at - clock.now());
            ASSERT_FALSE(finishedAt);
            output->played = report.played;
            if (report.event == Event::handOver)
                output->handOver();
            else
                output->fail();
        }
        ASSERT_TRUE(clock.advanceUntil([&] { return finishedAt.has_value(); }, 5s));
        EXPECT_EQ(*finishedAt - start, Duration(row.end));
        EXPECT_FALSE(sink.isPlaying(playing));
    }
}

TEST_F(DeviceAudioSinkTest, TheSilentRestOfADroppedClipKeepsTimeAndEndsWithAStopOrANewClip)
{
    playing = sink.play(clip);
    device.last()->played = 0.25;
    clock.advance(300ms);
    device.last()->fail();
    // The device is let go at once; the clip's time goes on without it.
    EXPECT_TRUE(device.outputs[0]->stopped);
    EXPECT_TRUE(sink.isPlaying(playing));
    clock.advance(200ms);
    EXPECT_DOUBLE_EQ(sink.playedSeconds(playing), 0.5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(device.outputs[0].isNull());

    // Stopped: nothing is reported, now or when the length would have been over.
    sink.stop(playing);
    EXPECT_FALSE(sink.isPlaying(playing));
    EXPECT_EQ(sink.playedSeconds(playing), 0);
    clock.advance(1s);
    EXPECT_FALSE(finishedAt);

    // A new clip cuts off the silent rest of the one before.
    const AudioSink::ClipId first = sink.play(clip);
    device.last()->fail();
    clock.advance(100ms);
    playing = sink.play(clip);
    EXPECT_NE(playing, first);
    EXPECT_FALSE(sink.isPlaying(first));
    const Instant second = clock.now();
    device.last()->played = 0.8;
    device.last()->handOver();
    ASSERT_TRUE(clock.advanceUntil([&] { return finishedAt.has_value(); }, 5s));
    EXPECT_EQ(*finishedAt - second, Duration(50ms));
    device.hasDevice = false;
    EXPECT_EQ(sink.play(clip), 0u);
}
