#pragma once
#include <QtGlobal>

#include <vector>

// PCM audio in the processing format: 32-bit float samples, one list per channel
// (non-interleaved). Every channel holds frameLength() samples.
struct AudioBuffer {
    double sampleRate = 0;
    std::vector<std::vector<float>> channels;

    int channelCount() const { return int(channels.size()); }
    qint64 frameLength() const { return channels.empty() ? 0 : qint64(channels.front().size()); }
};
