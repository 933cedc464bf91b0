/*
 * Header-only helpers that generate test signals and turn them into 16-bit PCM and WAV bytes. They
 * also write those bytes to disk and measure the RMS level and pitch of decoded samples.
 */
#pragma once
#include "WAV.h"

#include <QFile>
#include <QtEndian>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

// Small generated signals and files for the audio tests.
namespace AudioTestSupport {

inline std::vector<float> sine(double frequency, double sampleRate, qint64 count, float amplitude = 0.5f)
{
    std::vector<float> out(static_cast<size_t>(count));
    for (qint64 i = 0; i < count; ++i)
        out[size_t(i)] = amplitude * float(std::sin(2 * std::numbers::pi * frequency * double(i) / sampleRate));
    return out;
}

inline std::vector<float> noise(qint64 count, float amplitude, unsigned seed = 7)
{
    // The fixed default seed means every call with the same arguments gives the same samples.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
    std::vector<float> out(static_cast<size_t>(count));
    for (float& x : out)
        x = uniform(random);
    return out;
}

inline std::vector<qint16> toPcm(const std::vector<float>& samples)
{
    std::vector<qint16> out;
    for (float x : samples)
        out.push_back(qint16(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767)));
    return out;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A 16-bit PCM WAV of any channel count; frames are interleaved from the channel lists.
inline QByteArray multiChannelWav(const std::vector<std::vector<float>>& channels, quint32 sampleRate)
{
    const auto channelCount = quint16(channels.size());
    // The frame count comes from the first channel. So there must be at least one channel, and
    // each must be as long as the first.
    const auto frames = quint32(channels.front().size());
    const quint32 dataSize = frames * channelCount * 2;
    QByteArray out;
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF", 4);
    // The RIFF size counts everything after these 8 bytes: the 36 header bytes still to come plus
    // the data. For example, two channels of 24000 frames give 96000 data bytes.
    u32(36 + dataSize);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    u32(16);
    // Format tag 1 is integer PCM. It is followed by the channel count, the sample rate, bytes per
    // second, bytes per frame and bits per sample.
    u16(1);
    u16(channelCount);
    u32(sampleRate);
    u32(sampleRate * channelCount * 2);
    u16(quint16(channelCount * 2));
    u16(16);
    out.append("data", 4);
    u32(dataSize);
    for (quint32 f = 0; f < frames; ++f)
        for (const auto& channel : channels)
            u16(quint16(qint16(std::lround(std::clamp(channel[f], -1.0f, 1.0f) * 32767))));
    return out;
}

inline double rms(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX)
{
    // The end is clipped to the sample count, and an empty range gives 0.
    to = std::min(to, samples.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// Upward zero crossings per second: the frequency of a clean sine.
inline double frequency(const std::vector<float>& samples, double sampleRate)
{
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
    // Dividing by the duration gives crossings per second. For example, a 440 Hz sine over 35280
    // samples at 44100 Hz (0.8 s) crosses upward about 352 times.
    return crossings * sampleRate / double(samples.size());
}

}
