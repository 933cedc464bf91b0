#pragma once
#include "AudioBuffer.h"
#include "Scheduler.h"

#include <mutex>
#include <optional>
#include <vector>

// The samples of the take being recorded: filled by the capture thread buffer by
// buffer, read and emptied by the recorder on the main thread. Every field is touched
// only under the lock.
class SampleCollector {
public:
    struct Drained {
        std::vector<float> samples;
        qint64 buffers = 0;
        double rate = 0;
    };

    // Keeps at most `limit` samples; reserves room for four seconds (or the limit).
    SampleCollector(qint64 limit, double rate);

    // One input buffer that arrived at `arrival` (stamped before this call): mixed down
    // to mono by the mean of its channels, metered, and kept while there is room.
    void append(const AudioBuffer& buffer, Instant arrival);

    // Hands over and resets the samples, the buffer count and the arrival time. Given
    // `until`, the samples estimated from the last arrival to lie after it are dropped
    // (those already refused for the limit count towards them).
    Drained drain(std::optional<Instant> until = std::nullopt);

    // The level of the last buffer, 0 at −60 dBFS and below, 1 at −10 dBFS and above.
    float lastLevel() const;
    std::optional<Instant> lastArrival() const;
    qint64 bufferCount() const;
    double rate() const { return m_rate; }
    qint64 limit() const { return m_limit; }

private:
    mutable std::mutex m_lock;
    std::vector<float> m_samples;
    float m_lastLevel = 0;
    qint64 m_buffers = 0;
    qint64 m_dropped = 0;  // samples refused for the limit since the last drain
    std::optional<Instant> m_lastArrival;
    const double m_rate;
    const qint64 m_limit;
};
