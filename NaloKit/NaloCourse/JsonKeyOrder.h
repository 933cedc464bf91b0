#pragma once
#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

// QJsonObject keeps its keys sorted, but course files are written for people to read,
// with each record's keys in the record's own order. A JsonKeyOrder names that order
// for one kind of object, and the order of the objects nested under its keys.
struct JsonKeyOrder {
    struct Key {
        QString name;
        // The order of the object under this key, or of each object of the array under it.
        const JsonKeyOrder* nested = nullptr;
    };
    QList<Key> keys;

    // Writes `value` with the listed keys first, in order; keys not listed follow in
    // sorted order (a map's keys are all unlisted). The output parses back to `value`.
    // The indented form has the layout of QJsonDocument::Indented.
    QByteArray write(const QJsonValue& value, bool pretty = false) const;
};
