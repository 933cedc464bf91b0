/*
 * Builds typed reading and writing on the three abstract object calls: each reader fetches the
 * stored variant and accepts only the kind it expects, and a store reports failed saves through
 * setSavingFails, which calls the watchers registered with watchSaving when that state flips.
 */
#include "UserDefaults.h"

#include <QJsonArray>

void UserDefaults::watchSaving(QObject* context, std::function<void()> changed)
{
    m_savingWatchers.emplace_back(context, std::move(changed));
}

void UserDefaults::setSavingFails(bool fails)
{
    // Only a real change notifies, so a run of failed saves reports once, and so does the first
    // save that works again.
    if (m_savingFails == fails) return;
    m_savingFails = fails;
    // Watchers whose context object has been destroyed are dropped for good before the others are
    // called.
    std::erase_if(m_savingWatchers, [](const auto& watcher) { return watcher.first.isNull(); });
    // A watcher may watch anew meanwhile: the ones there now are called.
    const auto watchers = m_savingWatchers;
    // The copy is iterated, and a context that an earlier callback in this round destroyed is
    // skipped.
    for (const auto& [context, changed] : watchers)
        if (context) changed();
}

bool UserDefaults::textBoolReading(const QString& text)
{
    // Example: "  -007" skips the spaces, the sign and the zeros, reaches '7' and reads true; "+0"
    // runs out of text and reads false; "no" stops at 'n' and reads false.
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) ++i;
    while (i < text.size() && text.at(i) == u'0')
        ++i;
    if (i >= text.size()) return false;
    const char16_t c = text.at(i).unicode();
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

bool UserDefaults::boolValue(const QString& key) const
{
    const auto stored = object(key);
    if (!stored) return false;
    const auto* json = std::get_if<QJsonValue>(&*stored);
    if (!json) return false;
    if (json->isBool()) return json->toBool();
    // NaN compares unequal to 0, so a stored NaN would read true.
    if (json->isDouble()) return json->toDouble() != 0;
    if (json->isString()) return textBoolReading(json->toString());
    return false;
}

std::optional<bool> UserDefaults::boolObject(const QString& key) const
{
    const QJsonValue json = value(key);
    // Unlike boolValue, no number or text is converted; bytes and dates come back undefined from
    // value() and so give nothing here too.
    if (!json.isBool()) return std::nullopt;
    return json.toBool();
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const
{
    const auto stored = object(key);
    if (!stored) return std::nullopt;
    if (const auto* bytes = std::get_if<QByteArray>(&*stored)) return *bytes;
    return std::nullopt;
}

std::optional<Date> UserDefaults::date(const QString& key) const
{
    const auto stored = object(key);
    if (!stored) return std::nullopt;
    if (const auto* moment = std::get_if<Date>(&*stored)) return *moment;
    return std::nullopt;
}

std::optional<QStringList> UserDefaults::stringArray(const QString& key) const
{
    const QJsonValue json = value(key);
    // One element that is not text makes the whole result absent rather than a partial list; an
    // empty array gives an empty list.
    if (!json.isArray()) return std::nullopt;
    QStringList out;
    for (const QJsonValue& element : json.toArray()) {
        if (!element.isString()) return std::nullopt;
        out.append(element.toString());
    }
    return out;
}

void UserDefaults::setStringArray(const QString& key, const QStringList& value)
{
    setObject(key, QJsonValue(QJsonArray::fromStringList(value)));
}

QJsonValue UserDefaults::value(const QString& key) const
{
    const auto stored = object(key);
    // Bytes and dates also give undefined, so JSON-only readers treat them as missing.
    if (!stored) return QJsonValue(QJsonValue::Undefined);
    if (const auto* json = std::get_if<QJsonValue>(&*stored)) return *json;
    return QJsonValue(QJsonValue::Undefined);
}

void UserDefaults::setValue(const QString& key, const QJsonValue& value)
{
    // Undefined and null both remove the key, so no null is ever stored, and value() on that key
    // then answers undefined.
    if (value.isUndefined() || value.isNull())
        removeObject(key);
    else
        setObject(key, value);
}
