/*
 * Mixes capture buffers down to mono, meters each one, and holds the samples up to a fixed limit
 * until the main thread drains them. append does the mixing and metering outside the lock and
 * takes the lock only to store the results. drain swaps out the samples and counters together,
 * optionally trimming samples estimated to lie past a cut-off. The mutable fields share one mutex,
 * while the rate and limit are const.
 */
#include "SampleCollector.h"

#include <algorithm>
#include <cmath>

SampleCollector::SampleCollector(qint64 limit, double rate) : m_rate(rate), m_limit(std::max<qint64>(limit, 0))
{
    const double fourSeconds = std::floor(rate * 4);
    // 48 kHz reserves 192 000 samples, capped by the limit; a non-finite rate reserves the whole
    // limit, and a negative limit has already become 0.
    const qint64 room = std::isfinite(fourSeconds) ? std::min(qint64(std::max(fourSeconds, 0.0)), m_limit) : m_limit;
    if (room >= 1) m_samples.reserve(size_t(room));
}

void SampleCollector::append(const AudioBuffer& buffer, Instant arrival)
{
    if (buffer.channels.empty()) return;
    // The shortest channel sets the frame count; a buffer with no channels or no frames leaves the
    // level, counts and arrival untouched.
    size_t frames = buffer.channels.front().size();
    for (const auto& channel : buffer.channels)
        frames = std::min(frames, channel.size());
    if (frames == 0) return;

    // One pass: the mixed value of each frame and the sum of their squares.
    const size_t channelCount = buffer.channels.size();
    const float scale = 1.0f / float(channelCount);
    // The capture thread reuses its scratch buffer instead of allocating per buffer.
    thread_local std::vector<float> mixed;
    mixed.resize(frames);
    double sumOfSquares = 0;
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (size_t c = 0; c < channelCount; ++c)
            sum += buffer.channels[c][i];
        // A single channel is copied exactly, without the scaling multiplication.
        const float value = channelCount == 1 ? sum : sum * scale;
        mixed[i] = value;
        sumOfSquares += double(value) * double(value);
    }
    const double rms = std::sqrt(sumOfSquares / double(frames));
    // The level is dBFS + 60, then divided by 50: rms 0.01 (−40 dBFS) gives 20 / 50 = 0.4, and
    // silence is forced below 0 and clamps to 0.
    const double decibels = rms > 0 ? 20 * std::log10(rms) + 60 : -40;
    const float level = float(std::clamp(decibels / 50, 0.0, 1.0));

    const std::lock_guard lock(m_lock);
    const qint64 held = qint64(m_samples.size());
    // With 100 held, a limit of 150 and 80 frames, 50 are kept and 30 are counted as dropped.
    const qint64 take = held < m_limit ? std::min<qint64>(qint64(frames), m_limit - held) : 0;
    m_samples.insert(m_samples.end(), mixed.begin(), mixed.begin() + take);
    m_dropped += qint64(frames) - take;
    m_lastLevel = level;
    // Every buffer counts, including one refused in full for the limit.
    m_buffers += 1;
    m_lastArrival = arrival;
}

SampleCollector::Drained SampleCollector::drain(std::optional<Instant> until)
{
    const std::lock_guard lock(m_lock);
    Drained out{std::exchange(m_samples, {}), std::exchange(m_buffers, 0), m_rate};
    const qint64 dropped = std::exchange(m_dropped, 0);
    if (until && m_lastArrival && *m_lastArrival > *until) {
        const double late = std::chrono::duration<double>(*m_lastArrival - *until).count();
        // The estimate counts back from the last sample received; samples refused for
        // the limit were the latest ones and are not in hand, so they count first.
        const double extra = std::floor(late * m_rate) - double(dropped);
        // For example, 0.1 s late at 16 kHz gives 1600; minus 600 dropped, the last 1000 samples
        // are removed. A negative result removes none, and one at or above the count removes all.
        const size_t drop = extra >= double(out.samples.size()) ? out.samples.size() : size_t(std::max(extra, 0.0));
        out.samples.resize(out.samples.size() - drop);
    }
    // The arrival is cleared on every drain, with or without `until`.
    m_lastArrival.reset();
    return out;
}

float SampleCollector::lastLevel() const
{
    const std::lock_guard lock(m_lock);
    return m_lastLevel;
}

std::optional<Instant> SampleCollector::lastArrival() const
{
    const std::lock_guard lock(m_lock);
    return m_lastArrival;
}

qint64 SampleCollector::bufferCount() const
{
    const std::lock_guard lock(m_lock);
    return m_buffers;
}
