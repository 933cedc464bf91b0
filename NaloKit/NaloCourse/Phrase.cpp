/*
 * Decodes, encodes and hashes a pool phrase, and lists the answers that count for it.
 */
#include "Phrase.h"

QStringList Phrase::acceptedAnswers() const
{
    QStringList answers;
    // Reserves one slot for the text plus one per alsoAccepted entry. For text "a" with
    // alsoAccepted ["b","a"], the result is ["a","b","a"].
    answers.reserve(1 + alsoAccepted.size());
    answers.append(text);
    answers.append(alsoAccepted);
    return answers;
}

JsonResult<Phrase> Phrase::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    Phrase phrase;
    phrase.id = r.required<QString>(QStringLiteral("id"));
    phrase.text = r.required<QString>(QStringLiteral("text"));
    phrase.translation = r.required<QString>(QStringLiteral("translation"));
    phrase.note = r.optional<QString>(QStringLiteral("note"));
    // A missing "alsoAccepted" decodes as an empty list. toJson always writes the key, so a
    // rewrite adds an empty array where the file had none.
    phrase.alsoAccepted = r.defaulted<QStringList>(QStringLiteral("alsoAccepted"), {});
    if (!r.ok()) return r.failure();
    return phrase;
}

QJsonValue Phrase::toJson() const
{
    QJsonObject o{
        {QStringLiteral("id"), id},
        {QStringLiteral("text"), text},
        {QStringLiteral("translation"), translation},
        {QStringLiteral("alsoAccepted"), Json::encode(alsoAccepted)},
    };
    if (note) o.insert(QStringLiteral("note"), *note);
    return o;
}

const JsonKeyOrder& Phrase::jsonKeyOrder()
{
    static const JsonKeyOrder order{{{QStringLiteral("id")},
                                     {QStringLiteral("text")},
                                     {QStringLiteral("translation")},
                                     {QStringLiteral("note")},
                                     {QStringLiteral("alsoAccepted")}}};
    return order;
}

size_t qHash(const Phrase& phrase, size_t seed) noexcept
{
    // The has_value flag makes an absent note hash differently from an empty one.
    return qHashMulti(seed, phrase.id, phrase.text, phrase.translation, phrase.note.has_value(),
                      phrase.note.value_or(QString()), phrase.alsoAccepted);
}
