/*
 * Splits samples into 20 ms frames and counts those whose mean square passes a decibel threshold;
 * hasSpeech compares the time counted with a minimum.
 */
#include "VoiceActivity.h"

#include <algorithm>
#include <cmath>

namespace VoiceActivity {

double speechMilliseconds(std::span<const float> samples, double sampleRate, float thresholdDB)
{
    const double frameSamples = sampleRate * frameMilliseconds / 1000.0;
    // At 44 100 Hz a frame is 882 samples; a rate giving fewer than two per frame uses one.
    const size_t frameLength = frameSamples >= 2 ? size_t(std::min(frameSamples, 1e15)) : 1;
    if (samples.empty()) return 0;

    const float threshold = powf(10.0f, thresholdDB / 10.0f);
    size_t speechFrames = 0;
    for (size_t start = 0; start < samples.size(); start += frameLength) {
        const auto frame = samples.subspan(start, std::min(frameLength, samples.size() - start));
        float sum = 0;
        for (float x : frame)
            sum += x * x;
        // A short last frame is averaged over its own length.
        if (sum / float(frame.size()) > threshold) ++speechFrames;
    }
    return double(speechFrames) * frameMilliseconds;
}

bool hasSpeech(std::span<const float> samples, double sampleRate, float thresholdDB, double minimumMs)
{
    return speechMilliseconds(samples, sampleRate, thresholdDB) >= minimumMs;
}

}
