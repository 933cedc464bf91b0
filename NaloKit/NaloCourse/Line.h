#pragma once
#include "JsonKeyOrder.h"

#include "Json.h"
#include <QString>

// One line of dialogue: who says it (a speaker id), the markup, and its English.
struct Line {
    QString id;
    QString speaker;
    QString text;
    QString translation;

    static JsonResult<Line> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;
    static const JsonKeyOrder& jsonKeyOrder();

    friend bool operator==(const Line&, const Line&) = default;
};

size_t qHash(const Line& line, size_t seed = 0) noexcept;
