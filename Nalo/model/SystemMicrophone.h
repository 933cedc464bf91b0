#pragma once
#include "MicrophoneAccess.h"

#include <functional>

// The computer's own microphone. The desktop has no permission to ask for: recording is
// allowed whenever there is an input device, and there is nothing to grant while there
// is none.
class SystemMicrophone final : public MicrophoneAccess {
public:
    // `hasInputDevice` tells whether an input device exists now; by default the media
    // devices are asked.
    explicit SystemMicrophone(std::function<bool()> hasInputDevice = {});

    // Granted with an input device; undetermined without one.
    MicStatus status() const override;
    // True when an input device exists.
    Async<bool> request() override;

    static MicStatus status(bool hasInputDevice)
    {
        return hasInputDevice ? MicStatus::granted : MicStatus::undetermined;
    }

private:
    std::function<bool()> m_hasInputDevice;
};
