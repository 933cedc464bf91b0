/*
 * Decodes, encodes and hashes a unit and its lessons, using Lesson's key order for each element of
 * "lessons".
 */
#include "Unit.h"

JsonResult<Unit> Unit::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    Unit unit;
    unit.id = r.required<QString>(QStringLiteral("id"));
    // This number, not the file name, decides where the unit lands when CourseLoader::merge
    // combines unit files.
    unit.number = r.required<qint64>(QStringLiteral("number"));
    unit.title = r.required<QString>(QStringLiteral("title"));
    unit.situation = r.required<QString>(QStringLiteral("situation"));
    unit.place = r.optional<QString>(QStringLiteral("place"));
    unit.lessons = r.required<QList<Lesson>>(QStringLiteral("lessons"));
    if (!r.ok()) return r.failure();
    return unit;
}

QJsonValue Unit::toJson() const
{
    QJsonObject o{
        {QStringLiteral("id"), id},
        {QStringLiteral("number"), Json::encode(number)},
        {QStringLiteral("title"), title},
        {QStringLiteral("situation"), situation},
        {QStringLiteral("lessons"), Json::encode(lessons)},
    };
    // place is omitted when absent; when present, the key order still writes it before lessons.
    if (place) o.insert(QStringLiteral("place"), *place);
    return o;
}

const JsonKeyOrder& Unit::jsonKeyOrder()
{
    static const JsonKeyOrder order{{{QStringLiteral("id")},
                                     {QStringLiteral("number")},
                                     {QStringLiteral("title")},
                                     {QStringLiteral("situation")},
                                     {QStringLiteral("place")},
                                     {QStringLiteral("lessons"), &Lesson::jsonKeyOrder()}}};
    return order;
}

size_t qHash(const Unit& unit, size_t seed) noexcept
{
    // The has_value flag keeps an absent place apart from an empty one in the hash, as operator==
    // does.
    return qHashMulti(seed, unit.id, unit.number, unit.title, unit.situation, unit.place.has_value(),
                      unit.place.value_or(QString()), unit.lessons);
}
