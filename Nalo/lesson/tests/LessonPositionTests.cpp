/*
 * Tests for LessonPosition's JSON form. Whatever toJson writes, fromJson must give back unchanged,
 * and a default position must survive the same trip. Decoding reads six keys, skips unknown ones,
 * and refuses a document that lacks a key, holds a wrong type, or names a step outside the four
 * LessonSteps knows.
 */
#include "LessonPosition.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Text that is not valid JSON yields an empty object, so it reaches fromJson as a document with
// every key missing.
JsonResult<LessonPosition> decode(const char* json)
{
    return LessonPosition::fromJson(QJsonDocument::fromJson(json).object());
}

TEST(LessonPosition, RoundTripsThroughJson)
{
    const LessonPosition position{LessonStep::makeItYours, 2, {2, 0, 1, 0}, 3, {0, 2}, LessonStep::yourTurn};
    EXPECT_EQ(LessonPosition::fromJson(position.toJson()), position);
    EXPECT_EQ(LessonPosition::fromJson(LessonPosition{}.toJson()), LessonPosition{});
}

TEST(LessonPosition, ReadsItsSixKeys)
{
    const auto read =
        decode(R"({"step":1,"listenPhase":0,"queue":[1,0],"cursor":1,"requeued":[1,1],"reached":2,"extra":true})");
    ASSERT_TRUE(read);
    // The extra key is skipped. Steps 1 and 2 read as sayIt and makeItYours. The requeued array
    // [1,1] comes back as the single entry 1, so duplicates collapse on reading.
    EXPECT_EQ(*read, (LessonPosition{LessonStep::sayIt, 0, {1, 0}, 1, {1}, LessonStep::makeItYours}));
}

TEST(LessonPosition, RefusesMissingKeysWrongTypesAndUnknownSteps)
{
    // One fault per document, in order: requeued is missing, step 4 is unknown, reached is
    // negative, step is a string, listenPhase is fractional, and queue holds a string.
    const char* refused[] = {
        R"({"step":1,"listenPhase":0,"queue":[],"cursor":0,"reached":1})",
        R"({"step":4,"listenPhase":0,"queue":[],"cursor":0,"requeued":[],"reached":1})",
        R"({"step":1,"listenPhase":0,"queue":[],"cursor":0,"requeued":[],"reached":-1})",
        R"({"step":"sayIt","listenPhase":0,"queue":[],"cursor":0,"requeued":[],"reached":1})",
        R"({"step":1,"listenPhase":0.5,"queue":[],"cursor":0,"requeued":[],"reached":1})",
        R"({"step":1,"listenPhase":0,"queue":["a"],"cursor":0,"requeued":[],"reached":1})",
    };
    for (const char* json : refused) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(decode(json));
    }
}

TEST(LessonStep, RawValues)
{
    EXPECT_EQ(LessonSteps::fromRawValue(3), LessonStep::yourTurn);
    EXPECT_EQ(LessonSteps::fromRawValue(4), std::nullopt);
    EXPECT_EQ(LessonSteps::allCases().size(), 4);
}

}
