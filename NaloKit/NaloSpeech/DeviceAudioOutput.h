#pragma once
#include "AudioOutput.h"

#include <memory>

// A clip on the sound server's default output, through the program's connection to the
// server: a server that has come back, or started after the program, plays the next clip.
class DeviceAudioOutput final : public AudioOutput {
    Q_OBJECT

public:
    // None when there is no sound server or no output device, or when it refuses the clip.
    static std::unique_ptr<AudioOutput> open(const PcmClip& clip);
    ~DeviceAudioOutput() override;

    void stop() override;
    double playedSeconds() const override;

private:
    struct Stream;
    explicit DeviceAudioOutput(const PcmClip& clip);

    std::unique_ptr<Stream> m_stream;
};
