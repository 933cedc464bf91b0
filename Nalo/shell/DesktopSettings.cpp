#include "DesktopSettings.h"

#include "PortalDesktopSettings.h"

#include <QDBusConnection>

const QStringList& DesktopSettings::groups()
{
    static const QStringList names{QStringLiteral("org.gnome.desktop.interface"),
                                   QStringLiteral("org.gnome.desktop.a11y.interface"),
                                   QStringLiteral("org.freedesktop.appearance")};
    return names;
}

DesktopSettings& DesktopSettings::session()
{
    // Lives as long as the process: the window that follows it may close at any time.
    static PortalDesktopSettings* reader = new PortalDesktopSettings(QDBusConnection::sessionBus());
    return *reader;
}
