/*
 * Decodes, encodes and hashes a lesson, delegating the nested records to Line, Question, Prompt
 * and ExchangeStep. Every key is read before the reader's state is checked, so a lesson comes back
 * either complete or as the reader's failure.
 */
#include "Lesson.h"

JsonResult<Lesson> Lesson::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    Lesson lesson;
    lesson.id = r.required<QString>(QStringLiteral("id"));
    lesson.title = r.required<QString>(QStringLiteral("title"));
    // A missing "register" means polite. toJson always writes the key back, so a file that omitted
    // it gains an explicit register on rewrite.
    lesson.register_ = r.defaulted<Register>(QStringLiteral("register"), Register::polite);
    lesson.scene = r.optional<QString>(QStringLiteral("scene"));
    lesson.place = r.optional<QString>(QStringLiteral("place"));
    lesson.listen = r.required<QList<Line>>(QStringLiteral("listen"));
    lesson.question = r.required<Question>(QStringLiteral("question"));
    lesson.sayIt = r.required<QStringList>(QStringLiteral("sayIt"));
    lesson.makeItYours = r.required<QList<Prompt>>(QStringLiteral("makeItYours"));
    lesson.yourTurn = r.required<QList<ExchangeStep>>(QStringLiteral("yourTurn"));
    if (!r.ok()) return r.failure();
    return lesson;
}

QJsonValue Lesson::toJson() const
{
    QJsonObject o{
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("register"), Json::encode(register_)},
        {QStringLiteral("listen"), Json::encode(listen)},
        {QStringLiteral("question"), question.toJson()},
        {QStringLiteral("sayIt"), Json::encode(sayIt)},
        {QStringLiteral("makeItYours"), Json::encode(makeItYours)},
        {QStringLiteral("yourTurn"), Json::encode(yourTurn)},
    };
    // An absent scene or place is left out of the object rather than written as an empty string.
    if (scene) o.insert(QStringLiteral("scene"), *scene);
    if (place) o.insert(QStringLiteral("place"), *place);
    return o;
}

const JsonKeyOrder& Lesson::jsonKeyOrder()
{
    // toJson inserts scene and place last, but writing with this order puts them after register
    // and before listen.
    static const JsonKeyOrder order{{{QStringLiteral("id")},
                                     {QStringLiteral("title")},
                                     {QStringLiteral("register")},
                                     {QStringLiteral("scene")},
                                     {QStringLiteral("place")},
                                     {QStringLiteral("listen"), &Line::jsonKeyOrder()},
                                     {QStringLiteral("question"), &Question::jsonKeyOrder()},
                                     {QStringLiteral("sayIt")},
                                     {QStringLiteral("makeItYours"), &Prompt::jsonKeyOrder()},
                                     {QStringLiteral("yourTurn"), &ExchangeStep::jsonKeyOrder()}}};
    return order;
}

size_t qHash(const Lesson& lesson, size_t seed) noexcept
{
    // The has_value flags keep an absent scene or place apart from an empty one in the hash, as
    // operator== does. The second call is seeded with the first result, so every field counts.
    seed = qHashMulti(seed, lesson.id, lesson.title, lesson.register_, lesson.scene.has_value(),
                      lesson.scene.value_or(QString()), lesson.place.has_value(), lesson.place.value_or(QString()));
    return qHashMulti(seed, lesson.listen, lesson.question, lesson.sayIt, lesson.makeItYours, lesson.yourTurn);
}
