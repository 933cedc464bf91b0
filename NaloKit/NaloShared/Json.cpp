/*
 * Parses bytes into an object or an array, reporting malformed input with the parser's offset, and
 * writes any value back, scalars included. typeName and typeMismatch build the shared "expected X,
 * found Y" message. JsonObjectReader takes its object at construction, or fails at once when the
 * value is not an object. After that failure its reads return defaults. fail keeps only the first
 * error, prefixed with the reader's context.
 */
#include "Json.h"

namespace Json {

JsonResult<QJsonValue> parse(const QByteArray& data)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(JsonError{
            QStringLiteral("malformed JSON at offset %1: %2").arg(parseError.offset).arg(parseError.errorString())});
    if (doc.isObject()) return QJsonValue(doc.object());
    if (doc.isArray()) return QJsonValue(doc.array());
    // A document that parsed cleanly but holds neither an object nor an array is refused here.
    return std::unexpected(JsonError{QStringLiteral("malformed JSON: no object or array")});
}

JsonResult<QJsonObject> parseObject(const QByteArray& data)
{
    auto v = parse(data);
    if (!v) return std::unexpected(v.error());
    // A well-formed array document fails here with "expected object, found array".
    if (!v->isObject()) return std::unexpected(typeMismatch("object", *v));
    return v->toObject();
}

QByteArray write(const QJsonValue& value, bool pretty)
{
    const auto format = pretty ? QJsonDocument::Indented : QJsonDocument::Compact;
    if (value.isArray()) return QJsonDocument(value.toArray()).toJson(format);
    if (value.isObject()) return QJsonDocument(value.toObject()).toJson(format);
    // QJsonDocument holds only objects and arrays: write a scalar through a one-element array.
    QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // For 1.5 the compact wrapper is "[1.5]", and mid strips the brackets to leave "1.5".
    return wrapped.mid(1, wrapped.size() - 2);
}

QString typeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("bool");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("string");
    case QJsonValue::Array:
        return QStringLiteral("array");
    case QJsonValue::Object:
        return QStringLiteral("object");
    case QJsonValue::Undefined:
        break;
    }
    // Undefined, the value of a missing key, reads as "nothing".
    return QStringLiteral("nothing");
}

JsonError typeMismatch(const char* expected, const QJsonValue& found)
{
    return JsonError{QStringLiteral("expected %1, found %2").arg(QLatin1String(expected), typeName(found))};
}

}

JsonObjectReader::JsonObjectReader(const QJsonValue& value, QString context) : m_context(std::move(context))
{
    // Otherwise m_object stays empty and the reader starts out failed.
    if (value.isObject())
        m_object = value.toObject();
    else
        fail(Json::typeMismatch("object", value).message);
}

bool JsonObjectReader::has(const QString& key) const
{
    const QJsonValue v = m_object.value(key);
    // Null counts as absent, the same as in required and optional.
    return !v.isUndefined() && !v.isNull();
}

void JsonObjectReader::fail(const QString& message)
{
    // Only the first failure is kept, so the message points at the earliest bad key.
    if (m_error) return;
    m_error = JsonError{m_context.isEmpty() ? message : m_context + QStringLiteral(": ") + message};
}

void JsonObjectReader::fail(const QString& key, const JsonError& inner)
{
    // For example, key "due" with "expected number, found string" becomes "\"due\": expected
    // number, found string", which the context then prefixes.
    fail(QStringLiteral("\"%1\": %2").arg(key, inner.message));
}
