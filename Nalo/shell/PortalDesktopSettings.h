#pragma once
#include "DesktopSettings.h"

#include <QDBusConnection>
#include <QDBusMessage>

// The desktop portal's Settings interface (org.freedesktop.portal.Settings) on a D-Bus
// connection: one asynchronous ReadAll of the program's groups, then the portal's
// SettingChanged signal. No bus, no portal, an old portal or an error: nothing arrives,
// and the program keeps its defaults. Nothing here waits on the bus.
class PortalDesktopSettings final : public DesktopSettings {
    Q_OBJECT

public:
    static constexpr QLatin1String service{"org.freedesktop.portal.Desktop"};
    static constexpr QLatin1String path{"/org/freedesktop/portal/desktop"};
    static constexpr QLatin1String interface{"org.freedesktop.portal.Settings"};

    explicit PortalDesktopSettings(QDBusConnection bus, QObject* parent = nullptr);

    // Once; later calls do nothing.
    void start() override;

public slots:
    // The portal's SettingChanged signal (the bus delivers to public slots only).
    void portalSettingChanged(const QDBusMessage& message);

private:
    QDBusConnection m_bus;
    bool m_started = false;
};
