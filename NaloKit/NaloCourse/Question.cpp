/*
 * Decodes, encodes and hashes a lesson's multiple-choice question.
 */
#include "Question.h"

JsonResult<Question> Question::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    Question question;
    question.prompt = r.required<QString>(QStringLiteral("prompt"));
    question.options = r.required<QStringList>(QStringLiteral("options"));
    // Any whole number decodes here. An answer of 5 over three options, or of -1, passes without
    // error and only fails later, at the code that indexes options.
    question.answer = r.required<qint64>(QStringLiteral("answer"));
    question.explanation = r.required<QString>(QStringLiteral("explanation"));
    if (!r.ok()) return r.failure();
    return question;
}

QJsonValue Question::toJson() const
{
    return QJsonObject{
        {QStringLiteral("prompt"), prompt},
        {QStringLiteral("options"), Json::encode(options)},
        {QStringLiteral("answer"), Json::encode(answer)},
        {QStringLiteral("explanation"), explanation},
    };
}

const JsonKeyOrder& Question::jsonKeyOrder()
{
    static const JsonKeyOrder order{{{QStringLiteral("prompt")},
                                     {QStringLiteral("options")},
                                     {QStringLiteral("answer")},
                                     {QStringLiteral("explanation")}}};
    return order;
}

size_t qHash(const Question& question, size_t seed) noexcept
{
    // The answer index is part of the hash, so two questions that differ only in which option is
    // right hash apart.
    return qHashMulti(seed, question.prompt, question.options, question.answer, question.explanation);
}
