/*
 * Tests SampleCollector, which mixes each incoming buffer to mono by the mean of its channels,
 * meters it, and keeps at most a limit of samples. drain() hands back the kept samples, the buffer
 * count and the rate. Given a moment, it also drops what arrived after it. The first constructor
 * argument is the sample limit and the second is the rate drain() reports. Each append() records
 * an arrival time, and drain() clears that time and the buffer count.
 */
#include "SampleCollector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace std::chrono_literals;

// Channels are given as a list, so a test can also build a buffer with no channels or with empty
// ones.
AudioBuffer buffer(std::vector<std::vector<float>> channels, double rate = 16000)
{
    return AudioBuffer{rate, std::move(channels)};
}

std::vector<float> constant(size_t n, float value)
{
    return std::vector<float>(n, value);
}

// A 440 Hz sine at 16 kHz.
std::vector<float> sine(size_t n, float amplitude)
{
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = amplitude * float(std::sin(2 * std::numbers::pi * 440 * double(i) / 16000));
    return out;
}

TEST(SampleCollector, MetersEachBuffer)
{
    struct Case {
        const char* name;
        AudioBuffer input;
        float level;
    };
    // Levels are on a dB scale: full scale reads 1.0, -40 dBFS reads 0.4, and -60 dBFS or below
    // reads 0. Stereo is mixed before metering, so 0.02 beside silence meters like a mono 0.01.
    const Case cases[] = {
        {"silence", buffer({constant(320, 0)}), 0.0f},
        {"full-scale sine", buffer({sine(1600, 1)}), 1.0f},
        {"-40 dBFS", buffer({constant(320, 0.01f)}), 0.4f},
        {"-60 dBFS and below", buffer({constant(320, 0.0005f)}), 0.0f},
        {"stereo in opposite phase mixes to silence", buffer({constant(320, 0.5f), constant(320, -0.5f)}), 0.0f},
        {"stereo mixes by the mean", buffer({constant(320, 0.02f), constant(320, 0)}), 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleCollector collector(16000, 16000);
        collector.append(c.input, Instant(1s));
        EXPECT_NEAR(collector.lastLevel(), c.level, 1e-5);
        EXPECT_EQ(collector.bufferCount(), 1);
        EXPECT_EQ(collector.lastArrival(), Instant(1s));
    }
}

TEST(SampleCollector, MixesToMonoAndIgnoresEmptyBuffers)
{
    SampleCollector collector(100, 16000);
    // Two stereo frames mix to (0.4 + 0.2) / 2 = 0.3 and (1.0 − 1.0) / 2 = 0. The buffer with no
    // channels and the one with empty channels add no samples and aren't counted.
    collector.append(buffer({{0.4f, 1.0f}, {0.2f, -1.0f}}), Instant(1s));
    collector.append(buffer({}), Instant(2s));
    collector.append(buffer({{}, {}}), Instant(2s));
    const auto drained = collector.drain();
    EXPECT_EQ(drained.samples, (std::vector<float>{0.3f, 0.0f}));
    EXPECT_EQ(drained.buffers, 1);
    EXPECT_EQ(drained.rate, 16000);
    EXPECT_EQ(collector.lastArrival(), std::nullopt);
    EXPECT_EQ(collector.bufferCount(), 0);
}

TEST(SampleCollector, KeepsAtMostTheLimitButStillMeters)
{
    SampleCollector collector(500, 16000);
    // Three 320-sample buffers are 960 samples, of which only 500 are kept. The level and the
    // count still follow every buffer, so the last, silent one reads 0.
    collector.append(buffer({constant(320, 0.1f)}), Instant(1s));
    collector.append(buffer({constant(320, 0.01f)}), Instant(2s));
    collector.append(buffer({constant(320, 0)}), Instant(3s));
    EXPECT_EQ(collector.lastLevel(), 0.0f);
    EXPECT_EQ(collector.bufferCount(), 3);
    EXPECT_EQ(collector.drain().samples.size(), 500u);
}

TEST(SampleCollector, DrainDropsWhatArrivedAfterTheMoment)
{
    struct Case {
        const char* name;
        qint64 limit;
        Duration late;
        size_t kept;
    };
    const Case cases[] = {
        {"40 ms late drops 640 samples", 16000, 40ms, 3200 - 640},
        {"on time drops nothing", 16000, 0ms, 3200},
        {"later than everything drops all", 16000, 1s, 0},
        // Samples refused for the limit were the latest: only what remains after them goes.
        {"late samples already refused for the limit", 3000, 40ms, 3000 - 440},
        {"refused samples cover the lateness", 2000, 40ms, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleCollector collector(c.limit, 16000);
        collector.append(buffer({constant(1600, 0.1f)}), Instant(1s));
        collector.append(buffer({constant(1600, 0.1f)}), Instant(2s));
        // Both buffers hold 1600 samples, and the second arrives at 2 s. Draining at 1.96 s drops
        // 0.04 × 16 000 = 640 samples. With a limit of 3000, 200 of the second buffer were already
        // refused, so only 440 more go. With a limit of 2000, 1200 were refused, which covers the
        // 640.
        EXPECT_EQ(collector.drain(Instant(2s) - c.late).samples.size(), c.kept);
    }
    SampleCollector collector(16000, 16000);
    collector.append(buffer({constant(1600, 0.1f)}), Instant(2s));
    EXPECT_EQ(collector.drain().samples.size(), 1600u);  // no moment: nothing dropped
}

}
