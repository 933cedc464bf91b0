#include "MicrophoneCapture.h"

#include "PulseConnection.h"

#include <QMetaObject>
#include <QObject>

#include <pulse/pulseaudio.h>

#include <cstring>
#include <ctime>

namespace {

// The arrival time of a buffer on the kernel's monotonic clock, which is the clock of
// Scheduler::monotonic(); callable from any thread.
Instant monotonicNow()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return Instant(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
}

// About 2048 frames per buffer, as the meter and the tail wait expect.
constexpr uint32_t framesPerBuffer = 2048;

}

// One running capture: the stream, whose callbacks run on the connection's thread under
// its lock, and the main-thread object through which `lost` is delivered.
struct MicrophoneCapture::Run {
    pa_stream* stream = nullptr;
    QObject mainContext;
    int channels = 0;
    double sampleRate = 0;
    Deliver deliver;
    std::function<void()> lost;
    AudioBuffer buffer;  // reused for every read

    void read()
    {
        const void* data = nullptr;
        size_t bytes = 0;
        while (pa_stream_readable_size(stream) > 0) {
            if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) return;
            // A hole in the input (no data) is dropped like the rest.
            if (data) deliverFloats(static_cast<const char*>(data), bytes);
            pa_stream_drop(stream);
        }
    }

    void deliverFloats(const char* data, size_t bytes)
    {
        const size_t frameBytes = sizeof(float) * size_t(channels);
        const size_t frames = bytes / frameBytes;
        if (frames == 0) return;
        const Instant arrival = monotonicNow();
        buffer.sampleRate = sampleRate;
        buffer.channels.resize(size_t(channels));
        for (size_t c = 0; c < buffer.channels.size(); ++c) {
            auto& channel = buffer.channels[c];
            channel.resize(frames);
            for (size_t f = 0; f < frames; ++f)
                std::memcpy(&channel[f], data + f * frameBytes + c * sizeof(float), sizeof(float));
        }
        deliver(buffer, arrival);
    }

    void stateChanged()
    {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
            QMetaObject::invokeMethod(
                &mainContext,
                [this] {
                    if (lost) lost();
                },
                Qt::QueuedConnection);
        PulseConnection::shared().wake();
    }

    // Under the lock: no callback runs after this.
    void close()
    {
        if (!stream) return;
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_read_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        stream = nullptr;
    }
};

MicrophoneCapture::MicrophoneCapture() = default;

MicrophoneCapture::~MicrophoneCapture()
{
    stop();
}

std::optional<CaptureDevice::Format> MicrophoneCapture::inputFormat()
{
    m_input = AudioInputs::shared().defaultInput();
    if (!m_input || m_input->sampleRate <= 0 || m_input->channels <= 0) return std::nullopt;
    return Format{m_input->sampleRate, m_input->channels};
}

std::expected<void, CaptureDevice::Error> MicrophoneCapture::start(Deliver deliver, std::function<void()> lost)
{
    stop();
    if (!m_input && !inputFormat()) return std::unexpected(Error{QStringLiteral("no audio input device")});
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, uint32_t(m_input->sampleRate), uint8_t(m_input->channels)};
    if (!pa_sample_spec_valid(&format)) return std::unexpected(Error{QStringLiteral("the audio input's format is not usable")});

    PulseConnection& connection = PulseConnection::shared();
    PulseConnection::Lock lock(connection);
    pa_context* context = connection.ready();
    if (!context) return std::unexpected(Error{QStringLiteral("the sound server does not answer")});
    m_run = std::make_unique<Run>();
    Run* run = m_run.get();
    run->channels = m_input->channels;
    run->sampleRate = m_input->sampleRate;
    run->deliver = std::move(deliver);
    run->lost = std::move(lost);
    run->stream = pa_stream_new(context, "Microphone", &format, nullptr);
    if (!run->stream) {
        m_run.reset();
        return std::unexpected(Error{QString::fromUtf8(pa_strerror(pa_context_errno(context)))});
    }
    pa_stream_set_state_callback(
        run->stream, [](pa_stream*, void* data) { static_cast<Run*>(data)->stateChanged(); }, run);
    pa_stream_set_read_callback(
        run->stream, [](pa_stream*, size_t, void* data) { static_cast<Run*>(data)->read(); }, run);
    pa_buffer_attr buffer{};
    buffer.maxlength = uint32_t(-1);
    buffer.fragsize = framesPerBuffer * uint32_t(pa_frame_size(&format));
    const QByteArray device = m_input->id.toUtf8();
    const bool connecting =
        pa_stream_connect_record(run->stream, device.constData(), &buffer, PA_STREAM_ADJUST_LATENCY) == 0;
    if (connecting) connection.waitFor([run] { return pa_stream_get_state(run->stream) != PA_STREAM_CREATING; });
    if (!connecting || pa_stream_get_state(run->stream) != PA_STREAM_READY) {
        const QString failure = QStringLiteral("the audio input could not start (%1)")
                                    .arg(QString::fromUtf8(pa_strerror(pa_context_errno(context))));
        run->close();
        m_run.reset();
        // The input may have gone since it was read: read it again on the next start.
        m_input.reset();
        return std::unexpected(Error{failure});
    }
    return {};
}

void MicrophoneCapture::stop()
{
    if (!m_run) return;
    {
        PulseConnection::Lock lock(PulseConnection::shared());
        m_run->close();
    }
    // Going with the run, the main-thread context drops a `lost` still queued for it.
    m_run.reset();
    m_input.reset();
}
