#include "SystemMicrophone.h"

#include "AudioInputs.h"

namespace {

bool hasInputDevice()
{
    return !AudioInputs::shared().ids().isEmpty();
}

}

MicStatus SystemMicrophone::status() const
{
    return status(hasInputDevice());
}

Async<bool> SystemMicrophone::request()
{
    co_return hasInputDevice();
}
