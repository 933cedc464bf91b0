#pragma once
#include "Branch.h"
#include "Json.h"
#include "JsonKeyOrder.h"
#include "Line.h"

#include <QList>
#include <QString>

// One your-turn exchange: what the partner says, the English cue, and the ways the
// learner may answer.
struct ExchangeStep {
    Line partner;
    QString cue;
    QList<Branch> branches;

    static JsonResult<ExchangeStep> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;
    static const JsonKeyOrder& jsonKeyOrder();

    friend bool operator==(const ExchangeStep&, const ExchangeStep&) = default;
};

size_t qHash(const ExchangeStep& step, size_t seed = 0) noexcept;
