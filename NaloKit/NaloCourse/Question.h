#pragma once
#include "Json.h"
#include "JsonKeyOrder.h"

#include <QString>
#include <QStringList>

// A multiple-choice question about a lesson's dialogue. `answer` is the index of the
// right option; nothing checks that it is inside `options`, so readers must.
struct Question {
    QString prompt;
    QStringList options;
    qint64 answer = 0;
    QString explanation;

    static JsonResult<Question> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;
    static const JsonKeyOrder& jsonKeyOrder();

    friend bool operator==(const Question&, const Question&) = default;
};

size_t qHash(const Question& question, size_t seed = 0) noexcept;
