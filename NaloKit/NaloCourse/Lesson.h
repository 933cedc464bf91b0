#pragma once
#include "ExchangeStep.h"
#include "Json.h"
#include "JsonKeyOrder.h"
#include "Line.h"
#include "Prompt.h"
#include "Question.h"
#include "Register.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One lesson: a dialogue to listen to, a question about it, phrases to say, cues to
// answer and exchanges to hold.
struct Lesson {
    QString id;
    QString title;
    Register register_ = Register::polite;  // "register" in JSON
    std::optional<QString> scene;
    // The screens fall back to the unit's place when a lesson has none.
    std::optional<QString> place;
    QList<Line> listen;
    Question question;
    QStringList sayIt;  // phrase ids
    QList<Prompt> makeItYours;
    QList<ExchangeStep> yourTurn;

    static JsonResult<Lesson> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;
    static const JsonKeyOrder& jsonKeyOrder();

    friend bool operator==(const Lesson&, const Lesson&) = default;
};

size_t qHash(const Lesson& lesson, size_t seed = 0) noexcept;
