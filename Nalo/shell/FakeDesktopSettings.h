#pragma once
#include "DesktopSettings.h"

#include <QList>

// Desktop settings as a test scripts them: set() reports a value as the portal would,
// before start() as part of the first reading, after it as a change.
class FakeDesktopSettings final : public DesktopSettings {
    Q_OBJECT

public:
    using DesktopSettings::DesktopSettings;

    void start() override
    {
        m_started = true;
        for (const Setting& setting : std::as_const(m_pending))
            report(setting.group, setting.key, setting.value);
        m_pending.clear();
    }
    void set(const QString& group, const QString& key, const QVariant& value)
    {
        if (m_started)
            report(group, key, value);
        else
            m_pending.append({group, key, value});
    }
    bool started() const { return m_started; }

private:
    struct Setting {
        QString group;
        QString key;
        QVariant value;
    };
    QList<Setting> m_pending;
    bool m_started = false;
};
