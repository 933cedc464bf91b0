/*
 * Decodes, encodes and hashes one dialogue line. All four keys are required strings, so a line
 * missing any of them fails to decode, and the key order writes id, speaker, text, translation.
 */
#include "Line.h"

JsonResult<Line> Line::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    Line line;
    line.id = r.required<QString>(QStringLiteral("id"));
    line.speaker = r.required<QString>(QStringLiteral("speaker"));
    line.text = r.required<QString>(QStringLiteral("text"));
    line.translation = r.required<QString>(QStringLiteral("translation"));
    if (!r.ok()) return r.failure();
    return line;
}

QJsonValue Line::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("speaker"), speaker},
        {QStringLiteral("text"), text},
        {QStringLiteral("translation"), translation},
    };
}

const JsonKeyOrder& Line::jsonKeyOrder()
{
    static const JsonKeyOrder order{{{QStringLiteral("id")},
                                     {QStringLiteral("speaker")},
                                     {QStringLiteral("text")},
                                     {QStringLiteral("translation")}}};
    return order;
}

size_t qHash(const Line& line, size_t seed) noexcept
{
    // Hashes the same four fields that operator== compares, so equal lines hash alike.
    return qHashMulti(seed, line.id, line.speaker, line.text, line.translation);
}
