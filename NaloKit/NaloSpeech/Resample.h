#pragma once
#include "AudioBuffer.h"
#include "AudioFileError.h"

#include <QString>

#include <expected>
#include <optional>
#include <span>
#include <variant>
#include <vector>

// Sample-rate and channel conversion of whole recordings in one pass, and reading
// audio files into memory. Stateless; callable from any thread.
namespace Resample {

struct Failure {
    enum class Kind { conversion, unsupportedFormat };
    Kind kind = Kind::unsupportedFormat;
    QString message;  // only for conversion

    static Failure conversion(QString message) { return {Kind::conversion, std::move(message)}; }
    static Failure unsupportedFormat() { return {Kind::unsupportedFormat, {}}; }
    friend bool operator==(const Failure&, const Failure&) = default;
};

// A file or codec error while opening or reading, or a conversion failure.
using Error = std::variant<AudioFileError, Failure>;

// The whole file in its processing format (32-bit float, one list per channel).
std::expected<AudioBuffer, Error> readBuffer(const QString& path);

// The buffer mixed down to one channel at the given rate, as 32-bit floats.
std::expected<std::vector<float>, Failure> monoFloats(const AudioBuffer& buffer, double sampleRate);

// One channel of samples at the rate; absent when the rate can't describe a format.
std::optional<AudioBuffer> buffer(std::span<const float> samples, double sampleRate);

// The buffer converted to the take format: mono 16-bit at 16 000 Hz.
std::expected<std::vector<qint16>, Failure> takeSamples(const AudioBuffer& buffer);

// The file converted to the take format. Unlike readBuffer, a file without any frames
// is a failure (unsupportedFormat), not an empty result.
std::expected<std::vector<qint16>, Error> takeSamples(const QString& path);

}
