#pragma once
#include "Date.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cmath>
#include <concepts>
#include <expected>
#include <optional>
#include <vector>

// Strict reading of JSON records: required, optional and defaulted keys; integers
// must really be integers; unknown keys are ignored; one wrong type fails the whole
// record. Records take part by declaring
//     static std::expected<T, JsonError> fromJson(const QJsonValue&);
//     QJsonValue toJson() const;
struct JsonError {
    QString message;
    friend bool operator==(const JsonError&, const JsonError&) = default;
};

template <class T>
using JsonResult = std::expected<T, JsonError>;

template <class T>
struct JsonCodec;

template <class T>
concept JsonRecord = requires(const QJsonValue& v, const T& t)
{
    {
        T::fromJson(v)
        } -> std::same_as<JsonResult<T>>;
};

namespace Json {

// Parses a whole document; the top level must be an object.
JsonResult<QJsonObject> parseObject(const QByteArray& data);
// Parses a whole document of any top level (object or array).
JsonResult<QJsonValue> parse(const QByteArray& data);
// Writes compact JSON; QJsonObject keeps its keys sorted.
QByteArray write(const QJsonValue& value, bool pretty = false);

QString typeName(const QJsonValue& value);
JsonError typeMismatch(const char* expected, const QJsonValue& found);

template <class T>
JsonResult<T> decode(const QJsonValue& value)
{
    if constexpr (JsonRecord<T>)
        return T::fromJson(value);
    else
        return JsonCodec<T>::decode(value);
}

template <class T>
QJsonValue encode(const T& value)
{
    if constexpr (requires { value.toJson(); })
        return value.toJson();
    else
        return JsonCodec<T>::encode(value);
}

}

template <>
struct JsonCodec<QString> {
    static JsonResult<QString> decode(const QJsonValue& v)
    {
        if (!v.isString()) return std::unexpected(Json::typeMismatch("string", v));
        return v.toString();
    }
    static QJsonValue encode(const QString& s) { return s; }
};

template <>
struct JsonCodec<bool> {
    static JsonResult<bool> decode(const QJsonValue& v)
    {
        if (!v.isBool()) return std::unexpected(Json::typeMismatch("bool", v));
        return v.toBool();
    }
    static QJsonValue encode(bool b) { return b; }
};

template <>
struct JsonCodec<double> {
    static JsonResult<double> decode(const QJsonValue& v)
    {
        if (!v.isDouble()) return std::unexpected(Json::typeMismatch("number", v));
        return v.toDouble();
    }
    static QJsonValue encode(double d) { return d; }
};

// Integers: a JSON number with no fractional part that fits in 64 bits.
template <>
struct JsonCodec<qint64> {
    static JsonResult<qint64> decode(const QJsonValue& v)
    {
        if (!v.isDouble()) return std::unexpected(Json::typeMismatch("integer", v));
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::trunc(d) != d || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18)
            return std::unexpected(JsonError{QStringLiteral("expected an integer, found %1").arg(d)});
        return qint64(d);
    }
    static QJsonValue encode(qint64 i) { return QJsonValue(i); }
};

// Dates: seconds since 2001-01-01 00:00:00 UTC, as a JSON number.
template <>
struct JsonCodec<Date> {
    static JsonResult<Date> decode(const QJsonValue& v)
    {
        auto d = JsonCodec<double>::decode(v);
        if (!d) return std::unexpected(d.error());
        return Date{*d};
    }
    static QJsonValue encode(Date d) { return d.secondsSinceReferenceDate; }
};

template <>
struct JsonCodec<QJsonObject> {
    static JsonResult<QJsonObject> decode(const QJsonValue& v)
    {
        if (!v.isObject()) return std::unexpected(Json::typeMismatch("object", v));
        return v.toObject();
    }
    static QJsonValue encode(const QJsonObject& o) { return o; }
};

template <>
struct JsonCodec<QJsonArray> {
    static JsonResult<QJsonArray> decode(const QJsonValue& v)
    {
        if (!v.isArray()) return std::unexpected(Json::typeMismatch("array", v));
        return v.toArray();
    }
    static QJsonValue encode(const QJsonArray& a) { return a; }
};

