#pragma once
#include "Json.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

template <class E>
struct EnumCase {
    E value;
    std::u16string_view name;
};

// An enumeration's cases with their stored names, in declaration order: the one table
// that the name of a case, the case of a name and the JSON form are all read from.
template <class E, std::size_t N>
struct EnumNames {
    using Enum = E;
    std::array<EnumCase<E>, N> cases;
    const char* what;  // the type as an error names it: "an audio speed"

    QString name(E value) const
    {
        for (const EnumCase<E>& c : cases)
            if (c.value == value) return QString::fromUtf16(c.name.data(), qsizetype(c.name.size()));
        return {};
    }
    // Only the exact name of a case.
    std::optional<E> value(QStringView name) const
    {
        for (const EnumCase<E>& c : cases)
            if (name == QStringView(c.name.data(), qsizetype(c.name.size()))) return c.value;
        return std::nullopt;
    }
    QList<E> values() const
    {
        QList<E> all;
        for (const EnumCase<E>& c : cases)
            all.append(c.value);
        return all;
    }
    // A JSON string holding the name of a case.
    JsonResult<E> decode(const QJsonValue& v) const
    {
        if (!v.isString()) return std::unexpected(Json::typeMismatch("string", v));
        if (const auto found = value(v.toString())) return *found;
        return std::unexpected(JsonError{QStringLiteral("\"%1\" is not %2").arg(v.toString(), QLatin1String(what))});
    }
};

// The table of `E`: makeEnumNames<Register>("a register", {{Register::polite, u"polite"}, …}).
template <class E, std::size_t N>
constexpr EnumNames<E, N> makeEnumNames(const char* what, const EnumCase<E> (&cases)[N])
{
    EnumNames<E, N> names{{}, what};
    for (std::size_t i = 0; i < N; ++i)
        names.cases[i] = cases[i];
    return names;
}

// The JSON form of an enumeration with a name table:
// template <> struct JsonCodec<Register> : EnumJsonCodec<registerNames> {};
template <const auto& Names>
struct EnumJsonCodec {
    using Enum = typename std::remove_cvref_t<decltype(Names)>::Enum;
    static JsonResult<Enum> decode(const QJsonValue& v) { return Names.decode(v); }
    static QJsonValue encode(Enum value) { return Names.name(value); }
};
