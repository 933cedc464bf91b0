#pragma once
#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <span>
#include <vector>

// The WAV form of takes and interface sounds: 16-bit PCM mono, a 44-byte header and
// the samples, nothing else.
namespace WAV {

struct Decoded {
    std::vector<qint16> samples;
    qint64 sampleRate = 0;

    friend bool operator==(const Decoded&, const Decoded&) = default;
};

// The caller keeps 36 + 2n below 2^32 and the rate within 0 ... 2 147 483 647.
QByteArray encode(std::span<const qint16> samples, qint64 sampleRate);

// Reads 16-bit mono PCM back from any RIFF/WAVE file laid out that way (other chunks
// are skipped); absent for anything else.
std::optional<Decoded> decode(QByteArrayView bytes);

// Each sample divided by 32 768.
std::vector<float> floatSamples(std::span<const qint16> samples);

}
