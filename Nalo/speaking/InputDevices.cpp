#include "InputDevices.h"

#include "AudioInputs.h"

namespace {

class SystemInputDevices final : public InputDevices {
public:
    SystemInputDevices()
    {
        // The sound server moves a stream to another input without telling the
        // stream: the device list is the only sign of it.
        connect(&AudioInputs::shared(), &AudioInputs::changed, this, &InputDevices::changed);
    }

    QStringList ids() const override { return AudioInputs::shared().ids(); }
    QString defaultID() const override
    {
        const auto input = AudioInputs::shared().defaultInput();
        return input ? input->id : QString();
    }
};

}

std::unique_ptr<InputDevices> InputDevices::system()
{
    return std::make_unique<SystemInputDevices>();
}
