/*
 * Joins several audio clips into one mono AAC file. Each clip is read and resampled to the mix
 * rate, and the clips are concatenated with silent gaps between them. The whole mix is encoded by
 * the file-local Encoder into a temporary file beside the destination, which is renamed over the
 * destination only after encoding completes. Encoder must be called in the order open, write,
 * finish: it buffers samples in a FIFO and sends them to the codec in frames of the codec's size,
 * writing each packet the codec returns. Errors from the codec library and from the file system
 * both come back as Resample::Error.
 */
#include "AudioMix.h"

#include "FFmpegError.h"
#include "FFmpegLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

// This is Qt's function for an errno message, declared here for use in systemError.
Q_CORE_EXPORT QString qt_error_string(int errorCode);

namespace {

constexpr int mixRate = int(AudioMix::sampleRate);
// The target bit rate of the AAC encoder, in bits per second.
constexpr int bitRate = 96000;
// Samples handed to the encoder's queue at a time, so no buffer grows with the mix.
constexpr qint64 chunkFrames = 16384;

using Unexpected = std::unexpected<Resample::Error>;

Unexpected codecError(int code)
{
    return Unexpected(FFmpegError::from(code));
}

Unexpected systemError(int code)
{
    // Turns an errno value into the same error type as codec errors, with Qt's message for it.
    return Unexpected(AudioFileError{qt_error_string(code), code});
}

// A fresh, empty file beside the destination, to be renamed over it once complete.
std::expected<QString, Resample::Error> createTemporary(const QString& destination)
{
    const QFileInfo info(destination);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The name is hidden and sits in the destination's directory, for example
        // .clip.m4a.1f3a.part, so the later rename stays on one file system.
        const QString name = info.absolutePath() + u"/." + info.fileName() + u'.'
                             + QString::number(QRandomGenerator::global()->generate64(), 16) + u".part";
        // O_EXCL makes creation fail on an existing name instead of reusing it; the file is closed
        // at once, and only its name is used afterwards.
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        // Only a name clash is retried; any other error ends the attempt, and 100 clashes in a row
        // report EEXIST.
        if (errno != EEXIST) return systemError(errno);
    }
    return systemError(EEXIST);
}

class Encoder {
public:
    // The destructor runs on every path, so an encoder that failed midway through open releases
    // whatever was allocated; the output file is closed only when it was opened.
    ~Encoder()
    {
        if (m_output && m_output->pb) ffmpeg().avio_closep(&m_output->pb);
        ffmpeg().avformat_free_context(m_output);
        ffmpeg().avcodec_free_context(&m_codec);
        if (m_fifo) ffmpeg().av_audio_fifo_free(m_fifo);
        ffmpeg().av_frame_free(&m_frame);
        ffmpeg().av_packet_free(&m_packet);
    }

    // Sets up the AAC encoder and the container named by the destination, writing to path.
    std::expected<void, Resample::Error> open(const QString& path, const QString& destination, bool empty)
    {
        // The format comes from the destination's name, because the temporary path ends in .part.
        const AVOutputFormat* container =
            ffmpeg().av_guess_format(nullptr, QFile::encodeName(destination).constData(), nullptr);
        if (!container) return codecError(AVERROR_MUXER_NOT_FOUND);
        const AVCodec* aac = ffmpeg().avcodec_find_encoder_by_name("aac");
        if (!aac) return codecError(AVERROR_ENCODER_NOT_FOUND);

        // The container is told the destination's name, which some containers check.
        int rc = ffmpeg().avformat_alloc_output_context2(&m_output, container, nullptr,
                                                         QFile::encodeName(destination).constData());
        if (rc < 0) return codecError(rc);
        m_stream = ffmpeg().avformat_new_stream(m_output, nullptr);
        m_codec = ffmpeg().avcodec_alloc_context3(aac);
        m_frame = ffmpeg().av_frame_alloc();
        m_packet = ffmpeg().av_packet_alloc();
        m_fifo = ffmpeg().av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 1, int(chunkFrames));
        // One check covers all five allocations, and whatever did succeed is freed by the
        // destructor.
        if (!m_stream || !m_codec || !m_frame || !m_packet || !m_fifo) return codecError(AVERROR(ENOMEM));

