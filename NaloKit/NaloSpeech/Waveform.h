#pragma once
#include "AudioFileError.h"

#include <QString>

#include <expected>
#include <variant>
#include <vector>

// Bar heights for drawing a recording.
namespace Waveform {

enum class Failure { unreadable };

// The file could not be opened (the library's error), or opened but not read.
using Error = std::variant<AudioFileError, Failure>;

// count values from 0 to 1, one per equal slice of the file's frames: the RMS of the
// channel-mixed samples of the slice, scaled so that the largest is 1 (all zeros for
// a silent or empty file). A count below 1 gives an empty list without opening the file.
std::expected<std::vector<float>, Error> peaks(const QString& path, qint64 count);

}
