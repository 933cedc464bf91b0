#include "MicrophoneCapture.h"

#include <QAudioSource>
#include <QMediaDevices>
#include <QMetaObject>
#include <QThread>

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

QAudioFormat captureFormat(const QAudioDevice& device)
{
    QAudioFormat format = device.preferredFormat();
    for (const QAudioFormat::SampleFormat wanted : {QAudioFormat::Float, QAudioFormat::Int16}) {
        QAudioFormat candidate = format;
        candidate.setSampleFormat(wanted);
        if (device.isFormatSupported(candidate)) return candidate;
    }
    return format;
}

float sampleValue(const char* data, QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::Float: {
        float v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    case QAudioFormat::Int16: {
        qint16 v;
        std::memcpy(&v, data, sizeof v);
        return float(v) / 32768.0f;
    }
    case QAudioFormat::Int32: {
        qint32 v;
        std::memcpy(&v, data, sizeof v);
        return float(double(v) / 2147483648.0);
    }
    case QAudioFormat::UInt8:
        return (float(quint8(*data)) - 128.0f) / 128.0f;
    default:
        return 0;
    }
}

}

// One running capture: the thread, and the objects that live on it.
struct MicrophoneCapture::Run {
    QThread thread;
    QObject* context = nullptr;      // on `thread`
    QAudioSource* source = nullptr;  // on `thread`
    QIODevice* input = nullptr;
    QObject mainContext;  // on the main thread: `lost` is delivered through it
    QAudioFormat format;
    Deliver deliver;
    std::function<void()> lost;
    QByteArray partial;  // bytes of an incomplete frame
    AudioBuffer buffer;  // reused for every read

    void read()
    {
        QByteArray bytes = partial + input->readAll();
        const int frameBytes = format.bytesPerFrame();
        const int channels = format.channelCount();
        if (frameBytes <= 0 || channels <= 0) return;
        const qsizetype frames = bytes.size() / frameBytes;
        partial = bytes.mid(frames * frameBytes);
        if (frames == 0) return;
        const Instant arrival = monotonicNow();
        const int sampleBytes = format.bytesPerSample();
        buffer.sampleRate = format.sampleRate();
        buffer.channels.resize(size_t(channels));
        for (auto& channel : buffer.channels)
            channel.resize(size_t(frames));
        const char* data = bytes.constData();
        for (qsizetype f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                buffer.channels[size_t(c)][size_t(f)] =
                    sampleValue(data + f * frameBytes + c * sampleBytes, format.sampleFormat());
        deliver(buffer, arrival);
    }
};

MicrophoneCapture::MicrophoneCapture() = default;

MicrophoneCapture::~MicrophoneCapture()
{
    stop();
}

std::optional<CaptureDevice::Format> MicrophoneCapture::inputFormat()
{
    m_device = QMediaDevices::defaultAudioInput();
    if (m_device.isNull()) return std::nullopt;
    m_format = captureFormat(m_device);
    return Format{double(m_format.sampleRate()), m_format.channelCount()};
}

std::expected<void, CaptureDevice::Error> MicrophoneCapture::start(Deliver deliver, std::function<void()> lost)
{
    stop();
    if (m_device.isNull() && !inputFormat()) return std::unexpected(Error{QStringLiteral("no audio input device")});
    m_run = std::make_unique<Run>();
    Run* run = m_run.get();
    run->format = m_format;
    run->deliver = std::move(deliver);
    run->lost = std::move(lost);
    run->thread.setObjectName(QStringLiteral("NaloCapture"));
    run->thread.start();
    run->context = new QObject;
    run->context->moveToThread(&run->thread);

    QString failure;
    const QAudioDevice device = m_device;
    QMetaObject::invokeMethod(
        run->context,
        [run, device, &failure] {
            run->source = new QAudioSource(device, run->format, run->context);
            // About 2048 frames per buffer, as the meter and the tail wait expect.
            run->source->setBufferSize(2048 * run->format.bytesPerFrame());
            run->input = run->source->start();
            if (!run->input || run->source->error() != QAudio::NoError) {
                failure = QStringLiteral("the audio input could not start (error %1)").arg(int(run->source->error()));
                return;
            }
            QObject::connect(run->input, &QIODevice::readyRead, run->context, [run] { run->read(); });
            QObject::connect(run->source, &QAudioSource::stateChanged, run->context, [run](QAudio::State state) {
                if (state != QAudio::StoppedState || run->source->error() == QAudio::NoError) return;
                QMetaObject::invokeMethod(
                    &run->mainContext,
                    [run] {
                        if (run->lost) run->lost();
                    },
                    Qt::QueuedConnection);
            });
        },
        Qt::BlockingQueuedConnection);

    if (!failure.isEmpty()) {
        stop();
        return std::unexpected(Error{failure});
    }
    return {};
}

void MicrophoneCapture::stop()
{
    if (!m_run) return;
    Run* run = m_run.get();
    QMetaObject::invokeMethod(
        run->context,
        [run] {
            if (run->source) run->source->stop();
            delete run->context;  // takes the source along
            run->context = nullptr;
            run->source = nullptr;
            run->input = nullptr;
        },
        Qt::BlockingQueuedConnection);
    run->thread.quit();
    run->thread.wait();
    // Going with the run, the main-thread context drops a `lost` still queued for it.
    m_run.reset();
}
