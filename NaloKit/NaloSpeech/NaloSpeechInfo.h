#pragma once
#include <QtGlobal>

// The take format: every recorded answer is mono 16-bit PCM at this rate.
namespace NaloSpeechInfo {
inline constexpr qint64 sampleRate = 16000;
// The longest take the application records, in seconds.
inline constexpr double maxSeconds = 15.0;
}
