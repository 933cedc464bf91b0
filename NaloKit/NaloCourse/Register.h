#pragma once
#include "EnumNames.h"
#include "Json.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <optional>

// The speech register of a lesson.
enum class Register : quint8 { polite, casual };

inline constexpr auto registerNames =
    makeEnumNames<Register>("a register", {{Register::polite, u"polite"}, {Register::casual, u"casual"}});

QString rawValue(Register value);
// Only the exact lower-case strings name a case.
std::optional<Register> registerFromRawValue(QStringView raw);

inline size_t qHash(Register value, size_t seed = 0) noexcept
{
    return qHash(rawValue(value), seed);
}

template <>
struct JsonCodec<Register> : EnumJsonCodec<registerNames> {};
