#pragma once
#include <QJsonValue>
#include <QString>

// The user-defaults store as the speech module sees it: typed values by key. The
// application gives its own persistent store; tests use MemoryDefaultsStore.
class DefaultsStore {
public:
    virtual ~DefaultsStore() = default;
    // Undefined when nothing is stored under the key.
    virtual QJsonValue value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QJsonValue& value) = 0;
};
