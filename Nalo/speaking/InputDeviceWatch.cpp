#include "InputDeviceWatch.h"

#include "AppModel.h"
#include "MicrophoneAccess.h"
#include "Recorder.h"

#include <algorithm>

InputDeviceWatch::InputDeviceWatch(std::unique_ptr<InputDevices> devices, AppModel& app, QObject* parent)
    : QObject(parent),
      m_devices(std::move(devices)),
      m_app(app),
      m_recorder(&app.recorder()),
      m_ids(m_devices->ids()),
      m_default(m_devices->defaultID())
{
    connect(m_devices.get(), &InputDevices::changed, this, &InputDeviceWatch::check);
}

InputDeviceWatch& InputDeviceWatch::watch(AppModel& app, std::unique_ptr<InputDevices> devices)
{
    qDeleteAll(app.findChildren<InputDeviceWatch*>(Qt::FindDirectChildrenOnly));
    return *new InputDeviceWatch(std::move(devices), app, &app);
}

InputDeviceWatch* InputDeviceWatch::of(const AppModel& app)
{
    return app.findChild<InputDeviceWatch*>(QString(), Qt::FindDirectChildrenOnly);
}

void InputDeviceWatch::check()
{
    QStringList ids = m_devices->ids();
    QString defaultID = m_devices->defaultID();
    // The list may be announced again without a change.
    if (ids == m_ids && defaultID == m_default) return;
    const bool plugged = std::any_of(ids.begin(), ids.end(), [this](const QString& id) { return !m_ids.contains(id); });
    m_ids = std::move(ids);
    m_default = std::move(defaultID);
    if (m_recorder && m_recorder->isRecording()) m_recorder->interrupt();
    // Whether recording is allowed follows the devices here, and the model only reads it
    // when the window comes back: read at the first press after a device is plugged in,
    // it would have that press ask and record nothing.
    m_app.setMicStatus(m_app.microphone().status());
    // The learner was told to plug one in: speaking comes back with it.
    if (plugged) m_app.setNoMicrophone(false);
}
