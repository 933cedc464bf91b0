#include "DeviceAudioSink.h"

#include "TestApplication.h"
#include "TestScheduler.h"

#include <QAudioDevice>
#include <QMediaDevices>

#include <gtest/gtest.h>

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
