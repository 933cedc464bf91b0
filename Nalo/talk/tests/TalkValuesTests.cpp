/*
 * Checks the JSON reading and writing of the talk value types, and the small pure helpers beside
 * them, against inline inputs. Replies and requests are tested three ways: they must tolerate
 * optional keys being absent or null, they must refuse input that lacks or mistypes a required
 * key, and they must survive a round trip through toJson and fromJson. Level names, plain-text
 * extraction from markup and failure equality get one test each.
 */
#include "TalkFailure.h"
#include "TalkLevel.h"
#include "TalkLine.h"
#include "TalkTurnReply.h"
#include "TalkTurnRequest.h"
#include "Task.h"
#include "TestScheduler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Text that does not parse gives a null document whose object() is empty, so a malformed literal
// shows up as a failed read with no separate parse error.
JsonResult<TalkTurnReply> reply(const char* json)
{
    return TalkTurnReply::fromJson(QJsonDocument::fromJson(json).object());
}

TEST(TalkTurnReply, OptionalKeysMayBeAbsentOrNull)
{
    // Only reply and goals are given, so corrections, done and suggestions must fall back to empty
    // lists and false.
    const auto minimal =
        reply(R"({"reply":{"japanese":"はい。","english":"Yes."},"goals":[{"id":"greet","met":true}]})");
    ASSERT_TRUE(minimal);
    EXPECT_TRUE(minimal->corrections.isEmpty());
    EXPECT_FALSE(minimal->done);
    EXPECT_TRUE(minimal->suggestions.isEmpty());
    EXPECT_EQ(minimal->goals, (QList<TalkTurnReply::GoalState>{{QStringLiteral("greet"), true}}));

    // An explicit null for done and corrections must read the same as a missing key.
    const auto nulls = reply(R"({"reply":{"japanese":"a","english":"b"},"goals":[],"done":null,"corrections":null})");
    ASSERT_TRUE(nulls);
    EXPECT_FALSE(nulls->done);
}

TEST(TalkTurnReply, RequiredKeysMakeItUnreadable)
{
    // Each case breaks exactly one rule: goals is missing, reply lacks english, a goal lacks met,
    // or done is a string instead of a bool.
    EXPECT_FALSE(reply(R"({"reply":{"japanese":"a","english":"b"}})"));
    EXPECT_FALSE(reply(R"({"reply":{"japanese":"a"},"goals":[]})"));
    EXPECT_FALSE(reply(R"({"reply":{"japanese":"a","english":"b"},"goals":[{"id":"x"}]})"));
    EXPECT_FALSE(reply(R"({"reply":{"japanese":"a","english":"b"},"goals":[],"done":"yes"})"));
}

TEST(TalkTurnReply, RoundTrips)
{
    // Every member holds a non-default value, so a key that toJson drops or fromJson ignores
    // breaks the equality.
    const TalkTurnReply full{{QStringLiteral("a"), QStringLiteral("b")},
                             {{QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("u")}},
                             {{QStringLiteral("g"), false}},
                             true,
                             {{QStringLiteral("c"), QStringLiteral("d")}}};
    EXPECT_EQ(TalkTurnReply::fromJson(full.toJson()), full);
}

TEST(TalkTurnRequest, WritesEveryKeyAndReadsItBack)
{
    const TalkTurnRequest request{QStringLiteral("cafe"), TalkLevel::open, {}, QStringLiteral("こんにちは"), {}};
    const QJsonObject json = request.toJson().toObject();
    // Empty history and goalsMet are still written as empty arrays, and the level is written as
    // its name.
    EXPECT_EQ(json.value(QStringLiteral("history")), QJsonArray{});
    EXPECT_EQ(json.value(QStringLiteral("goalsMet")), QJsonArray{});
    EXPECT_EQ(json.value(QStringLiteral("level")), QStringLiteral("open"));

    TalkTurnRequest withHistory = request;
    withHistory.history = {{TalkTurnRequest::Said::Role::partner, QStringLiteral("いらっしゃいませ。")},
                           {TalkTurnRequest::Said::Role::learner, QStringLiteral("コーヒー")}};
    withHistory.goalsMet = {QStringLiteral("order")};
    EXPECT_EQ(TalkTurnRequest::fromJson(withHistory.toJson()), withHistory);

    // Removing goalsMet from otherwise valid output shows that the key is required on read, even
    // though its list may be empty.
    QJsonObject missing = json;
    missing.remove(QStringLiteral("goalsMet"));
    EXPECT_FALSE(TalkTurnRequest::fromJson(missing));
}

TEST(TalkLevel, StoredByName)
{
    EXPECT_EQ(TalkLevels::fromRawValue(QStringLiteral("open")), TalkLevel::open);
    // Level names are matched case-sensitively, and allCases lists beginner before open.
    EXPECT_EQ(TalkLevels::fromRawValue(QStringLiteral("Open")), std::nullopt);
    EXPECT_EQ(TalkLevels::allCases(), (QList<TalkLevel>{TalkLevel::beginner, TalkLevel::open}));
}

TEST(TalkLine, PlainText)
{
    // Markup keeps the base of {base|reading} and drops the reading and the spaces. In the
    // unclosed case the braces and bar vanish but the letters of both parts stay.
    EXPECT_EQ(TalkLine::plainText(QStringLiteral("{店内|てんない} で")), QStringLiteral("店内で"));
    EXPECT_EQ(TalkLine::plainText(QStringLiteral("{店内|てんない で")), QStringLiteral("店内てんないで"));
}

TEST(TalkFailure, EqualOnCaseAndPayload)
{
    // Equality compares the payload as well as the case.
    EXPECT_EQ(TalkFailure::resting(30), TalkFailure::resting(30));
    EXPECT_NE(TalkFailure::resting(30), TalkFailure::resting(31));
    EXPECT_NE(TalkFailure::bug(404), TalkFailure::bug(400));
    EXPECT_NE(TalkFailure::offline(), TalkFailure::unavailable());
}

}
