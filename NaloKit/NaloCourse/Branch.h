#pragma once
#include "Json.h"
#include "JsonKeyOrder.h"
#include "Line.h"

#include <QString>
#include <QStringList>

#include <optional>

// One way the learner may answer an exchange step: the markup answers that count,
// the partner's reply to them, and the phrase that models them.
struct Branch {
    QStringList accepted;
    std::optional<Line> reply;
    std::optional<QString> modelPhraseID;

    static JsonResult<Branch> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;
    static const JsonKeyOrder& jsonKeyOrder();

    friend bool operator==(const Branch&, const Branch&) = default;
};

size_t qHash(const Branch& branch, size_t seed = 0) noexcept;
