/*
 * Decodes the best audio stream of a local file into per-channel float buffers through the codec
 * library. open() sets up the demuxer and decoder in an Impl and requires at least one channel and
 * a positive sample rate. readAll() then feeds every packet of that stream to the decoder and
 * passes each decoded frame to Impl::append. Impl::append converts the frame's samples to floats
 * according to their sample format and layout. Impl owns the library contexts and frees them when
 * the AudioFile is destroyed.
 */
#include "AudioFile.h"

#include "FFmpegError.h"
#include "FFmpegLibrary.h"

namespace {

// These deleters let unique_ptr release packets and frames through the library's own free
// functions on every early return of readAll.
struct PacketDeleter {
    void operator()(AVPacket* p) const { ffmpeg().av_packet_free(&p); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { ffmpeg().av_frame_free(&f); }
};

// Maps one sample to a float with full scale at 1.0; the template is only declared, so a sample
// type without a specialization fails to link.
template <class T>
float toFloat(T v);
template <>
float toFloat(uint8_t v)
{
    // Unsigned 8-bit samples are centred on 128: 0 gives -1.0, 128 gives 0.0 and 255 gives
    // 0.9921875.
    return float((int(v) - 128) / 128.0);
}
template <>
float toFloat(int16_t v)
{
    // Dividing by 2^15 makes -32768 exactly -1.0 and 16384 exactly 0.5, while 32767 stays just
    // below 1.
    return float(v / 32768.0);
}
template <>
float toFloat(int32_t v)
{
    return float(v / 2147483648.0);
}
template <>
float toFloat(int64_t v)
{
    // The value is converted to double before dividing by 2^63, so only precision is lost, not
    // range.
    return float(double(v) / 9223372036854775808.0);
}
template <>
float toFloat(float v)
{
    return v;
}
template <>
float toFloat(double v)
{
    return float(v);
}

// Appends the frame's samples to each channel's list. Planar data has one plane per channel, while
// packed data interleaves the channels in plane 0. With two channels, sample i of channel c sits
// at index 2i + c.
template <class T>
void appendSamples(const AVFrame& frame, bool planar, std::vector<std::vector<float>>& channels)
{
    const int count = frame.nb_samples;
    // The channel count comes from the buffer, which append has already matched to the frame.
    const int channelCount = int(channels.size());
    for (int c = 0; c < channelCount; ++c) {
        auto& out = channels[c];
        if (planar) {
            const auto* in = reinterpret_cast<const T*>(frame.extended_data[c]);
            for (int i = 0; i < count; ++i)
                out.push_back(toFloat(in[i]));
        } else {
            const auto* in = reinterpret_cast<const T*>(frame.extended_data[0]);
            for (int i = 0; i < count; ++i)
                out.push_back(toFloat(in[i * channelCount + c]));
        }
    }
}

}

struct AudioFile::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    int stream = -1;

    ~Impl()
    {
        ffmpeg().avcodec_free_context(&codec);
        ffmpeg().avformat_close_input(&format);
    }

    // Appends one decoded frame; a frame whose layout or rate differs from the stream's is invalid.
    int append(const AVFrame& frame, AudioBuffer& buffer) const
    {
        // The buffer takes its channel count and rate from the codec before reading starts, so a
        // frame that changes them mid-stream would misalign the channel lists; such a frame is
        // refused instead.
        if (frame.ch_layout.nb_channels != buffer.channelCount() || frame.sample_rate != int(buffer.sampleRate))
            return AVERROR_INVALIDDATA;
        const auto format = AVSampleFormat(frame.format);
        const bool planar = ffmpeg().av_sample_fmt_is_planar(format);
        // The planar and packed variants of a format map to the same packed format; the planar
        // flag above tells appendSamples how to index the data.
        switch (ffmpeg().av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_U8:
            appendSamples<uint8_t>(frame, planar, buffer.channels);
            break;
        case AV_SAMPLE_FMT_S16:
            appendSamples<int16_t>(frame, planar, buffer.channels);
            break;
        case AV_SAMPLE_FMT_S32:
            appendSamples<int32_t>(frame, planar, buffer.channels);
            break;
        case AV_SAMPLE_FMT_S64:
            appendSamples<int64_t>(frame, planar, buffer.channels);
            break;
        case AV_SAMPLE_FMT_FLT:
            appendSamples<float>(frame, planar, buffer.channels);
            break;
        case AV_SAMPLE_FMT_DBL:
            appendSamples<double>(frame, planar, buffer.channels);
            break;
        default:
            // Any other sample format is refused as invalid data.
            return AVERROR_INVALIDDATA;
        }
        return 0;
    }

