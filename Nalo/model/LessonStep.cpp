/*
 * Lists the four lesson steps and maps them to and from raw integers and JSON.
 */
#include "LessonStep.h"

namespace LessonSteps {

const QList<LessonStep>& allCases()
{
    static const QList<LessonStep> cases{LessonStep::listen, LessonStep::sayIt, LessonStep::makeItYours,
                                         LessonStep::yourTurn};
    return cases;
}

std::optional<LessonStep> fromRawValue(qint64 raw)
{
    // Any integer outside 0 to 3, such as 4 or -1, gives no step.
    if (raw < 0 || raw > 3) return std::nullopt;
    return LessonStep(raw);
}

}

JsonResult<LessonStep> JsonCodec<LessonStep>::decode(const QJsonValue& v)
{
    const auto raw = Json::decode<qint64>(v);
    // A value that is not an integer keeps the integer decoder's own error.
    if (!raw) return std::unexpected(raw.error());
    if (const auto step = LessonSteps::fromRawValue(*raw)) return *step;
    return std::unexpected(JsonError{QStringLiteral("not a lesson step: %1").arg(*raw)});
}
