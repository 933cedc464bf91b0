/*
 * Converts whole in-memory recordings to mono at a target rate with FFmpeg's resampler, and reads
 * audio files through AudioFile. convert is the only conversion path. It checks rates and channel
 * lengths, then builds a context whose mix matrix averages the channels. It feeds every frame in
 * one call and flushes with no input until nothing more comes out. monoFloats and the buffer form
 * of takeSamples differ only in target rate, sample format and size estimates, while the path form
 * reads the file first and refuses one without frames.
 */
#include "Resample.h"

#include "AudioFile.h"
#include "FFmpegError.h"
#include "FFmpegLibrary.h"
#include "NaloSpeechInfo.h"

#include <climits>
#include <cmath>
#include <memory>

namespace {

struct SwrDeleter {
    // swr_free takes a pointer to the pointer, so the local copy is what it clears; unique_ptr
    // calls this only for a non-null context.
    void operator()(SwrContext* s) const { ffmpeg().swr_free(&s); }
};

// The resampler works in whole samples per second.
std::optional<int> wholeRate(double rate)
{
    if (!std::isfinite(rate)) return std::nullopt;
    // 44100.4 becomes 44100; 0.4 rounds to 0 and, like NaN or anything beyond INT_MAX, gives none.
    const double rounded = std::round(rate);
    if (rounded < 1 || rounded > INT_MAX) return std::nullopt;
    return int(rounded);
}

// Converts the whole buffer to one channel of Sample at outRate: the input is handed
// over once and the resampler is then flushed, so its filter tail comes out too.
template <class Sample>
std::expected<std::vector<Sample>, Resample::Failure> convert(const AudioBuffer& input, double outRate,
                                                              AVSampleFormat outFormat, double capacity, size_t reserve)
{
    using Resample::Failure;
    const qint64 frames = input.frameLength();
    // An empty buffer returns an empty result before any check, so even an invalid rate passes
    // when there are no frames.
    if (frames == 0) return std::vector<Sample>{};

    const int channels = input.channelCount();
    const auto inRate = wholeRate(input.sampleRate);
    const auto targetRate = wholeRate(outRate);
    // swr_convert counts input frames as int, hence the INT_MAX bound.
    if (!inRate || !targetRate || channels < 1 || frames > INT_MAX)
        return std::unexpected(Failure::unsupportedFormat());
    // Each channel is handed over as a plane of exactly `frames` samples, so a shorter one would
    // be read past its end.
    for (const auto& channel : input.channels)
        if (qint64(channel.size()) != frames) return std::unexpected(Failure::unsupportedFormat());

    AVChannelLayout inLayout{};
    ffmpeg().av_channel_layout_default(&inLayout, channels);
    AVChannelLayout outLayout{};
    ffmpeg().av_channel_layout_default(&outLayout, 1);
    SwrContext* raw = nullptr;
    // The input is planar float with one plane per channel; the output is a single channel in
    // outFormat.
    const int opened = ffmpeg().swr_alloc_set_opts2(&raw, &outLayout, outFormat, *targetRate, &inLayout,
                                                    AV_SAMPLE_FMT_FLTP, *inRate, 0, nullptr);
    // Ownership is taken before `opened` is checked, so the context is freed on every return path.
    std::unique_ptr<SwrContext, SwrDeleter> swr(raw);
    ffmpeg().av_channel_layout_uninit(&inLayout);
    if (opened < 0) return std::unexpected(Failure::unsupportedFormat());
    // Mix down as the mean of the channels, whatever their layout.
    std::vector<double> matrix(size_t(channels), 1.0 / channels);
    if (ffmpeg().swr_set_matrix(swr.get(), matrix.data(), channels) < 0 || ffmpeg().swr_init(swr.get()) < 0)
        return std::unexpected(Failure::unsupportedFormat());

    // The negated comparison also rejects a NaN capacity; otherwise capacity is truncated to the
    // size of each output chunk.
    if (!(capacity < double(INT_MAX))) return std::unexpected(Failure::conversion(QStringLiteral("no output buffer")));
    const int chunk = int(capacity);
    std::vector<Sample> out(static_cast<size_t>(chunk));
    auto* outData = reinterpret_cast<uint8_t*>(out.data());

    std::vector<const uint8_t*> planes;
    for (const auto& channel : input.channels)
        planes.push_back(reinterpret_cast<const uint8_t*>(channel.data()));

    std::vector<Sample> result;
    result.reserve(reserve);
    // The first call takes all input but returns at most `chunk` samples; the rest stays in the
    // context and the calls with null input drain it, filter tail included, until one returns 0.
    int produced = ffmpeg().swr_convert(swr.get(), &outData, chunk, planes.data(), int(frames));
    while (produced != 0) {
        // A negative count is an FFmpeg error code, turned into its message.
        if (produced < 0) return std::unexpected(Failure::conversion(FFmpegError::from(produced).message));
        result.insert(result.end(), out.begin(), out.begin() + produced);
        produced = ffmpeg().swr_convert(swr.get(), &outData, chunk, nullptr, 0);
    }
    return result;
}

}

namespace Resample {

std::expected<AudioBuffer, Error> readBuffer(const QString& path)
{
    auto file = AudioFile::open(path);
    if (!file) return std::unexpected(file.error());
    auto buffer = file->readAll();
    if (!buffer) return std::unexpected(buffer.error());
    return std::move(*buffer);
}

std::expected<std::vector<float>, Failure> monoFloats(const AudioBuffer& buffer, double sampleRate)
{
    const double frames = double(buffer.frameLength());
    // The expected output length plus a margin of 1024: 48 000 frames from 48 kHz to 16 kHz gives
    // 16 000 + 1024 = 17 024 per call.
    const double capacity = std::max(frames * sampleRate / buffer.sampleRate + 1024, 1024.0);
    return convert<float>(buffer, sampleRate, AV_SAMPLE_FMT_FLT, capacity, 0);
}

std::optional<AudioBuffer> buffer(std::span<const float> samples, double sampleRate)
{
    // The rate only has to round to a valid whole rate; the unrounded value is what is stored.
    if (!wholeRate(sampleRate)) return std::nullopt;
    AudioBuffer result;
    result.sampleRate = sampleRate;
    result.channels.emplace_back(samples.begin(), samples.end());
    return result;
}

std::expected<std::vector<qint16>, Failure> takeSamples(const AudioBuffer& buffer)
{
    const double ratio = double(NaloSpeechInfo::sampleRate) / buffer.sampleRate;
    const double frames = double(buffer.frameLength());
    const double capacity = std::max(frames * ratio + 1024, 1024.0);
    // Only a hint for the result's capacity: 48 000 frames at 48 kHz give 16 016, and a non-finite
    // or oversized value reserves nothing.
    const double reserve = std::floor(ratio * frames) + 16;
    return convert<qint16>(buffer, double(NaloSpeechInfo::sampleRate), AV_SAMPLE_FMT_S16, capacity,
                           std::isfinite(reserve) && reserve < double(INT_MAX) ? size_t(reserve) : 0);
}

std::expected<std::vector<qint16>, Error> takeSamples(const QString& path)
{
    auto file = AudioFile::open(path);
    if (!file) return std::unexpected(file.error());
    auto buffer = file->readAll();
    if (!buffer) return std::unexpected(buffer.error());
    // The whole file is read into a buffer of exactly its length, and an empty file has none.
    if (buffer->frameLength() == 0) return std::unexpected(Failure::unsupportedFormat());
    auto samples = takeSamples(*buffer);
    if (!samples) return std::unexpected(samples.error());
    return std::move(*samples);
}

}
