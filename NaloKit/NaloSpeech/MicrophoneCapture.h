#pragma once
#include "AudioInputs.h"
#include "CaptureDevice.h"

#include <memory>

// The default audio input through the program's connection to the sound server, so that a
// server that has come back, or started after the program, records the next take. Buffers
// arrive on the connection's thread, so that a busy main thread never loses audio.
class MicrophoneCapture final : public CaptureDevice {
public:
    MicrophoneCapture();
    ~MicrophoneCapture() override;

    std::optional<Format> inputFormat() override;
    std::expected<void, Error> start(Deliver deliver, std::function<void()> lost) override;
    void stop() override;

private:
    struct Run;
    std::optional<AudioInputs::Input> m_input;
    std::unique_ptr<Run> m_run;
};
