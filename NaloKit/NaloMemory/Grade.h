#pragma once
#include "Json.h"

#include <QtGlobal>
#include <optional>

// The learner's answer to a review item; the raw value is the G of the scheduler's
// formulas and the form stored in JSON.
enum class Grade : int {
    again = 1,
    hard = 2,
    good = 3,
    easy = 4,
};

// No grade for anything outside 1-4.
inline std::optional<Grade> gradeFromRawValue(qint64 raw)
{
    if (raw < 1 || raw > 4) return std::nullopt;
    return Grade(raw);
}

inline int rawValue(Grade grade)
{
    return int(grade);
}

template <>
struct JsonCodec<Grade> {
    static JsonResult<Grade> decode(const QJsonValue& v)
    {
        auto raw = JsonCodec<qint64>::decode(v);
        if (!raw) return std::unexpected(raw.error());
        if (auto grade = gradeFromRawValue(*raw)) return *grade;
        return std::unexpected(JsonError{QStringLiteral("no grade has the value %1").arg(*raw)});
    }
    static QJsonValue encode(Grade g) { return rawValue(g); }
};
