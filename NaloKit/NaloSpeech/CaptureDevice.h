#pragma once
#include "AudioBuffer.h"
#include "Scheduler.h"

#include <QString>

#include <expected>
#include <functional>
#include <optional>

// An audio input as the recorder sees it: the microphone in the program, a scripted
// source in tests. One capture at a time.
class CaptureDevice {
public:
    struct Format {
        double sampleRate = 0;
        int channels = 0;
    };
    // Why the input could not start, as the audio system said it.
    struct Error {
        QString message;
        friend bool operator==(const Error&, const Error&) = default;
    };
    // Called for every input buffer on the capture thread, with the buffer's arrival
    // on the monotonic clock (the time line of Scheduler::monotonic()).
    using Deliver = std::function<void(const AudioBuffer& buffer, Instant arrival)>;

    virtual ~CaptureDevice() = default;

    // The input's own format; absent when there is no input device.
    virtual std::optional<Format> inputFormat() = 0;
    // Starts capturing in the input's format. `lost` runs on the main thread when the
    // capture breaks off by itself (the device went away or failed).
    virtual std::expected<void, Error> start(Deliver deliver, std::function<void()> lost) = 0;
    // Stops capturing; once it returns, neither callback runs again. Harmless when idle.
    virtual void stop() = 0;
};
