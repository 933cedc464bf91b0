#pragma once
#include <QList>
#include <QtGlobal>

// An accepted answer as the comparison sees it: one packed key per mora, and for
// each mora the index of the markup word it comes from.
struct PreparedExpected {
    QList<quint64> keys;
    // Same length as `keys`.
    QList<qint64> word;

    qint64 keyCount() const { return keys.size(); }

    friend bool operator==(const PreparedExpected&, const PreparedExpected&) = default;
};
