#pragma once
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <utility>

// The desktop's settings that the program follows (text size, animations, contrast), as
// the desktop portal names them: a group such as "org.gnome.desktop.interface" and a key
// such as "text-scaling-factor". Main thread only.
class DesktopSettings : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QObject::QObject;

    // The groups the program reads.
    static const QStringList& groups();

    // Starts reading without waiting for an answer: every value found arrives through
    // settingChanged, and so does every later change. Finding none is not a failure.
    virtual void start() = 0;

    // The reader of this process's desktop, on the session bus; made on first use.
    static DesktopSettings& session();

    // Every value reported so far, by group and key: what a late listener starts from.
    const QMap<std::pair<QString, QString>, QVariant>& known() const { return m_known; }

signals:
    void settingChanged(const QString& group, const QString& key, const QVariant& value);

protected:
    // Records the value and tells the listeners.
    void report(const QString& group, const QString& key, const QVariant& value)
    {
        m_known.insert({group, key}, value);
        emit settingChanged(group, key, value);
    }

private:
    QMap<std::pair<QString, QString>, QVariant> m_known;
};
