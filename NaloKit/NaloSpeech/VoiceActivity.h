#pragma once
#include <span>

// Decides whether a take holds speech by the energy of short frames.
namespace VoiceActivity {

inline constexpr double frameMilliseconds = 20.0;

// Milliseconds of frames whose mean square is above the threshold (a power ratio in
// decibels: −50 dB is a mean square of 0.00001). Every speech frame counts 20 ms.
double speechMilliseconds(std::span<const float> samples, double sampleRate, float thresholdDB);

bool hasSpeech(std::span<const float> samples, double sampleRate, float thresholdDB, double minimumMs);

}
