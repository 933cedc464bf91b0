#pragma once
#include "InputDevices.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class AppModel;
class Recorder;

// Interrupts a take when the audio inputs change under it: a device plugged in or
// out, or another default input. A take would otherwise go on recording from a device
// that is gone, or silently from another one. Between takes it keeps the app model's
// microphone status up to date with the devices, and a device plugged in ends the
// "no microphone" state, so that the next press records.
class InputDeviceWatch : public QObject {
    Q_OBJECT

public:
    // `app` must outlive the watch.
    InputDeviceWatch(std::unique_ptr<InputDevices> devices, AppModel& app, QObject* parent = nullptr);

    // Watches these devices for the app model's recorder, in place of the watch it had;
    // the watch lasts as long as the model. The program watches the live device list
    // when the recorder uses the microphone.
    static InputDeviceWatch& watch(AppModel& app, std::unique_ptr<InputDevices> devices);
    // The app model's watch, if it has one.
    static InputDeviceWatch* of(const AppModel& app);

    InputDevices& devices() const { return *m_devices; }

private:
    void check();

    std::unique_ptr<InputDevices> m_devices;
    AppModel& m_app;
    QPointer<Recorder> m_recorder;
    QStringList m_ids;
    QString m_default;
};
