#include "DeviceAudioOutput.h"

#include "PulseConnection.h"

#include <QMetaObject>

#include <pulse/pulseaudio.h>

#include <algorithm>

// The clip's stream on the server. Its callbacks run on the connection's thread under its
// lock; what they report reaches the output on the main thread.
struct DeviceAudioOutput::Stream {
    DeviceAudioOutput* owner = nullptr;
    pa_stream* stream = nullptr;
    QByteArray samples;
    qsizetype written = 0;
    bool handedOver = false;
    double seconds = 0;
    mutable double played = 0;  // the last time the server told, kept once the stream is gone
    bool stopped = false;       // main thread only

    // Writes what the server asks for; once the whole clip is written, lets it play out.
    void write(size_t wanted)
    {
        if (handedOver) return;
        const size_t count = std::min(wanted, size_t(samples.size() - written));
        if (count > 0 && pa_stream_write(stream, samples.constData() + written, count, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        written += qsizetype(count);
        if (written < samples.size()) return;
        handedOver = true;
        // Draining also starts a clip shorter than what the server waits for before it plays.
        if (pa_operation* op = pa_stream_drain(stream, nullptr, nullptr)) pa_operation_unref(op);
        report(&DeviceAudioOutput::handedOver);
    }

    void stateChanged()
    {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) report(&DeviceAudioOutput::failed);
        PulseConnection::shared().wake();
    }

    void report(void (DeviceAudioOutput::*signal)())
    {
        // Under the lock, which the output's stop() takes before it goes: the output is there.
        DeviceAudioOutput* const output = owner;
        QMetaObject::invokeMethod(
            output,
            [output, signal] {
                if (!output->m_stream->stopped) emit(output->*signal)();
            },
            Qt::QueuedConnection);
    }

    // Under the lock: the stream on the server's default output, ready to play; false when
    // there is no server or no output, or it refuses the clip.
    bool open(PulseConnection& connection, const pa_sample_spec& format)
    {
        pa_context* context = connection.ready();
        if (!context) return false;
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
        stream = pa_stream_new_with_proplist(context, "Course audio", &format, nullptr, properties);
        pa_proplist_free(properties);
        if (!stream) return false;
        pa_stream_set_state_callback(
            stream, [](pa_stream*, void* data) { static_cast<Stream*>(data)->stateChanged(); }, this);
        pa_stream_set_write_callback(
            stream, [](pa_stream*, size_t wanted, void* data) { static_cast<Stream*>(data)->write(wanted); }, this);
        // About a tenth of a second ahead of the device: a stop is heard at once, and a
        // server that renders in large blocks when nobody asks otherwise keeps to the clip.
        pa_buffer_attr buffer{};
        buffer.maxlength = uint32_t(-1);
        buffer.tlength = uint32_t(pa_usec_to_bytes(100 * PA_USEC_PER_MSEC, &format));
        buffer.prebuf = uint32_t(-1);
        buffer.minreq = uint32_t(-1);
        buffer.fragsize = uint32_t(-1);
        const auto flags =
            pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
        if (pa_stream_connect_playback(stream, nullptr, &buffer, flags, nullptr, nullptr) == 0)
            // No output device, or one that refuses the format, fails the stream here.
            connection.waitFor([this] { return pa_stream_get_state(stream) != PA_STREAM_CREATING; });
        if (pa_stream_get_state(stream) == PA_STREAM_READY) return true;
        close();
        return false;
    }

    // Under the lock: no callback runs after this.
    void close()
    {
        if (!stream) return;
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        stream = nullptr;
    }
};

std::unique_ptr<AudioOutput> DeviceAudioOutput::open(const PcmClip& clip)
{
    const pa_sample_spec format{PA_SAMPLE_S16NE, uint32_t(std::max(clip.sampleRate, 0)),
                              uint8_t(std::clamp(clip.channelCount, 0, 255))};
    if (!pa_sample_spec_valid(&format)) return nullptr;
    std::unique_ptr<DeviceAudioOutput> output(new DeviceAudioOutput(clip));
    PulseConnection& connection = PulseConnection::shared();
    bool opened = false;
    {
        PulseConnection::Lock lock(connection);
        opened = output->m_stream->open(connection, format);
    }
    if (!opened) return nullptr;
    return output;
}

DeviceAudioOutput::DeviceAudioOutput(const PcmClip& clip) : m_stream(std::make_unique<Stream>())
{
    m_stream->owner = this;
    m_stream->samples = clip.samples;
    m_stream->seconds = clip.seconds();
}

DeviceAudioOutput::~DeviceAudioOutput()
{
    stop();
}

void DeviceAudioOutput::stop()
{
    m_stream->stopped = true;
    PulseConnection::Lock lock(PulseConnection::shared());
    m_stream->close();
}

double DeviceAudioOutput::playedSeconds() const
{
    PulseConnection::Lock lock(PulseConnection::shared());
    pa_usec_t time = 0;
    if (m_stream->stream && pa_stream_get_time(m_stream->stream, &time) == 0)
        m_stream->played = std::min(double(time) / 1e6, m_stream->seconds);
    return m_stream->played;
}
