#pragma once
#include "Json.h"
#include "JsonKeyOrder.h"

#include <QString>
#include <QStringList>

#include <optional>

// One phrase of the pool: the markup as taught, its English, and further answers
// that count as saying it.
struct Phrase {
    QString id;
    QString text;
    QString translation;
    std::optional<QString> note;
    QStringList alsoAccepted;

    // The answers that count for this phrase: the text, then every `alsoAccepted`
    // string in stored order, repeats kept.
    QStringList acceptedAnswers() const;

    static JsonResult<Phrase> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;
    static const JsonKeyOrder& jsonKeyOrder();

    friend bool operator==(const Phrase&, const Phrase&) = default;
};

size_t qHash(const Phrase& phrase, size_t seed = 0) noexcept;
