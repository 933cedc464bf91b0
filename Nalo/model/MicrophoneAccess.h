#pragma once
#include "Async.h"
#include "MicStatus.h"

// Asking for the microphone and reading the answer. Main thread only.
class MicrophoneAccess {
public:
    virtual ~MicrophoneAccess() = default;

    virtual MicStatus status() const = 0;
    // Asks for the permission; true when recording is allowed now.
    virtual Async<bool> request() = 0;
};
