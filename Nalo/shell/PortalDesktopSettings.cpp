#include "PortalDesktopSettings.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMap>

namespace {

using GroupValues = QMap<QString, QVariantMap>;

// A value that arrives wrapped once more (some portals wrap what they pass on) is
// unwrapped.
QVariant unwrapped(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

}

PortalDesktopSettings::PortalDesktopSettings(QDBusConnection bus, QObject* parent)
    : DesktopSettings(parent), m_bus(std::move(bus))
{
    qDBusRegisterMetaType<GroupValues>();
}

void PortalDesktopSettings::start()
{
    if (m_started) return;
    m_started = true;
    if (!m_bus.isConnected()) return;

    // Changes first, so that none falls between the reading and the subscription. By
    // path and interface only: naming the portal's service would make the connection
    // look up its owner with a call that waits for the answer.
    // The whole message: a slot that names the arguments' types is refused for the
    // variant that carries the value.
    m_bus.connect(QString(), path, interface, QStringLiteral("SettingChanged"), this,
                  SLOT(portalSettingChanged(QDBusMessage)));

    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("ReadAll"));
    call << groups();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<GroupValues> reply = *finished;
        if (reply.isError()) return;
        const GroupValues all = reply.value();
        for (auto group = all.cbegin(); group != all.cend(); ++group)
            for (auto key = group->cbegin(); key != group->cend(); ++key)
                report(group.key(), key.key(), unwrapped(key.value()));
    });
}

void PortalDesktopSettings::portalSettingChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() != 3) return;
    const QString group = arguments[0].toString();
    if (!groups().contains(group)) return;
    report(group, arguments[1].toString(), unwrapped(arguments[2]));
}
