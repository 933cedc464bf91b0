#include "DeviceAudioSink.h"

#include "ScriptedAudioOutput.h"
#include "TestApplication.h"
#include "TestScheduler.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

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
        Event event;
    };
    struct Case {
        const char* name;
        // How far the device says it has played, by the seconds since the clip started.
        std::function<double(double)> played;
        std::vector<Report> reports;
        // When the clip ends, within a turn of the sink's watch where it is timed by it.
        std::chrono::milliseconds earliest, latest;
    };
    // A longer clip than the fixture's, for a device that stops without a word to be
    // found out while the clip still has time to run.
    const PcmClip clip{16000, 1, QByteArray(16000 * 2 * 2, '\0')};  // 2 s
    const auto steady = [](double t) { return std::min(t, 2.0); };
    const Case cases[] = {
        // The device's own buffer is waited out, with a margin.
        {"handed over near the end", steady, {{1800ms, Event::handOver}}, 2050ms, 2050ms},
        {"handed over at once", steady, {{20ms, Event::handOver}}, 2050ms, 2050ms},
        {"a moment's pause at the start", [](double t) { return std::clamp(t - 0.9, 0.0, 2.0); },
         {{2900ms, Event::handOver}}, 2950ms, 2950ms},
        // A device that goes away drops the rest of the clip: it passes in silence.
        {"device gone at once", steady, {{0ms, Event::fail}}, 2000ms, 2000ms},
        {"device gone partway", steady, {{300ms, Event::fail}}, 2000ms, 2000ms},
        {"device gone while it plays out", steady, {{20ms, Event::handOver}, {400ms, Event::fail}}, 2050ms, 2050ms},
        {"device gone after the clip's length", steady, {{2200ms, Event::fail}}, 2200ms, 2200ms},
        // A device that stops without a word is gone all the same, a moment later.
        // A device that never begins may be waking: it is given until the latest end.
        {"never starts", [](double) { return 0.0; }, {}, 3000ms, 3000ms},
        {"stops partway", [](double t) { return std::min(t, 0.3); }, {}, 2000ms, 2000ms},
        {"falls back to nothing", [](double t) { return t < 0.5 ? t : 0.0; }, {}, 2000ms, 2000ms},
        {"stops near the end", [](double t) { return std::min(t, 1.5); }, {}, 2500ms, 2600ms},
        // However it reports, a clip ends a second after its length at the latest.
        {"plays it all and never says so", steady, {}, 3000ms, 3000ms},
        {"plays on and on", [](double t) { return t; }, {}, 3000ms, 3000ms},
        {"hands over far behind", [](double t) { return t / 4; }, {{2500ms, Event::handOver}}, 3000ms, 3000ms},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        finishedAt.reset();
        clock.advance(1s);
        const Instant start = clock.now();
        playing = sink.play(clip);
        ASSERT_NE(playing, 0u);
        const QPointer<ScriptedAudioOutput> output = device.last();
        ASSERT_NE(output, nullptr);
        auto next = row.reports.begin();
        while (!finishedAt && clock.now() - start < 5s) {
            const Duration elapsed = clock.now() - start;
            if (output) output->played = row.played(std::chrono::duration<double>(elapsed).count());
            for (; next != row.reports.end() && next->at <= elapsed; ++next) {
                ASSERT_TRUE(output);
                if (next->event == Event::handOver)
                    output->handOver();
                else
                    output->fail();
            }
            clock.advance(10ms);
        }
        EXPECT_EQ(next, row.reports.end()) << "ended before the device's last report";
        if (!finishedAt) {
            ADD_FAILURE() << "never ended";
            sink.stop(playing);
            continue;
        }
        EXPECT_GE(*finishedAt - start, Duration(row.earliest));
        EXPECT_LE(*finishedAt - start, Duration(row.latest));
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
    clock.advance(2s);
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
