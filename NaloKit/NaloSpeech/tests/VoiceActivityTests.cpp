#include "VoiceActivity.h"

#include "WAV.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<float> constant(size_t count, float value)
{
    return std::vector<float>(count, value);
}

// count frames of 320 samples that are speech at −50 dB, separated by silent frames.
std::vector<float> scatteredSpeechFrames(int count)
{
    std::vector<float> samples;
    for (int i = 0; i < count; ++i) {
        samples.insert(samples.end(), 320, 0.0f);
        samples.insert(samples.end(), 320, 0.02f);
    }
    samples.insert(samples.end(), 320, 0.0f);
    return samples;
}

}

TEST(VoiceActivity, MeasuresFramesAboveThePowerThreshold)
{
    struct Case {
        const char* name;
        std::vector<float> samples;
        double sampleRate;
        float thresholdDB;
        double milliseconds;
    };
    const Case cases[] = {
        {"no samples", {}, 16000, -50, 0},
        {"silence", constant(16000, 0), 16000, -50, 0},
        {"amplitude 0.01 over one second", constant(16000, 0.01f), 16000, -50, 1000},
        {"amplitude 0.003 stays below", constant(16000, 0.003f), 16000, -50, 0},
        {"negative samples count by their square", constant(16000, -0.01f), 16000, -50, 1000},
        // 0 dB is a mean square of exactly 1: equal is not above.
        {"mean square equal to the threshold", constant(640, 1.0f), 16000, 0, 0},
        {"mean square just above the threshold", constant(640, 1.001f), 16000, 0, 40},
        // The short last frame is judged by its own mean square, and still counts 20 ms.
        {"short loud last frame",
         [] {
             auto s = constant(320, 0);
             s.insert(s.end(), 10, 0.01f);
             return s;
         }(),
         16000, -50, 20},
        {"short loud last frame diluted in a full frame",
         [] {
             auto s = constant(320, 0);
             s.insert(s.end(), 10, 0.01f);
             s.insert(s.end(), 310, 0);
             return s;
         }(),
         16000, -50, 0},
        // Below 100 Hz a frame is under two samples and falls back to one sample.
        {"one-sample frames at a low rate", {0.1f, 0.0f, 0.1f}, 50, -50, 40},
        {"44.1 kHz frames of 882 samples", constant(882 * 3, 0.01f), 44100, -50, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VoiceActivity::speechMilliseconds(c.samples, c.sampleRate, c.thresholdDB), c.milliseconds);
    }
}

TEST(VoiceActivity, TakeNeedsEightSpeechFramesAnywhere)
{
    const auto seven = scatteredSpeechFrames(7);
    const auto eight = scatteredSpeechFrames(8);
    EXPECT_EQ(VoiceActivity::speechMilliseconds(seven, 16000, -50), 140);
    EXPECT_FALSE(VoiceActivity::hasSpeech(seven, 16000, -50, 150));
    EXPECT_TRUE(VoiceActivity::hasSpeech(eight, 16000, -50, 150));
}

TEST(VoiceActivity, WorksOnTakeSamplesThroughFloatConversion)
{
    // 16-bit 330 is about 0.01 of full scale; 100 about 0.003.
    const std::vector<qint16> loud(16000, 330), quiet(16000, 100);
    EXPECT_EQ(VoiceActivity::speechMilliseconds(WAV::floatSamples(loud), 16000, -50), 1000);
    EXPECT_EQ(VoiceActivity::speechMilliseconds(WAV::floatSamples(quiet), 16000, -50), 0);
}
