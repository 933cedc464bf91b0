#pragma once
#include "DefaultsStore.h"

#include <QHash>

// A defaults store that lives only as long as the object: for tests and for runs
// that must not touch the user's settings.
class MemoryDefaultsStore final : public DefaultsStore {
public:
    QJsonValue value(const QString& key) const override
    {
        return m_values.value(key, QJsonValue(QJsonValue::Undefined));
    }
    void setValue(const QString& key, const QJsonValue& value) override { m_values.insert(key, value); }

private:
    QHash<QString, QJsonValue> m_values;
};
