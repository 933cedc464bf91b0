#include "InputDeviceWatch.h"

#include "AppModel.h"
#include "Recorder.h"

InputDeviceWatch::InputDeviceWatch(std::unique_ptr<InputDevices> devices, Recorder& recorder, QObject* parent)
    : QObject(parent),
      m_devices(std::move(devices)),
      m_recorder(&recorder),
      m_ids(m_devices->ids()),
      m_default(m_devices->defaultID())
{
    connect(m_devices.get(), &InputDevices::changed, this, &InputDeviceWatch::check);
}

InputDeviceWatch& InputDeviceWatch::watch(AppModel& app, std::unique_ptr<InputDevices> devices)
{
    qDeleteAll(app.findChildren<InputDeviceWatch*>(Qt::FindDirectChildrenOnly));
    return *new InputDeviceWatch(std::move(devices), app.recorder(), &app);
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
    m_ids = std::move(ids);
    m_default = std::move(defaultID);
    if (m_recorder && m_recorder->isRecording()) m_recorder->interrupt();
}
