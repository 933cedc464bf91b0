#pragma once
#include "PcmClip.h"

#include <QObject>

#include <functional>
#include <memory>

// One clip on an output device, as far as the device tells of it: how much it has played,
// when the last of the clip has been handed over, and when it stopped on its own. The
// sink decides from these reports when a clip has ended. Main thread only.
class AudioOutput : public QObject {
    Q_OBJECT

public:
    // Opens an output for the clip and starts playing it; none when there is no output
    // device or it refuses the clip.
    using Opener = std::function<std::unique_ptr<AudioOutput>(const PcmClip& clip)>;

    using QObject::QObject;
    ~AudioOutput() override = default;

    // Stops at once without reporting anything; the output is not used again.
    virtual void stop() = 0;
    // How many seconds of the clip the device says it has played.
    virtual double playedSeconds() const = 0;

signals:
    // The whole clip has been handed to the device, which plays out what it still holds.
    void handedOver();
    // The device stopped by itself before the clip was played out (it went away or failed).
    void failed();
};
