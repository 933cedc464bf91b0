/*
 * Writes and reads the RIFF/WAVE layout for 16-bit mono PCM with little-endian fields. encode
 * always writes the same 44-byte header followed by the samples. decode walks the chunks from byte
 * 12, notes whether a fmt chunk describes 16-bit mono integer PCM, and reads samples from the
 * first data chunk it reaches.
 */
#include "WAV.h"

#include <QtEndian>

namespace {

void appendU32(QByteArray& out, quint32 v)
{
    char bytes[4];
    qToLittleEndian(v, bytes);
    out.append(bytes, 4);
}

void appendU16(QByteArray& out, quint16 v)
{
    char bytes[2];
    qToLittleEndian(v, bytes);
    out.append(bytes, 2);
}

quint32 readU32(QByteArrayView b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.data() + at);
}
quint16 readU16(QByteArrayView b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.data() + at);
}

}

namespace WAV {

QByteArray encode(std::span<const qint16> samples, qint64 sampleRate)
{
    // Example: 2425 samples give a data size of 4850 bytes and a RIFF size of 4886 (36 + 4850).
    const auto dataSize = quint32(samples.size() * 2);
    QByteArray out;
    out.reserve(qsizetype(44 + samples.size() * 2));
    out.append("RIFF", 4);
    appendU32(out, 36 + dataSize);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    appendU32(out, 16);
    appendU16(out, 1);  // integer PCM
    appendU16(out, 1);  // mono
    appendU32(out, quint32(sampleRate));
    appendU32(out, quint32(sampleRate * 2));
    appendU16(out, 2);
    appendU16(out, 16);
    out.append("data", 4);
    appendU32(out, dataSize);
    for (qint16 s : samples)
        appendU16(out, quint16(s));
    return out;
}

std::optional<Decoded> decode(QByteArrayView bytes)
{
    const qint64 size = bytes.size();
    if (size < 12 || bytes.first(4) != "RIFF" || bytes.sliced(8, 4) != "WAVE") return std::nullopt;

    bool formatAccepted = false;
    qint64 sampleRate = 0;
    qint64 chunk = 12;
    for (;;) {
        if (size - chunk < 8) return std::nullopt;
        const QByteArrayView id = bytes.sliced(chunk, 4);
        const qint64 chunkSize = readU32(bytes, chunk + 4);
        // A fmt chunk is read only when 24 bytes remain from its start; the format, channels, rate
        // and bits fields sit at offsets 8, 10, 12 and 22.
        if (id == "fmt " && size - chunk >= 24) {
            formatAccepted = readU16(bytes, chunk + 8) == 1      // integer PCM
                             && readU16(bytes, chunk + 10) == 1  // mono
                             && readU16(bytes, chunk + 22) == 16;
            sampleRate = readU32(bytes, chunk + 12);
        } else if (id == "data") {
            if (!formatAccepted || sampleRate < 1) return std::nullopt;
            // A data size that runs past the end is cut to the bytes present, and an odd trailing
            // byte is dropped.
            const qint64 end = std::min(chunk + 8 + chunkSize, size);
            Decoded result;
            result.sampleRate = sampleRate;
            if (end > chunk + 8) result.samples.reserve(size_t((end - chunk - 8) / 2));
            for (qint64 at = chunk + 8; at + 2 <= end; at += 2)
                result.samples.push_back(qint16(readU16(bytes, at)));
            return result;
        }
        // Example: a 17-byte chunk at 12 puts the next header at 12 + 8 + 17 + 1 = 38.
        chunk += 8 + chunkSize + (chunkSize & 1);  // odd-sized chunks carry a pad byte
    }
}

std::vector<float> floatSamples(std::span<const qint16> samples)
{
    std::vector<float> out;
    out.reserve(samples.size());
    for (qint16 s : samples)
        out.push_back(float(s) * (1.0f / 32768.0f));
    return out;
}

}
