#pragma once
#include <QHashFunctions>
#include <QString>
#include <QStringList>

// A unit as the opening rule sees it: its id and its lesson ids in lesson order. The
// course builds one per unit, in unit order.
struct UnitOutline {
    QString id;
    QStringList lessonIDs;

    friend bool operator==(const UnitOutline&, const UnitOutline&) = default;
};

inline size_t qHash(const UnitOutline& outline, size_t seed = 0)
{
    return qHashMulti(seed, outline.id, outline.lessonIDs);
}
