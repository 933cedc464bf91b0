/*
 * Decodes a recording for playback by reading it whole through AudioFile as planar float channels,
 * then pushing those planes in chunks through an FFmpeg filter graph. The graph runs abuffer, then
 * atempo when the rate is not 1, then aformat, then abuffersink, and its packed 16-bit mono or
 * stereo output is appended to a PcmClip. decode clamps the rate and hands the buffer to filter;
 * seconds takes the length from the stream header, else decodes and counts frames. Each FFmpeg
 * object is held by a unique_ptr whose deleter calls the matching free function, so every early
 * return releases what was allocated.
 */
#include "PlaybackDecoder.h"

#include "AudioFile.h"
#include "FFmpegError.h"
#include "FFmpegLibrary.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

struct GraphDeleter {
    void operator()(AVFilterGraph* g) const { ffmpeg().avfilter_graph_free(&g); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { ffmpeg().av_frame_free(&f); }
};
struct InOutDeleter {
    void operator()(AVFilterInOut* io) const { ffmpeg().avfilter_inout_free(&io); }
};
struct FormatDeleter {
    void operator()(AVFormatContext* f) const { ffmpeg().avformat_close_input(&f); }
};

using Frame = std::unique_ptr<AVFrame, FrameDeleter>;

// Frames per input frame pushed into the graph; a 10000-frame buffer goes in as 4096, 4096 and
// 1808.
constexpr int chunkFrames = 4096;

std::unexpected<AudioFileError> failure(int code)
{
    return std::unexpected(FFmpegError::from(code));
}

// Appends the packed 16-bit samples of a filtered frame.
void append(const AVFrame& frame, PcmClip& clip)
{
    // The aformat stage makes every output frame packed s16, so all channels interleave in
    // data[0]; 1024 stereo samples come to 1024 * 2 * 2 = 4096 bytes.
    const qsizetype bytes = qsizetype(frame.nb_samples) * frame.ch_layout.nb_channels * qsizetype(sizeof(qint16));
    clip.samples.append(reinterpret_cast<const char*>(frame.data[0]), bytes);
}

// Takes every frame the graph has ready; EOF once the flushed graph is empty.
int drain(AVFilterContext* sink, AVFrame* frame, PcmClip& clip)
{
    for (;;) {
        const int rc = ffmpeg().av_buffersink_get_frame(sink, frame);
        // EAGAIN means the graph wants more input and becomes 0 so the caller keeps feeding; EOF
        // is passed on so the flush can see the graph is done.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return rc == AVERROR_EOF ? rc : 0;
        if (rc < 0) return rc;
        append(*frame, clip);
        // Unreferenced so the same frame can take the next output.
        ffmpeg().av_frame_unref(frame);
    }
}

// The decoded buffer through atempo (when the rate is not 1) and into packed 16-bit
// samples of one or two channels.
std::expected<PcmClip, AudioFileError> filter(const AudioBuffer& buffer, double rate)
{
    const int channels = buffer.channelCount();
    const int sampleRate = int(buffer.sampleRate);
    // One channel stays mono; two or more are asked of aformat as stereo, so a six-channel file
    // comes out in two.
    const int outChannels = std::min(channels, 2);
    PcmClip clip{sampleRate, outChannels, {}};
    // An empty buffer gives an empty clip that still carries the rate and channel count, without
    // building a graph.
    if (buffer.frameLength() == 0) return clip;

    std::unique_ptr<AVFilterGraph, GraphDeleter> graph(ffmpeg().avfilter_graph_alloc());
    if (!graph) return failure(AVERROR(ENOMEM));
    graph->nb_threads = 1;

    AVChannelLayout layout{};
    ffmpeg().av_channel_layout_default(&layout, channels);
    char layoutName[64] = {};
    ffmpeg().av_channel_layout_describe(&layout, layoutName, sizeof layoutName);
    // Describes the planar float input with the default layout for the channel count and a time
    // base of one over the rate, so pts counts frames; a 44100 Hz stereo file gives
    // sample_rate=44100:sample_fmt=fltp:channel_layout=stereo:time_base=1/44100.
    const QByteArray sourceArgs = QStringLiteral("sample_rate=%1:sample_fmt=fltp:channel_layout=%2:time_base=1/%1")
                                      .arg(sampleRate)
                                      .arg(QString::fromLatin1(layoutName))
                                      .toLatin1();
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    int rc = ffmpeg().avfilter_graph_create_filter(&source, ffmpeg().avfilter_get_by_name("abuffer"), "in",
                                                   sourceArgs.constData(), nullptr, graph.get());
    if (rc < 0) return failure(rc);
    if ((rc = ffmpeg().avfilter_graph_create_filter(&sink, ffmpeg().avfilter_get_by_name("abuffersink"), "out", nullptr,
                                                    nullptr, graph.get()))
        < 0)
        return failure(rc);

    QByteArray chain;
    // At rate 1.5 on stereo the chain reads
    // atempo=1.5,aformat=sample_fmts=s16:channel_layouts=stereo.
    if (rate != 1.0) chain += "atempo=" + QByteArray::number(rate, 'g', 6) + ',';
    chain += "aformat=sample_fmts=s16:channel_layouts=";
    chain += outChannels == 1 ? "mono" : "stereo";

    // outputs names the source "in" as the open end the chain reads from, inputs names the sink
    // "out" as the end it writes to.
    std::unique_ptr<AVFilterInOut, InOutDeleter> outputs(ffmpeg().avfilter_inout_alloc());
    std::unique_ptr<AVFilterInOut, InOutDeleter> inputs(ffmpeg().avfilter_inout_alloc());
    if (!outputs || !inputs) return failure(AVERROR(ENOMEM));
    outputs->name = ffmpeg().av_strdup("in");
    outputs->filter_ctx = source;
    inputs->name = ffmpeg().av_strdup("out");
    inputs->filter_ctx = sink;
    // The parse updates both lists through their pointers, so they are handed over raw and
    // whatever it leaves is freed right after, on success or failure alike.
    AVFilterInOut* in = inputs.release();
    AVFilterInOut* out = outputs.release();
    rc = ffmpeg().avfilter_graph_parse_ptr(graph.get(), chain.constData(), &in, &out, nullptr);
    ffmpeg().avfilter_inout_free(&in);
    ffmpeg().avfilter_inout_free(&out);
    if (rc < 0) return failure(rc);
    if ((rc = ffmpeg().avfilter_graph_config(graph.get(), nullptr)) < 0) return failure(rc);

    Frame input(ffmpeg().av_frame_alloc());
    Frame output(ffmpeg().av_frame_alloc());
    if (!input || !output) return failure(AVERROR(ENOMEM));
    const qint64 frames = buffer.frameLength();
    for (qint64 start = 0; start < frames; start += chunkFrames) {
        const int count = int(std::min<qint64>(chunkFrames, frames - start));
        input->nb_samples = count;
        input->format = AV_SAMPLE_FMT_FLTP;
        input->sample_rate = sampleRate;
        // pts is the chunk's first frame index, matching the 1/sampleRate time base.
        input->pts = start;
        // av_frame_unref resets every field of the frame, so layout, format, rate and buffer are
        // set again for each chunk.
        if ((rc = ffmpeg().av_channel_layout_copy(&input->ch_layout, &layout)) < 0) return failure(rc);
        if ((rc = ffmpeg().av_frame_get_buffer(input.get(), 0)) < 0) return failure(rc);
        // Copies count floats of each channel's plane, starting at frame start.
        for (int c = 0; c < channels; ++c)
            std::memcpy(input->extended_data[c], buffer.channels[size_t(c)].data() + start,
                        size_t(count) * sizeof(float));
        rc = ffmpeg().av_buffersrc_add_frame(source, input.get());
        ffmpeg().av_frame_unref(input.get());
        if (rc < 0) return failure(rc);
        // Collects what this chunk has produced before the next one goes in.
        if ((rc = drain(sink, output.get(), clip)) < 0) return failure(rc);
    }
    // A null frame ends the input, so atempo releases what it still holds; the drain then ends
    // with EOF, which counts as success.
    if ((rc = ffmpeg().av_buffersrc_add_frame(source, nullptr)) < 0) return failure(rc);
    if ((rc = drain(sink, output.get(), clip)) < 0 && rc != AVERROR_EOF) return failure(rc);
    return clip;
}

}

