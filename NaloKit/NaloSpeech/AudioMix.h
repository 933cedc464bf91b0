#pragma once
#include "Resample.h"

#include <QString>
#include <QStringList>

#include <expected>

// Joins recordings into one AAC file (mono, 44.1 kHz, 96 kbit/s) for sharing.
namespace AudioMix {

inline constexpr double sampleRate = 44100.0;

// Decodes every clip (any readable audio file) and joins them in order with gap seconds
// of silence between neighbours, then writes the mix to the destination, whose
// extension picks the container ("m4a"). The file is written under a temporary name
// beside the destination and renamed over it only when complete, so a failure never
// leaves a partial file, and a clip that can't be read leaves the destination alone.
// No clips give a valid file without audio. The gap must be finite and not negative.
std::expected<void, Resample::Error> write(const QStringList& clips, double gap, const QString& destination);

}
