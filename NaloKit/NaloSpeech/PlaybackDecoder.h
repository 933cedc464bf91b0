#pragma once
#include "AudioFileError.h"
#include "PcmClip.h"

#include <QString>

#include <expected>
#include <optional>

// Turns a recording into a clip the output device plays. Files are opened with the file
// protocol only. Callable from any thread.
namespace PlaybackDecoder {

// The slowest and fastest playback rates; rates in between keep the voice's pitch.
inline constexpr double slowestRate = 0.5;
inline constexpr double fastestRate = 2.0;

// The whole file as 16-bit samples at its own sample rate, mono or stereo (more channels
// are mixed down to two), played `rate` times as fast (clamped to the range above).
std::expected<PcmClip, AudioFileError> decode(const QString& path, double rate = 1.0);

// The length of the file's audio in seconds (its frame count over its sample rate), from
// the file's header where it says, else by counting the decoded frames; absent when the
// file can't be read as audio.
std::optional<double> seconds(const QString& path);

}
