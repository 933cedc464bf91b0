#pragma once
#include "Json.h"
#include "JsonKeyOrder.h"
#include "Line.h"

#include <QString>

// The first-run onboarding: the partner's welcome (its speaker is the partner the
// onboarding names), the learner's order, the question, the answer, the service.
struct Onboarding {
    Line welcome;
    QString orderPhraseID;
    Line ask;
    QString answerPhraseID;
    Line served;

    static JsonResult<Onboarding> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;
    static const JsonKeyOrder& jsonKeyOrder();

    friend bool operator==(const Onboarding&, const Onboarding&) = default;
};

size_t qHash(const Onboarding& onboarding, size_t seed = 0) noexcept;
