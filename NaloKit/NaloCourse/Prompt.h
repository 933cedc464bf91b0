#pragma once
#include "Json.h"
#include "JsonKeyOrder.h"

#include <QString>
#include <QStringList>

// One make-it-yours item: an English cue the learner answers in Japanese, the model
// answer (a phrase id) and the markup answers that count.
struct Prompt {
    QString id;
    QString cue;
    QString answerPhraseID;
    QStringList accepted;

    static JsonResult<Prompt> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;
    static const JsonKeyOrder& jsonKeyOrder();

    friend bool operator==(const Prompt&, const Prompt&) = default;
};

size_t qHash(const Prompt& prompt, size_t seed = 0) noexcept;
