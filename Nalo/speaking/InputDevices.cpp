#include "InputDevices.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace {

class SystemInputDevices final : public InputDevices {
public:
    SystemInputDevices()
    {
        // The sound server moves a stream to another input without telling the
        // stream: the device list is the only sign of it.
        connect(&m_devices, &QMediaDevices::audioInputsChanged, this, &InputDevices::changed);
    }

    QStringList ids() const override
    {
        QStringList ids;
        for (const QAudioDevice& device : QMediaDevices::audioInputs())
            ids.append(QString::fromUtf8(device.id()));
        return ids;
    }
    QString defaultID() const override { return QString::fromUtf8(QMediaDevices::defaultAudioInput().id()); }

private:
    QMediaDevices m_devices;
};

}

std::unique_ptr<InputDevices> InputDevices::system()
{
    return std::make_unique<SystemInputDevices>();
}
