/*
 * Checks VoiceText::text against markup read by Markup::parse or Markup::displayLine, with and
 * without a course lexicon; each case pairs one markup string with the exact string a voice should
 * be given.
 */
#include "Markup.h"
#include "VoiceText.h"

#include <gtest/gtest.h>

namespace {

QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(VoiceTextLine, AmbiguousWordsAreGivenInTheirReadings)
{
    // Holds competing readings for 日本, 行 and 京, and holds both 東 alone and 東京 as a word; the cases
    // below set its results beside those of the empty lexicon.
    const Lexicon lexicon(QStringList{q("{日本|にほん}"), q("{日本|にっぽん}"), q("{行|い}く"), q("{行|こう}"),
                                      q("{京|きょう}"), q("{京|けい}"), q("{東|ひがし}"), q("{東京|とうきょう}")});
    const struct {
        const char* markup;
        const char* spoken;
        const Lexicon& readings;
    } cases[] = {
        {"{何|なに}が いい ですか", "なにがいいですか", Lexicon::empty()},
        {"{何|なん}で", "なんで", Lexicon::empty()},
        {"{3|さん}じ", "さんじ", Lexicon::empty()},
        {"{２|に}かい", "にかい", Lexicon::empty()},
        {"{日本|にほん}ご", "日本ご", Lexicon::empty()},
        {"{日本|にほん}ご", "にほんご", lexicon},
        {"{行|い}きます", "行きます", lexicon},
        {"{行|こう}", "こう", lexicon},
        {"{東|ひがし}{京|きょう}", "ひがしきょう", lexicon},
        {"{東京|とうきょう}", "東京", lexicon},
        {"{辛|から}い", "からい", Lexicon::empty()},
        {"{明日|あした}も {来|き}ます", "あしたも来ます", Lexicon::empty()},
        {"わたし は がくせい です。", "わたしはがくせいです。", lexicon},
    };
    for (const auto& c : cases) {
        // Names the failing markup in the report, since every case runs inside this one test.
        SCOPED_TRACE(c.markup);
        const auto line = Markup::parse(q(c.markup));
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(VoiceText::text(*line, c.readings), q(c.spoken));
    }
}

TEST(VoiceTextLine, BareTextPassesThroughAndNoWordsGiveNothing)
{
    const auto display = Markup::displayLine(q("日本 です ABC"));
    ASSERT_TRUE(display.has_value());
    EXPECT_EQ(VoiceText::text(*display, Lexicon::empty()), q("日本ですABC"));
    // A default MarkupLine has no words and must give an empty QString.
    EXPECT_EQ(VoiceText::text(MarkupLine{}, Lexicon::empty()), QString());
}

}
