#include "DeviceAudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include <algorithm>

std::unique_ptr<AudioOutput> DeviceAudioOutput::open(const PcmClip& clip)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || clip.sampleRate <= 0 || clip.channelCount <= 0) return nullptr;
    QAudioFormat format;
    format.setSampleRate(clip.sampleRate);
    format.setChannelCount(clip.channelCount);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return nullptr;

    std::unique_ptr<DeviceAudioOutput> output(new DeviceAudioOutput(clip.seconds()));
    output->m_output = new QAudioSink(device, format);
    output->m_buffer = new QBuffer(output->m_output);
    output->m_buffer->setData(clip.samples);
    output->m_buffer->open(QIODevice::ReadOnly);
    DeviceAudioOutput* const self = output.get();
    connect(self->m_output, &QAudioSink::stateChanged, self, [self] { self->stateChanged(); });
    self->m_output->start(self->m_buffer);
    // A device that can't take the clip reports it from inside start().
    if (self->m_output->error() != QAudio::NoError && self->m_output->state() == QAudio::StoppedState) return nullptr;
    return output;
}

DeviceAudioOutput::DeviceAudioOutput(double seconds) : m_seconds(seconds) {}

DeviceAudioOutput::~DeviceAudioOutput()
{
    stop();
    delete m_output;
}

void DeviceAudioOutput::stop()
{
    if (!m_output) return;
    // Stopped without telling: a stop asked for here is not the device stopping.
    m_output->disconnect(this);
    m_output->stop();
}

double DeviceAudioOutput::playedSeconds() const
{
    if (!m_output) return 0;
    return std::min(double(m_output->processedUSecs()) / 1e6, m_seconds);
}

void DeviceAudioOutput::stateChanged()
{
    switch (m_output->state()) {
    case QAudio::IdleState:
        // Idle also follows a passing underrun, with part of the clip still to hand over.
        if (!m_buffer->atEnd() || m_handedOver) return;
        m_handedOver = true;
        emit handedOver();
        return;
    case QAudio::StoppedState:
        // Only the device stops on its own here: stop() disconnects first.
        emit failed();
        return;
    default:
        return;
    }
}