template <class Container>
struct JsonArrayCodec {
    using Element = typename Container::value_type;
    static JsonResult<Container> decode(const QJsonValue& v)
    {
        if (!v.isArray()) return std::unexpected(Json::typeMismatch("array", v));
        const QJsonArray array = v.toArray();
        Container out;
        out.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            auto e = Json::decode<Element>(array.at(i));
            if (!e) return std::unexpected(JsonError{QStringLiteral("[%1]: %2").arg(i).arg(e.error().message)});
            out.push_back(std::move(*e));
        }
        return out;
    }
    static QJsonValue encode(const Container& c)
    {
        QJsonArray array;
        for (const auto& e : c)
            array.append(Json::encode(e));
        return array;
    }
};

template <class T>
struct JsonCodec<QList<T>> : JsonArrayCodec<QList<T>> {};
template <class T>
struct JsonCodec<std::vector<T>> : JsonArrayCodec<std::vector<T>> {};

// A map with string keys is a JSON object.
template <class T>
struct JsonCodec<QMap<QString, T>> {
    static JsonResult<QMap<QString, T>> decode(const QJsonValue& v)
    {
        if (!v.isObject()) return std::unexpected(Json::typeMismatch("object", v));
        const QJsonObject o = v.toObject();
        QMap<QString, T> out;
        for (auto it = o.begin(); it != o.end(); ++it) {
            auto e = Json::decode<T>(it.value());
            if (!e) return std::unexpected(JsonError{it.key() + QStringLiteral(": ") + e.error().message});
            out.insert(it.key(), std::move(*e));
        }
        return out;
    }
    static QJsonValue encode(const QMap<QString, T>& m)
    {
        QJsonObject o;
        for (auto it = m.begin(); it != m.end(); ++it)
            o.insert(it.key(), Json::encode(it.value()));
        return o;
    }
};

// Reads the keys of one JSON object, remembering the first failure. Once a read has
// failed, later reads return defaults and the record is reported failed as a whole:
//
//     JsonObjectReader r(value, "Card");
//     auto stability = r.required<double>("stability");
//     auto note = r.optional<QString>("note");
//     auto reps = r.defaulted<qint64>("reps", 0);
//     if (!r.ok()) return r.failure();
class JsonObjectReader {
public:
    explicit JsonObjectReader(const QJsonValue& value, QString context = {});

    bool ok() const { return !m_error.has_value(); }
    const JsonError& error() const { return *m_error; }
    std::unexpected<JsonError> failure() const { return std::unexpected(*m_error); }
    const QJsonObject& object() const { return m_object; }

    // Present and not null.
    bool has(const QString& key) const;

    // Absent or null fails the record.
    template <class T>
    T required(const QString& key)
    {
        if (!ok()) return T{};
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined() || v.isNull()) {
            fail(QStringLiteral("missing required key \"%1\"").arg(key));
            return T{};
        }
        return take<T>(key, Json::decode<T>(v));
    }

    // Absent or null reads as absent; a value of the wrong type fails the record.
    template <class T>
    std::optional<T> optional(const QString& key)
    {
        if (!ok()) return std::nullopt;
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined() || v.isNull()) return std::nullopt;
        auto decoded = Json::decode<T>(v);
        if (!decoded) {
            fail(key, decoded.error());
            return std::nullopt;
        }
        return std::move(*decoded);
    }

    // Absent or null reads as the fallback; a value of the wrong type fails the record.
    template <class T>
    T defaulted(const QString& key, T fallback)
    {
        auto v = optional<T>(key);
        return v ? std::move(*v) : std::move(fallback);
    }

    // Lets a caller fail the record for a reason of its own (a bad enumeration case...).
    void fail(const QString& message);
    void fail(const QString& key, const JsonError& inner);

private:
    template <class T>
    T take(const QString& key, JsonResult<T>&& decoded)
    {
        if (!decoded) {
            fail(key, decoded.error());
            return T{};
        }
        return std::move(*decoded);
    }

    QJsonObject m_object;
    QString m_context;
    std::optional<JsonError> m_error;
};
