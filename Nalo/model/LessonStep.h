#pragma once
#include "Json.h"

#include <QList>
#include <QString>

#include <optional>

// The four steps of a lesson, stored as their raw integers 0 to 3.
enum class LessonStep { listen = 0, sayIt = 1, makeItYours = 2, yourTurn = 3 };

namespace LessonSteps {

const QList<LessonStep>& allCases();
inline qint64 rawValue(LessonStep step)
{
    return qint64(step);
}
// Only 0 to 3.
std::optional<LessonStep> fromRawValue(qint64 raw);

}

template <>
struct JsonCodec<LessonStep> {
    static JsonResult<LessonStep> decode(const QJsonValue& v);
    static QJsonValue encode(LessonStep step) { return QJsonValue(LessonSteps::rawValue(step)); }
};
