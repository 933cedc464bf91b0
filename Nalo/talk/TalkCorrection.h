#pragma once
#include "Json.h"

#include <QHashFunctions>
#include <QString>

// A correction of the learner's line: what was said, a better wording in markup, and
// why in a few English words.
struct TalkCorrection {
    QString said;
    QString better;
    QString why;

    // All three keys required.
    static JsonResult<TalkCorrection> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;

    friend bool operator==(const TalkCorrection&, const TalkCorrection&) = default;
};

inline size_t qHash(const TalkCorrection& correction, size_t seed = 0) noexcept
{
    return qHashMulti(seed, correction.said, correction.better, correction.why);
}
