#pragma once
#include "AudioOutput.h"

class QAudioSink;
class QBuffer;

// A clip on the default output device through the platform's audio output.
class DeviceAudioOutput final : public AudioOutput {
    Q_OBJECT

public:
    // None when there is no output device, or when it refuses the clip's format.
    static std::unique_ptr<AudioOutput> open(const PcmClip& clip);
    ~DeviceAudioOutput() override;

    void stop() override;
    double playedSeconds() const override;

private:
    explicit DeviceAudioOutput(double seconds);
    void stateChanged();

    double m_seconds;
    QAudioSink* m_output = nullptr;  // owns the buffer it reads
    QBuffer* m_buffer = nullptr;
    bool m_handedOver = false;
};