        // The encoder takes planar float, one channel, at the mix rate, which is the same layout
        // the FIFO holds.
        m_codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
        m_codec->sample_rate = mixRate;
        ffmpeg().av_channel_layout_default(&m_codec->ch_layout, 1);
        m_codec->bit_rate = bitRate;
        m_codec->time_base = {1, mixRate};
        // Containers that want codec headers up front make the encoder emit them as extradata.
        if (container->flags & AVFMT_GLOBALHEADER) m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((rc = ffmpeg().avcodec_open2(m_codec, aac, nullptr)) < 0) return codecError(rc);
        if ((rc = ffmpeg().avcodec_parameters_from_context(m_stream->codecpar, m_codec)) < 0) return codecError(rc);
        m_stream->time_base = m_codec->time_base;

        AVDictionary* options = nullptr;
        // Only the file protocol is allowed, as when reading.
        ffmpeg().av_dict_set(&options, "protocol_whitelist", "file", 0);
        rc = ffmpeg().avio_open2(&m_output->pb, FFmpegError::fileUrl(path).constData(), AVIO_FLAG_WRITE, nullptr,
                                 &options);
        ffmpeg().av_dict_free(&options);
        if (rc < 0) return codecError(rc);
        // An MP4 file drops a track without samples; written up front it stays a (silent) audio file.
        if (empty) ffmpeg().av_dict_set(&options, "movflags", "empty_moov", 0);
        // options is null again after the free above, so the header gets the empty_moov flag only
        // for an empty mix, and the dictionary is freed after use.
        rc = ffmpeg().avformat_write_header(m_output, &options);
        ffmpeg().av_dict_free(&options);
        if (rc < 0) return codecError(rc);
        return {};
    }

    std::expected<void, Resample::Error> write(std::span<const float> samples)
    {
        // At most chunkFrames samples go into the FIFO at a time, and full codec frames are
        // encoded after each chunk, so the FIFO holds at most one chunk plus less than one frame.
        for (size_t start = 0; start < samples.size(); start += chunkFrames) {
            const auto chunk = samples.subspan(start, std::min<size_t>(chunkFrames, samples.size() - start));
            // The const is cast away only to match the FIFO's pointer-to-planes signature.
            void* data = const_cast<float*>(chunk.data());
            if (ffmpeg().av_audio_fifo_write(m_fifo, &data, int(chunk.size())) < int(chunk.size()))
                return Unexpected(Resample::Failure::unsupportedFormat());
            // Example: with 1024-sample codec frames, a 16384-sample chunk encodes 16 frames and
            // leaves the FIFO empty.
            while (ffmpeg().av_audio_fifo_size(m_fifo) >= m_codec->frame_size)
                if (auto sent = encodeFrame(m_codec->frame_size); !sent) return sent;
        }
        return {};
    }

    // Encodes what is left (the encoder takes a short last frame), drains it and completes the file.
    std::expected<void, Resample::Error> finish()
    {
        // The remainder, shorter than a frame, is sent as one short last frame.
        if (const int left = ffmpeg().av_audio_fifo_size(m_fifo); left > 0)
            if (auto sent = encodeFrame(left); !sent) return sent;
        // A null frame puts the codec into draining mode, so it gives up the packets it held back.
        int rc = ffmpeg().avcodec_send_frame(m_codec, nullptr);
        if (rc < 0) return codecError(rc);
        if (auto drained = drainPackets(); !drained) return drained;
        if ((rc = ffmpeg().av_write_trailer(m_output)) < 0) return codecError(rc);
        // Closing the output is checked because a failed close can leave the file incomplete, and
        // the destructor then finds pb already null.
        if ((rc = ffmpeg().avio_closep(&m_output->pb)) < 0) return codecError(rc);
        return {};
    }

