#include "SystemMicrophone.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace {

bool hasInputDevice()
{
    return !QMediaDevices::audioInputs().isEmpty();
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
