/*
 * Reduces an audio file to count bar heights. Each frame's channels are averaged, each slice's RMS
 * is taken, and every value is then divided by the largest.
 */
#include "Waveform.h"

#include "AudioFile.h"

#include <algorithm>
#include <cmath>

namespace Waveform {

std::expected<std::vector<float>, Error> peaks(const QString& path, qint64 count)
{
    if (count < 1) return std::vector<float>{};
    auto file = AudioFile::open(path);
    if (!file) return std::unexpected(file.error());
    const auto buffer = file->readAll();
    if (!buffer) return std::unexpected(Failure::unreadable);

    const qint64 frames = buffer->frameLength();
    std::vector<float> result(size_t(count), 0.0f);
    if (frames == 0) return result;

    const int channels = buffer->channelCount();
    for (qint64 i = 0; i < count; ++i) {
        const qint64 start = frames * i / count;
        // Example: 10 frames and 4 bars give slices 0–2, 2–5, 5–7 and 7–10; with more bars than
        // frames each slice is widened to at least one frame.
        const qint64 end = std::min(std::max(start + 1, frames * (i + 1) / count), frames);
        double sum = 0;
        for (qint64 f = start; f < end; ++f) {
            double value = 0;
            for (const auto& channel : buffer->channels)
                value += channel[size_t(f)];
            value /= channels;
            sum += value * value;
        }
        result[size_t(i)] = float(std::sqrt(sum / double(std::max<qint64>(end - start, 1))));
    }

    const float largest = *std::max_element(result.begin(), result.end());
    // The negated test also gives all zeros when the largest value is NaN, not only when it is
    // zero.
    if (!(largest > 0)) return std::vector<float>(size_t(count), 0.0f);
    for (float& peak : result)
        peak /= largest;
    return result;
}

}
