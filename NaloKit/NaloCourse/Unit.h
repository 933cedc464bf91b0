#pragma once
#include "Json.h"
#include "JsonKeyOrder.h"
#include "Lesson.h"

#include <QList>
#include <QString>

#include <optional>

// One unit of the course: its number (the order in which unit files are merged), its
// situation and its lessons in order.
struct Unit {
    QString id;
    qint64 number = 0;
    QString title;
    QString situation;
    std::optional<QString> place;  // a place the screens can picture
    QList<Lesson> lessons;

    static JsonResult<Unit> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;
    static const JsonKeyOrder& jsonKeyOrder();

    friend bool operator==(const Unit&, const Unit&) = default;
};

size_t qHash(const Unit& unit, size_t seed = 0) noexcept;
