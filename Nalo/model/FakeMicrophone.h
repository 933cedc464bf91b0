#pragma once
#include "MicrophoneAccess.h"

// A microphone permission that answers as scripted: asking grants an undetermined one,
// keeps a granted one and refuses a denied one. Without an input device asking changes
// nothing, as on the desktop.
class FakeMicrophone final : public MicrophoneAccess {
public:
    explicit FakeMicrophone(MicStatus status) : m_status(status) {}

    MicStatus status() const override { return m_status; }
    void setStatus(MicStatus status) { m_status = status; }

    Async<bool> request() override
    {
        if (m_status == MicStatus::undetermined && hasInputDevice) m_status = MicStatus::granted;
        co_return m_status == MicStatus::granted;
    }

    bool hasInputDevice = true;

private:
    MicStatus m_status;
};