namespace PlaybackDecoder {

std::expected<PcmClip, AudioFileError> decode(const QString& path, double rate)
{
    // A rate that is not finite plays at normal speed; the rest is clamped, so 3.0 becomes 2.0 and
    // 0.2 becomes 0.5.
    if (!std::isfinite(rate)) rate = 1.0;
    rate = std::clamp(rate, slowestRate, fastestRate);
    auto file = AudioFile::open(path);
    if (!file) return std::unexpected(file.error());
    // The rate has to fit PcmClip's int field and the int used for the filter arguments.
    if (file->sampleRate() > INT_MAX) return failure(AVERROR_INVALIDDATA);
    auto buffer = file->readAll();
    if (!buffer) return std::unexpected(buffer.error());
    return filter(*buffer, rate);
}

std::optional<double> seconds(const QString& path)
{
    AVFormatContext* raw = nullptr;
    AVDictionary* options = nullptr;
    // Restricts opening to the file protocol.
    ffmpeg().av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = ffmpeg().avformat_open_input(&raw, FFmpegError::fileUrl(path).constData(), nullptr, &options);
    ffmpeg().av_dict_free(&options);
    if (opened < 0) return std::nullopt;
    std::unique_ptr<AVFormatContext, FormatDeleter> format(raw);
    if (ffmpeg().avformat_find_stream_info(format.get(), nullptr) < 0) return std::nullopt;
    const int index = ffmpeg().av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) return std::nullopt;
    const AVStream* stream = format->streams[index];
    const int sampleRate = stream->codecpar->sample_rate;
    if (sampleRate <= 0) return std::nullopt;
    // A header length of 90000 in a 1/90000 time base at 48000 Hz rescales to 48000 frames, which
    // is 1.0 second.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration >= 0) {
        const qint64 frameCount = ffmpeg().av_rescale_q(stream->duration, stream->time_base, AVRational{1, sampleRate});
        return double(frameCount) / sampleRate;
    }
    // The header probe is closed before the file is opened again for a full decode.
    format.reset();
    // Without a length in the header, the frames are counted.
    auto file = AudioFile::open(path);
    if (!file) return std::nullopt;
    auto buffer = file->readAll();
    if (!buffer) return std::nullopt;
    // The decoded frame count over the rate from the stream header.
    return double(buffer->frameLength()) / sampleRate;
}

}
