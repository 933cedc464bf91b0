#pragma once
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// The desktop portal's Settings interface as a test serves it on a bus of its own: the
// values it holds, by group and key, and the change signal.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    using GroupValues = QMap<QString, QVariantMap>;

    FakePortal() { qDBusRegisterMetaType<GroupValues>(); }

    GroupValues values;
    QStringList askedFor;

    // Stores the value and signals it, as the portal does when the desktop changes.
    void change(const QString& group, const QString& key, const QVariant& value)
    {
        values[group].insert(key, value);
        emit SettingChanged(group, key, QDBusVariant(value));
    }

public slots:
    GroupValues ReadAll(const QStringList& groups)
    {
        askedFor = groups;
        GroupValues found;
        for (const QString& group : groups)
            if (values.contains(group)) found.insert(group, values.value(group));
        return found;
    }

signals:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
};
