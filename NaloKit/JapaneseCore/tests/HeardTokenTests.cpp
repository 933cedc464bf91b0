/*
 * Checks the text and data helpers under the heard comparison: folding recognized text by
 * composing width variants and dropping whitespace and a fixed set of punctuation scalars, strict
 * JSON decoding and encoding of HeardToken, building a HeardTake from parsed markup, and the
 * saturating charges of WorkBudget.
 */
#include "HeardNormalizing.h"
#include "HeardTake.h"
#include "HeardToken.h"
#include "Markup.h"
#include "WorkBudget.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Half-width katakana composes to full width and full-width ASCII narrows; 「」 is dropped but 『』
// kept, and ー, 〜 and the colon survive because they are not in the dropped set.
TEST(HeardFold, ComposesAndDropsSpacesAndSentencePunctuation)
{
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"えっと、 すみません。", "えっとすみません"},
        {"ＡＢＣ１２３", "ABC123"},
        {"ﾗｰﾒﾝ", "ラーメン"},
        {"待って…", "待って"},
        {"10:30", "10:30"},
        {"『はい』", "『はい』"},
        {"「はい」", "はい"},
        {"そうですねー〜", "そうですねー〜"},
        {"Hi, there! ok? no.", "Hithereokno"},
        {"ひとつ\u3000ふたつ\tみっつ\n", "ひとつふたつみっつ"},
        {"！？，．・", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HeardNormalizing::fold(q(c.text)), q(c.folded));
    }
}

// ー is outside the dropped set, which is why a stretched vowel survives folding.
TEST(HeardFold, DroppedSetHoldsTheFourteenScalars)
{
    EXPECT_EQ(HeardNormalizing::dropped().size(), 14);
    EXPECT_TRUE(HeardNormalizing::dropped().contains(U'…'));
    EXPECT_FALSE(HeardNormalizing::dropped().contains(U'ー'));
}

JsonResult<HeardToken> decoded(const char* json)
{
    return HeardToken::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

// surface is required and must be a string; reading must be a string or null, and particle a bool
// or null, with null read as absent or false; unknown keys such as pos are ignored.
TEST(HeardTokenJson, DecodesStrictly)
{
    const struct {
        const char* json;
        std::optional<HeardToken> token;  // absent: a decoding error
    } cases[] = {
        {R"({"surface": "は", "particle": true})", HeardToken{q("は"), std::nullopt, true}},
        {R"({"surface": "駅", "reading": "えき"})", HeardToken{q("駅"), q("えき"), false}},
        {R"({"surface": "駅", "reading": null, "particle": null, "pos": 3})", HeardToken{q("駅"), std::nullopt, false}},
        {R"({"surface": "", "reading": ""})", HeardToken{q(""), q(""), false}},
        {R"({"reading": "えき"})", std::nullopt},
        {R"({"surface": null})", std::nullopt},
        {R"({"surface": 3})", std::nullopt},
        {R"({"surface": "駅", "reading": 1})", std::nullopt},
        {R"({"surface": "は", "particle": "true"})", std::nullopt},
        {R"({"surface": "は", "particle": 1})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto token = decoded(c.json);
        ASSERT_EQ(token.has_value(), c.token.has_value());
        if (c.token) {
            EXPECT_EQ(*token, *c.token);
        }
    }
    // A value that is not an object is rejected.
    EXPECT_FALSE(HeardToken::fromJson(QJsonValue(q("は"))).has_value());
}

TEST(HeardTokenJson, WritesReadingOnlyWhenPresentAndReadsItBack)
{
    const HeardToken plain{q("OK"), std::nullopt, false};
    const QJsonObject o = plain.toJson().toObject();
    // An absent reading is left out of the output rather than written as null; QJsonObject returns
    // its keys sorted.
    EXPECT_EQ(o.keys(), (QStringList{q("particle"), q("surface")}));
    EXPECT_EQ(HeardToken::fromJson(o), plain);

    const HeardToken particle{q("は"), q("は"), true};
    EXPECT_EQ(particle.toJson().toObject().value(q("reading")).toString(), q("は"));
    EXPECT_EQ(HeardToken::fromJson(particle.toJson()), particle);
}

// An absent reading and an empty one differ both in equality and in hash, so sets and maps keep
// them apart.
TEST(HeardTokenJson, AbsentReadingDiffersFromEmptyReading)
{
    const HeardToken absent{q("。"), std::nullopt, false};
    const HeardToken empty{q("。"), q(""), false};
    EXPECT_NE(absent, empty);
    EXPECT_NE(qHash(absent), qHash(empty));
}

TEST(HeardTakeFromLine, OneTokenPerWordWithItsReading)
{
    const auto line = Markup::parse(q("{東京|とうきょう}に いきます"));
    ASSERT_TRUE(line.has_value());
    const HeardTake take = HeardTake::fromLine(*line);
    // Ruby words give their base to the surface and their reading to the reading; a word following
    // without a space joins the same token, and spaces are left out of the text.
    EXPECT_EQ(take.text, q("東京にいきます"));
    EXPECT_EQ(take.tokens,
              (QList<HeardToken>{{q("東京に"), q("とうきょうに"), false}, {q("いきます"), q("いきます"), false}}));

    const auto withParticle = Markup::parse(q("わたし は がくせい です。"));
    ASSERT_TRUE(withParticle.has_value());
    const HeardTake second = HeardTake::fromLine(*withParticle);
    ASSERT_EQ(second.tokens.size(), 4);
    EXPECT_EQ(second.tokens.at(1), (HeardToken{q("は"), q("は"), true}));
    // Trailing punctuation stays in the surface but not in the reading, and a spaced は carries the
    // particle flag.
    EXPECT_EQ(second.tokens.at(3), (HeardToken{q("です。"), q("です"), false}));
}

TEST(WorkBudgetTest, ChargesSaturateAndFitnessNeverOverflows)
{
    WorkBudget budget(100);
    EXPECT_EQ(budget.used, 0);
    EXPECT_EQ(budget.alignments, 0);
    EXPECT_EQ(WorkBudget::standardLimit, 4'000'000);

    // After 60 of 100, fits(40) still holds but fits(41) does not; at exactly the limit hasRoom
    // turns false.
    budget.charge(60);
    EXPECT_TRUE(budget.fits(40));
    EXPECT_FALSE(budget.fits(41));
    budget.charge(40);
    EXPECT_FALSE(budget.hasRoom());
    // Charges saturate at largest instead of overflowing, and a negative limit fits nothing.
    budget.charge(WorkBudget::largest);
    EXPECT_EQ(budget.used, WorkBudget::largest);
    budget.charge(1);
    EXPECT_EQ(budget.used, WorkBudget::largest);

    WorkBudget unlimited = WorkBudget::unlimited();
    EXPECT_TRUE(unlimited.fits(WorkBudget::largest));
    WorkBudget tiny(-5);
    EXPECT_FALSE(tiny.fits(WorkBudget::largest));
    unlimited.countAlignment();
    EXPECT_EQ(unlimited.alignments, 1);
}

}
