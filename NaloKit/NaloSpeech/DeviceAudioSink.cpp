#include "DeviceAudioSink.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// The device reports the clip read before it has played the last of it; this much
// more is allowed for the device's own buffer.
constexpr auto playOutMargin = std::chrono::milliseconds(50);

}

std::shared_ptr<AudioSink> AudioSink::system()
{
    // Lives for the whole process, like the audio session: clips may still end during shutdown.
    static const std::shared_ptr<AudioSink> sink(new DeviceAudioSink(Scheduler::monotonic()), [](AudioSink*) {});
    return sink;
}

DeviceAudioSink::DeviceAudioSink(Scheduler& scheduler, QObject* parent) : AudioSink(parent), m_scheduler(scheduler) {}

DeviceAudioSink::~DeviceAudioSink()
{
    close();
}

AudioSink::ClipId DeviceAudioSink::play(const PcmClip& clip)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || clip.sampleRate <= 0 || clip.channelCount <= 0) return 0;
    QAudioFormat format;
    format.setSampleRate(clip.sampleRate);
    format.setChannelCount(clip.channelCount);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return 0;

    close();
    const ClipId id = ++m_lastId;
    m_output = new QAudioSink(device, format);
    m_buffer = new QBuffer(m_output);
    m_buffer->setData(clip.samples);
    m_buffer->open(QIODevice::ReadOnly);
    connect(m_output, &QAudioSink::stateChanged, this, [this, id] { stateChanged(id); });
    m_current = id;
    m_seconds = clip.seconds();
    m_output->start(m_buffer);
    // A backend may report the stop from inside start(), which has closed the clip already.
    if (!m_output || m_current != id) return 0;
    if (m_output->error() != QAudio::NoError && m_output->state() == QAudio::StoppedState) {
        close();
        return 0;
    }
    return id;
}

void DeviceAudioSink::stop(ClipId id)
{
    if (id != 0 && id == m_current) close();
}

bool DeviceAudioSink::isPlaying(ClipId id) const
{
    return id != 0 && id == m_current;
}

double DeviceAudioSink::playedSeconds(ClipId id) const
{
    if (id == 0 || id != m_current || !m_output) return 0;
    return std::min(double(m_output->processedUSecs()) / 1e6, m_seconds);
}

void DeviceAudioSink::stateChanged(ClipId id)
{
    if (id != m_current || !m_output) return;
    switch (m_output->state()) {
    case QAudio::IdleState:
        if (!m_buffer->atEnd() || m_drain) return;
        {
            // Everything has been handed over; what the device holds plays out meanwhile.
            const double left = std::max(0.0, m_seconds - playedSeconds(id));
            const auto wait = std::chrono::round<Duration>(std::chrono::duration<double>(left)) + playOutMargin;
            m_drain = m_scheduler.schedule(m_scheduler.now() + wait, [this, id] {
                m_drain = 0;
                end(id);
            });
        }
        return;
    case QAudio::StoppedState:
        // Only the device stops on its own here (it went away or failed): the clip ends.
        end(id);
        return;
    default:
        return;
    }
}

void DeviceAudioSink::end(ClipId id)
{
    if (id != m_current) return;
    close();
    emit finished(id);
}

void DeviceAudioSink::close()
{
    if (m_drain) m_scheduler.cancel(std::exchange(m_drain, 0));
    m_current = 0;
    if (m_output) {
        // Stopped without telling: a stop asked for here is not an end of the clip.
        m_output->disconnect(this);
        m_output->stop();
        std::exchange(m_output, nullptr)->deleteLater();
        m_buffer = nullptr;
    }
}
