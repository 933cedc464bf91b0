/*
 * Keeps user defaults in a hash in memory; nothing is written anywhere else.
 */
#pragma once
#include "UserDefaults.h"

#include <QHash>

// User defaults that live only as long as the object.
class MemoryUserDefaults final : public UserDefaults {
public:
    std::optional<DefaultsValue> object(const QString& key) const override
    {
        const auto it = m_values.constFind(key);
        if (it == m_values.cend()) return std::nullopt;
        // Returns a copy of the stored value.
        return *it;
    }
    // Setting a key again replaces its value.
    void setObject(const QString& key, DefaultsValue value) override { m_values[key] = std::move(value); }
    // Removing an absent key does nothing.
    void removeObject(const QString& key) override { m_values.remove(key); }

    bool contains(const QString& key) const { return m_values.contains(key); }

private:
    QHash<QString, DefaultsValue> m_values;
};
