/*
 * Checks the JSON reading helpers through a small record type. The record reads one required key,
 * one defaulted key, one optional key and one list key, and any wrong value must fail the whole
 * record rather than leave a field at its default. A last test checks that dates written and
 * parsed back keep their seconds exactly, and that reference second 0 falls at 2001-01-01 UTC.
 */
#include "Json.h"

#include <gtest/gtest.h>

namespace {
struct Sample {
    QString name;
    qint64 count = 0;
    std::optional<Date> when;
    QList<QString> tags;

    static JsonResult<Sample> fromJson(const QJsonValue& value)
    {
        // The reader gathers failures as keys are read, so every field is read before the single
        // ok() check below decides the result.
        JsonObjectReader r(value, QStringLiteral("Sample"));
        Sample s;
        s.name = r.required<QString>(QStringLiteral("name"));
        s.count = r.defaulted<qint64>(QStringLiteral("count"), 7);
        s.when = r.optional<Date>(QStringLiteral("when"));
        s.tags = r.defaulted<QList<QString>>(QStringLiteral("tags"), {});
        // Returning the reader's failure here keeps a partly read Sample from reaching the caller.
        if (!r.ok()) return r.failure();
        return s;
    }
};

JsonResult<Sample> read(const char* json)
{
    auto o = Json::parseObject(QByteArray(json));
    // A parse error is passed on as it is, so malformed text and a non-object top level fail
    // before any key is read.
    if (!o) return std::unexpected(o.error());
    return Sample::fromJson(*o);
}
}

TEST(Json, RequiredOptionalAndDefaultedKeys)
{
    // Unknown keys, even nested objects, are skipped; count falls back to 7 and when stays empty.
    auto s = read(R"({"name":"a","extra":{"ignored":true}})");
    ASSERT_TRUE(s.has_value()) << s.error().message.toStdString();
    EXPECT_EQ(s->count, 7);
    EXPECT_FALSE(s->when.has_value());

    s = read(R"({"name":"a","count":3,"when":1.25,"tags":["x"]})");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->count, 3);
    EXPECT_EQ(s->when->secondsSinceReferenceDate, 1.25);
    EXPECT_EQ(s->tags, QList<QString>{QStringLiteral("x")});
}

TEST(Json, OneWrongValueFailsTheRecord)
{
    // Each input breaks one rule: a missing or null name, wrong types, a fractional count, a
    // non-string tag, an unparsable date, an array at the top, or truncated text.
    for (const char* bad :
         {R"({})", R"({"name":null})", R"({"name":1})", R"({"name":"a","count":1.5})", R"({"name":"a","count":"1"})",
          R"({"name":"a","tags":["x",2]})", R"({"name":"a","when":"yesterday"})", R"([1])", R"({"name":)"}) {
        EXPECT_FALSE(read(bad).has_value()) << bad;
    }
    auto s = read(R"({"name":"a","tags":["x",2]})");
    // The failure message names the offending key, so a message can point at it.
    EXPECT_TRUE(s.error().message.contains(QStringLiteral("tags"))) << s.error().message.toStdString();
}

TEST(Json, DatesRoundTripExactly)
{
    const Date d{786297600.123456789};
    const QByteArray written = Json::write(QJsonObject{{QStringLiteral("d"), Json::encode(d)}});
    auto back = Json::parseObject(written);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(Json::decode<Date>(back->value(QStringLiteral("d")))->secondsSinceReferenceDate,
              d.secondsSinceReferenceDate);
    // 978307200 seconds after 1970 is reference second 0, which the next line shows to be
    // 2001-01-01 UTC.
    EXPECT_EQ(Date::fromSecondsSince1970(978307200.0).secondsSinceReferenceDate, 0.0);
    EXPECT_EQ(Date{0}.toDateTime().toString(Qt::ISODate), QStringLiteral("2001-01-01T00:00:00Z"));
}