private:
    std::expected<void, Resample::Error> encodeFrame(int frames)
    {
        // Each frame is unreferenced and given new buffers, so nothing the codec received earlier
        // is overwritten.
        ffmpeg().av_frame_unref(m_frame);
        m_frame->nb_samples = frames;
        m_frame->format = AV_SAMPLE_FMT_FLTP;
        m_frame->sample_rate = mixRate;
        ffmpeg().av_channel_layout_default(&m_frame->ch_layout, 1);
        if (ffmpeg().av_frame_get_buffer(m_frame, 0) < 0) return Unexpected(Resample::Failure::unsupportedFormat());
        if (ffmpeg().av_audio_fifo_read(m_fifo, reinterpret_cast<void**>(m_frame->data), frames) < frames)
            return Unexpected(Resample::Failure::unsupportedFormat());
        // pts counts samples in the codec's 1/mixRate time base: with 1024-sample frames they run
        // 0, 1024, 2048.
        m_frame->pts = m_nextPts;
        m_nextPts += frames;
        if (const int rc = ffmpeg().avcodec_send_frame(m_codec, m_frame); rc < 0) return codecError(rc);
        return drainPackets();
    }

    std::expected<void, Resample::Error> drainPackets()
    {
        for (;;) {
            int rc = ffmpeg().avcodec_receive_packet(m_codec, m_packet);
            // EAGAIN means the codec needs more input, and EOF means it is fully drained; both end
            // this round without an error.
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return {};
            if (rc < 0) return codecError(rc);
            // Timestamps are converted from the codec's time base to the stream's, which the muxer
            // may have changed while writing the header.
            ffmpeg().av_packet_rescale_ts(m_packet, m_codec->time_base, m_stream->time_base);
            m_packet->stream_index = m_stream->index;
            rc = ffmpeg().av_interleaved_write_frame(m_output, m_packet);
            ffmpeg().av_packet_unref(m_packet);
            if (rc < 0) return codecError(rc);
        }
    }

    AVFormatContext* m_output = nullptr;
    AVStream* m_stream = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVAudioFifo* m_fifo = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    qint64 m_nextPts = 0;
};

std::expected<void, Resample::Error> encode(std::span<const float> mix, const QString& path, const QString& destination)
{
    Encoder encoder;
    // The empty flag lets open keep the audio track of a mix that has no samples.
    if (auto opened = encoder.open(path, destination, mix.empty()); !opened) return opened;
    if (auto written = encoder.write(mix); !written) return written;
    return encoder.finish();
}

}

namespace AudioMix {

std::expected<void, Resample::Error> write(const QStringList& clips, double gap, const QString& destination)
{
    // The gap is truncated to whole samples and placed only between clips: at a rate of 44100, a
    // gap of 0.5 gives 22050 zeros, and three clips get two gaps.
    const auto gapFrames = size_t(gap * sampleRate);
    std::vector<float> mix;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        if (i > 0) mix.insert(mix.end(), gapFrames, 0.0f);
        // Any clip that fails to read or resample ends the whole write before a file is created.
        auto buffer = Resample::readBuffer(clips[i]);
        if (!buffer) return std::unexpected(buffer.error());
        // Each clip is brought to mono floats at the mix rate, so the samples can be concatenated
        // directly.
        auto samples = Resample::monoFloats(*buffer, sampleRate);
        if (!samples) return std::unexpected(samples.error());
        mix.insert(mix.end(), samples->begin(), samples->end());
    }

    auto temporary = createTemporary(destination);
    if (!temporary) return std::unexpected(temporary.error());
    auto encoded = encode(mix, *temporary, destination);
    // The rename happens only after the file is complete, so the destination is either replaced
    // whole or left as it was.
    if (encoded
        && std::rename(QFile::encodeName(*temporary).constData(), QFile::encodeName(destination).constData()) != 0)
        encoded = systemError(errno);
    // Any failure, including a failed rename, removes the temporary file.
    if (!encoded) ::unlink(QFile::encodeName(*temporary).constData());
    return encoded;
}

}
