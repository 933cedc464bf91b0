#pragma once
#include "CaptureDevice.h"

#include <QAudioDevice>
#include <QAudioFormat>

#include <memory>

// The default audio input through Qt Multimedia, captured on a thread of its own so
// that a busy main thread never loses audio.
class MicrophoneCapture final : public CaptureDevice {
public:
    MicrophoneCapture();
    ~MicrophoneCapture() override;

    std::optional<Format> inputFormat() override;
    std::expected<void, Error> start(Deliver deliver, std::function<void()> lost) override;
    void stop() override;

private:
    struct Run;
    QAudioDevice m_device;
    QAudioFormat m_format;
    std::unique_ptr<Run> m_run;
};
