/*
 * Tests makeEnumNames with a three-case test enum. It checks round trips by name and through the
 * JSON codec, that only exact names are accepted, and JSON decoding together with its error
 * message.
 */
#include "EnumNames.h"

#include <QJsonValue>

#include <gtest/gtest.h>

namespace {

enum class Hue { red, deepBlue, green };

constexpr auto hueNames =
    makeEnumNames<Hue>("a hue", {{Hue::red, u"red"}, {Hue::deepBlue, u"deepBlue"}, {Hue::green, u"green"}});

}

// JsonCodec<Hue> is built from the hueNames table, so encode and decode use the same names as
// value and name.
template <>
struct JsonCodec<Hue> : EnumJsonCodec<hueNames> {};

namespace {

TEST(EnumNames, NamesAndCasesGoBothWays)
{
    EXPECT_EQ(hueNames.values(), (QList<Hue>{Hue::red, Hue::deepBlue, Hue::green}));
    for (const Hue hue : hueNames.values()) {
        EXPECT_EQ(hueNames.value(hueNames.name(hue)), hue);
        EXPECT_EQ(JsonCodec<Hue>::decode(JsonCodec<Hue>::encode(hue)), hue);
    }
    EXPECT_EQ(hueNames.name(Hue::deepBlue), QStringLiteral("deepBlue"));
}

TEST(EnumNames, OnlyTheExactNameOfACaseReadsAsIt)
{
    // Each near miss must fail: the empty name, a change of case, a prefix, a trailing space and a
    // longer word.
    for (const char* name : {"", "Red", "deepblue", "deep", "red ", "deepBlueish"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(hueNames.value(QString::fromUtf8(name)), std::nullopt);
    }
}

TEST(EnumNames, JsonReadsANameString)
{
    EXPECT_EQ(hueNames.decode(QJsonValue(QStringLiteral("green"))), Hue::green);
    const auto unknown = hueNames.decode(QJsonValue(QStringLiteral("purple")));
    ASSERT_FALSE(unknown);
    // The message quotes the rejected string and ends with the description given to makeEnumNames,
    // without its article.
    EXPECT_EQ(unknown.error().message, QStringLiteral("\"purple\" is not a hue"));
    // Numbers, booleans, null and undefined fail as well, since only a string can name a case.
    for (const QJsonValue& other : {QJsonValue(0), QJsonValue(true), QJsonValue(), QJsonValue(QJsonValue::Undefined)}) {
        SCOPED_TRACE(other.type());
        EXPECT_FALSE(hueNames.decode(other));
    }
}

}