    // Hands every frame the decoder has ready to the buffer.
    int receiveFrames(AVFrame* frame, AudioBuffer& buffer) const
    {
        for (;;) {
            const int rc = ffmpeg().avcodec_receive_frame(codec, frame);
            // EAGAIN means the decoder wants another packet, and EOF means it is drained; either
            // ends this round without an error.
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;
            if (rc < 0) return rc;
            const int appended = append(*frame, buffer);
            // The frame is unreferenced before an append error is returned, so the reused frame
            // carries no data into the next call.
            ffmpeg().av_frame_unref(frame);
            if (appended < 0) return appended;
        }
    }
};

AudioFile::AudioFile(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
AudioFile::AudioFile(AudioFile&&) noexcept = default;
AudioFile& AudioFile::operator=(AudioFile&&) noexcept = default;
AudioFile::~AudioFile() = default;

std::expected<AudioFile, AudioFileError> AudioFile::open(const QString& path)
{
    auto impl = std::make_unique<Impl>();
    AVDictionary* options = nullptr;
    // The path goes in as a file URL with only the file protocol allowed, and the options are
    // freed right after, whether the open succeeded or not.
    ffmpeg().av_dict_set(&options, "protocol_whitelist", "file", 0);
    int rc = ffmpeg().avformat_open_input(&impl->format, FFmpegError::fileUrl(path).constData(), nullptr, &options);
    ffmpeg().av_dict_free(&options);
    if (rc < 0) return std::unexpected(FFmpegError::from(rc));
    // On any failure from here on, the Impl destructor frees whatever was opened so far.
    if ((rc = ffmpeg().avformat_find_stream_info(impl->format, nullptr)) < 0)
        return std::unexpected(FFmpegError::from(rc));

    const AVCodec* decoder = nullptr;
    // The returned value is the chosen stream's index, and decoder is set to that stream's
    // decoder.
    rc = ffmpeg().av_find_best_stream(impl->format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (rc < 0) return std::unexpected(FFmpegError::from(rc));
    impl->stream = rc;

    impl->codec = ffmpeg().avcodec_alloc_context3(decoder);
    if (!impl->codec) return std::unexpected(FFmpegError::from(AVERROR(ENOMEM)));
    if ((rc = ffmpeg().avcodec_parameters_to_context(impl->codec, impl->format->streams[impl->stream]->codecpar)) < 0)
        return std::unexpected(FFmpegError::from(rc));
    if ((rc = ffmpeg().avcodec_open2(impl->codec, decoder, nullptr)) < 0) return std::unexpected(FFmpegError::from(rc));
    // A stream with zero channels or a zero rate would give readAll an empty channel list or a
    // zero rate, so it is refused here.
    if (impl->codec->ch_layout.nb_channels < 1 || impl->codec->sample_rate < 1)
        return std::unexpected(FFmpegError::from(AVERROR_INVALIDDATA));
    return AudioFile(std::move(impl));
}

double AudioFile::sampleRate() const
{
    return m_impl->codec->sample_rate;
}

int AudioFile::channelCount() const
{
    return m_impl->codec->ch_layout.nb_channels;
}

std::expected<AudioBuffer, AudioFileError> AudioFile::readAll()
{
    AudioBuffer buffer;
    // The buffer is shaped from the codec's values, and append then holds every frame to them.
    buffer.sampleRate = sampleRate();
    buffer.channels.resize(size_t(channelCount()));

    std::unique_ptr<AVPacket, PacketDeleter> packet(ffmpeg().av_packet_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> frame(ffmpeg().av_frame_alloc());
    if (!packet || !frame) return std::unexpected(FFmpegError::from(AVERROR(ENOMEM)));

    for (;;) {
        int rc = ffmpeg().av_read_frame(m_impl->format, packet.get());
        if (rc == AVERROR_EOF) break;
        if (rc < 0) return std::unexpected(FFmpegError::from(rc));
        // Packets of other streams are not sent but are still unreferenced, and rc keeps the
        // non-negative read result so they pass the error check below.
        if (packet->stream_index == m_impl->stream) rc = ffmpeg().avcodec_send_packet(m_impl->codec, packet.get());
        ffmpeg().av_packet_unref(packet.get());
        if (rc < 0) return std::unexpected(FFmpegError::from(rc));
        // Frames are collected after each packet, so the decoder's output is emptied before the
        // next packet is sent.
        if ((rc = m_impl->receiveFrames(frame.get(), buffer)) < 0) return std::unexpected(FFmpegError::from(rc));
    }
    // A null packet switches the decoder to draining; EOF here means it was already draining,
    // which is not an error.
    int rc = ffmpeg().avcodec_send_packet(m_impl->codec, nullptr);
    if (rc < 0 && rc != AVERROR_EOF) return std::unexpected(FFmpegError::from(rc));
    // This last receive collects the frames the decoder held back until the end of the stream.
    if ((rc = m_impl->receiveFrames(frame.get(), buffer)) < 0) return std::unexpected(FFmpegError::from(rc));
    return buffer;
}
