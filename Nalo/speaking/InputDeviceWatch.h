#pragma once
#include "InputDevices.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class Recorder;

// Interrupts a take when the audio inputs change under it: a device plugged in or
// out, or another default input. A take would otherwise go on recording from a device
// that is gone, or silently from another one.
class InputDeviceWatch : public QObject {
    Q_OBJECT

public:
    InputDeviceWatch(std::unique_ptr<InputDevices> devices, Recorder& recorder, QObject* parent = nullptr);

    InputDevices& devices() const { return *m_devices; }

private:
    void check();

    std::unique_ptr<InputDevices> m_devices;
    QPointer<Recorder> m_recorder;
    QStringList m_ids;
    QString m_default;
};
