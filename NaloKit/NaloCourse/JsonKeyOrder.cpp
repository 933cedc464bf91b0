/*
 * Serialises a QJsonValue by hand so that objects follow a JsonKeyOrder. writeValue dispatches on
 * type, writeObject and writeArray call back into it one depth deeper, and scalars and key strings
 * go through Json::write. An array hands its order unchanged to every element. An object hands
 * each listed key's nested order down, while unlisted keys get none, so everything beneath them
 * falls back to sorted order.
 */
#include "JsonKeyOrder.h"

#include "Json.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

// Declared ahead because writeArray and writeObject call it, and it calls them.
void writeValue(QByteArray& out, const QJsonValue& value, const JsonKeyOrder* order, bool pretty, int depth);

void newLine(QByteArray& out, bool pretty, int depth)
{
    if (!pretty) return;
    out += '\n';
    out += QByteArray(4 * depth, ' ');
}

void writeArray(QByteArray& out, const QJsonArray& array, const JsonKeyOrder* order, bool pretty, int depth)
{
    out += '[';
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (i > 0) out += ',';
        newLine(out, pretty, depth + 1);
        writeValue(out, array.at(i), order, pretty, depth + 1);
    }
    // Like QJsonDocument, the indented form puts even an empty array on two lines.
    newLine(out, pretty, depth);
    out += ']';
}

void writeObject(QByteArray& out, const QJsonObject& object, const JsonKeyOrder* order, bool pretty, int depth)
{
    // Listed keys come first, in the order's sequence, skipping any the object lacks; the
    // remaining keys follow in QJsonObject's sorted iteration. For example, order {id, title} over
    // {b, id, a} gives id, a, b.
    QList<std::pair<QString, const JsonKeyOrder*>> keys;
    if (order) {
        for (const auto& key : order->keys)
            if (object.contains(key.name)) keys.append({key.name, key.nested});
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        const bool listed = order
                            && std::any_of(order->keys.begin(), order->keys.end(),
                                           [&](const JsonKeyOrder::Key& k) { return k.name == it.key(); });
        if (!listed) keys.append({it.key(), nullptr});
    }
    out += '{';
    bool first = true;
    for (const auto& [name, nested] : keys) {
        if (!first) out += ',';
        first = false;
        newLine(out, pretty, depth + 1);
        out += Json::write(QJsonValue(name));
        out += pretty ? ": " : ":";
        writeValue(out, object.value(name), nested, pretty, depth + 1);
    }
    newLine(out, pretty, depth);
    out += '}';
}

void writeValue(QByteArray& out, const QJsonValue& value, const JsonKeyOrder* order, bool pretty, int depth)
{
    if (value.isObject())
        writeObject(out, value.toObject(), order, pretty, depth);
    else if (value.isArray())
        writeArray(out, value.toArray(), order, pretty, depth);
    else
        out += Json::write(value);
}

}

QByteArray JsonKeyOrder::write(const QJsonValue& value, bool pretty) const
{
    QByteArray out;
    writeValue(out, value, this, pretty, 0);
    // Ends the indented form with a newline, as QJsonDocument::Indented does; the compact form has
    // none.
    if (pretty) out += '\n';
    return out;
}
