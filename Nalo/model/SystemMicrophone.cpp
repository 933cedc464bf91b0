/*
 * Answers microphone status and requests from one stored probe for an input device: the probe
 * given, or by default one that asks the shared audio inputs for any device ID.
 */
#include "SystemMicrophone.h"

#include "AudioInputs.h"

#include <utility>

namespace {

bool anyInputDevice()
{
    return !AudioInputs::shared().ids().isEmpty();
}

}

SystemMicrophone::SystemMicrophone(std::function<bool()> hasInputDevice)
    : m_hasInputDevice(hasInputDevice ? std::move(hasInputDevice) : std::function<bool()>(&anyInputDevice))
{}

MicStatus SystemMicrophone::status() const
{
    return status(m_hasInputDevice());
}

Async<bool> SystemMicrophone::request()
{
    co_return m_hasInputDevice();
}
