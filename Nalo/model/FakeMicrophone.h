#pragma once
#include "MicrophoneAccess.h"

// A microphone permission that answers as scripted: asking grants an undetermined one,
// keeps a granted one and refuses a denied one.
class FakeMicrophone final : public MicrophoneAccess {
public:
    explicit FakeMicrophone(MicStatus status) : m_status(status) {}

    MicStatus status() const override { return m_status; }
    void setStatus(MicStatus status) { m_status = status; }

    Async<bool> request() override
    {
        if (m_status == MicStatus::undetermined) m_status = MicStatus::granted;
        co_return m_status == MicStatus::granted;
    }

private:
    MicStatus m_status;
};
