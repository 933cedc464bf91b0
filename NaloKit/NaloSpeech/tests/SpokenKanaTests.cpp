/*
 * Checks that SpokenKana gives Japanese as the kana it is said in. Lines parsed by Markup are said
 * by their ruby readings, plain text goes through fromText, and fold maps characters one by one.
 * Each table case runs under SCOPED_TRACE with its name, so a failure names its case.
 */
#include "SpokenKana.h"

#include "Markup.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const char* input;
    const char* spoken;
};

// A markup that fails to parse is recorded as a failure naming that markup. The helper still
// returns a string, so the comparison in the caller runs and fails too.
QString fromMarkup(const char* markup)
{
    const auto line = Markup::parse(QString::fromUtf8(markup));
    EXPECT_TRUE(line) << markup;
    return line ? SpokenKana::fromLine(*line) : QString();
}

}

TEST(SpokenKana, MarkupLinesAreSaidByTheirReadings)
{
    const Case cases[] = {
        {"ruby readings in place of kanji, particle は as わ", "{私|わたし} は {学生|がくせい} です。",
         "わたし わ がくせい です。"},
        {"particles へ and を as they sound", "{東京|とうきょう} へ {本|ほん} を {持|も}って いきます",
         "とうきょう え ほん お もって いきます"},
        {"は inside a word stays", "はな です", "はな です"},
        {"greetings as they sound", "こんにちは、 {田中|たなか}さん！", "こんにちわ、 たなかさん！"},
        {"katakana folded to hiragana", "コーヒー を ください", "こーひー お ください"},
        {"digits by their reading", "{3|さん}{時|じ} です", "さんじ です"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromMarkup(c.input), QString::fromUtf8(c.spoken));
    }
}

TEST(SpokenKana, TextWithoutMarkupIsReadByTheTokenizerWithoutKanji)
{
    const Case cases[] = {
        {"kanji by their reading", "東京に行きます", "とうきょうにいきます"},
        {"particle は as わ", "私は学生です", "わたしわがくせいです"},
        {"ヶ within a reading", "三ヶ月", "さんかげつ"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpokenKana::fromText(QString::fromUtf8(c.input)), QString::fromUtf8(c.spoken));
    }
}

TEST(SpokenKana, FoldingDropsKanjiAndSaysSmallKaAsKa)
{
    // Each of the four small ka forms becomes か.
    EXPECT_EQ(SpokenKana::fold(u"ヶヵゖゕ"), u"かかかか");
    // 𠮷, which lies outside the Basic Multilingual Plane and is a surrogate pair in a QString, is
    // dropped like the other kanji. Katakana folds to hiragana, and Latin letters and spaces pass
    // through unchanged.
    EXPECT_EQ(SpokenKana::fold(u"𠮷野家のカレー"), u"のかれー");
    EXPECT_EQ(SpokenKana::fold(u"OK です"), u"OK です");
}
