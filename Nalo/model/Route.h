#pragma once
#include <QHashFunctions>
#include <QString>

// A screen pushed onto a section's navigation stack: a unit's lesson list (by the unit's
// index in the course, from 0), a lesson (by id) or a Talk scene (by id). Two routes are
// equal when they are the same case with the same value.
struct Route {
    enum class Kind { unit, lesson, talk };

    Kind kind = Kind::unit;
    qint64 unitIndex = 0;  // only for unit
    QString id;            // only for lesson and talk

    static Route unit(qint64 index) { return {Kind::unit, index, {}}; }
    static Route lesson(QString id) { return {Kind::lesson, 0, std::move(id)}; }
    static Route talk(QString id) { return {Kind::talk, 0, std::move(id)}; }

    friend bool operator==(const Route&, const Route&) = default;
};

inline size_t qHash(const Route& route, size_t seed = 0) noexcept
{
    return qHashMulti(seed, int(route.kind), route.unitIndex, route.id);
}
