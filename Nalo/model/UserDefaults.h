#pragma once
#include "Date.h"
#include "DefaultsStore.h"

#include <QByteArray>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

// One stored value: what JSON can say (a Bool, a number, text, an array, an object),
// bytes, or a moment. Bytes and moments are kinds of their own, so that data stays
// data and a date stays a date when they come back.
using DefaultsValue = std::variant<QJsonValue, QByteArray, Date>;

// The user's lasting small values by key, typed. The program keeps them in a file
// (FileUserDefaults); tests and runs that must leave the user's values alone use
// MemoryUserDefaults. Writing reports no error to the writer: a store that can't keep
// what it is given says so through savingFails. Main thread only.
class UserDefaults : public DefaultsStore {
public:
    // Whether what was set last could not be kept (for the run only, then); false for a
    // store that keeps nothing beyond the run by design.
    bool savingFails() const { return m_savingFails; }
    // Calls `changed` whenever savingFails changes, for as long as `context` lives.
    void watchSaving(QObject* context, std::function<void()> changed);

    // Absent when nothing is stored under the key.
    virtual std::optional<DefaultsValue> object(const QString& key) const = 0;
    virtual void setObject(const QString& key, DefaultsValue value) = 0;
    virtual void removeObject(const QString& key) = 0;

    // A stored Bool as it is; a number is true when it is not 0; text is true when it
    // begins (after white space, a sign and zeros) with Y, y, T, t or a digit 1-9;
    // anything else, or nothing, is false.
    bool boolValue(const QString& key) const;
    // Only a stored Bool; absent for every other kind.
    std::optional<bool> boolObject(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<Date> date(const QString& key) const;
    // Only an array whose every element is text.
    std::optional<QStringList> stringArray(const QString& key) const;

    void setBool(const QString& key, bool value) { setObject(key, QJsonValue(value)); }
    void setData(const QString& key, const QByteArray& value) { setObject(key, value); }
    void setDate(const QString& key, Date value) { setObject(key, value); }
    void setStringArray(const QString& key, const QStringList& value);

    // The JSON kinds as stored; undefined for nothing, bytes and moments. Setting an
    // undefined or null value removes the key.
    QJsonValue value(const QString& key) const override;
    void setValue(const QString& key, const QJsonValue& value) override;

    // The Bool reading of text used by boolValue.
    static bool textBoolReading(const QString& text);

protected:
    void setSavingFails(bool fails);

private:
    bool m_savingFails = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_savingWatchers;
};
