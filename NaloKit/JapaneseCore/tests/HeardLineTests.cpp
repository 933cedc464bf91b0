/*
 * Checks how heard text is shown: ruby segments splitting a surface from its reading, the kana and
 * punctuation text tests, heardLine turning a path through a prepared graph into display words,
 * and HeardNormalizing::words grouping recognizer tokens into words with help from a lexicon. Each
 * expectation is written in the compact form produced by `show`, so one string covers word breaks,
 * segments, ruby and particle flags.
 */
#include "HeardComparison.h"
#include "HeardGraphs.h"
#include "HeardNormalizingWords.h"

#include <gtest/gtest.h>

using namespace heard_graphs;

namespace {

// Kana that the surface shares with the reading at its start or end stays outside the ruby: 食べます
// against たべます keeps べます plain and leaves 食 read as た; punctuation and brackets become segments of
// their own.
TEST(HeardLine, RubyCoversOnlyTheTextTheReadingDoesNotSpell)
{
    const struct {
        const char* surface;
        const char* display;
        std::string segments;
    } cases[] = {
        {"食べます", "たべます", "食(た)+べます"},
        {"お茶", "おちゃ", "お+茶(ちゃ)"},
        {"3時", "さんじ", "3時(さんじ)"},
        {"日", "ひ", "日(ひ)"},
        {"東京。", "とうきょう", "東京(とうきょう)+。"},
        {"「東京」", "とうきょう", "「+東京(とうきょう)+」"},
        {"カメラ", "かめら", "カ(か)+メラ"},  // one character is never split
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.surface);
        EXPECT_EQ(show(HeardComparison::rubySegments(q(c.surface), q(c.display))), c.segments);
    }
}

// Kana text must be non-empty and hold kana, with punctuation allowed beside it but not alone;
// kana letters accept the empty string but not a lone ー.
TEST(HeardLine, TextTests)
{
    EXPECT_TRUE(HeardComparison::isKanaText(q("です。")));
    EXPECT_TRUE(HeardComparison::isKanaText(q("ラーメン")));
    EXPECT_FALSE(HeardComparison::isKanaText(q("。")));
    EXPECT_FALSE(HeardComparison::isKanaText(q("お茶")));
    EXPECT_FALSE(HeardComparison::isKanaText(QString()));
    EXPECT_TRUE(HeardComparison::isKanaLetters(QString()));
    EXPECT_FALSE(HeardComparison::isKanaLetters(q("ー")));
    EXPECT_TRUE(HeardComparison::isPunctuationText(q("。★")));
}

// Ruby is shown when a step's span has one reading or its entry in `exact` is true; with two
// readings and no confirmation the surface stays bare.
TEST(HeardLine, StepsBecomeWordsWithTrustedRuby)
{
    const struct {
        const char* name;
        PreparedHeard heard;
        QList<bool> exact;
        std::string line;
    } cases[] = {
        {"one reading: ruby", graph({{0, 1, "食べます", "たべます"}}, 1), {}, "食(た)+べます"},
        {"two readings, not confirmed: no ruby",
         graph({{0, 1, "行きます", "いきます"}, {0, 1, "行きます", "ゆきます"}}, 1),
         {false},
         "[行きます]"},
        {"two readings, confirmed: ruby",
         graph({{0, 1, "行きます", "いきます"}, {0, 1, "行きます", "ゆきます"}}, 1),
         {true},
         "行(い)+きます"},
        {"text without reading", graph({{0, 1, "★", "", false, false, true}}, 1), {true}, "[★]"},
        {"punctuation after kana joins its text", graph({{0, 1, "はい", "はい"}, {1, 2, "。", ""}}, 2), {}, "はい。"},
        {"punctuation after ruby is a segment of its own",
         graph({{0, 1, "日", "ひ"}, {1, 2, "。", ""}}, 2),
         {},
         "日(ひ)+。"},
        {"punctuation first is a word of its own",
         graph({{0, 1, "。", ""}, {1, 2, "はい", "はい"}}, 2),
         {},
         "。 | はい"},
        {"a small kana or ー with keys joins the word before",
         graph({{0, 1, "き", "き"}, {1, 2, "ょ", "ょ"}, {2, 3, "ー", "ー"}}, 3),
         {},
         "きょー"},
        {"a particle keeps its flag", graph({{0, 1, "は", "は", true}, {1, 2, "、", ""}}, 2), {}, "^は、"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<qint64> path;
        // heardLine takes a plain list of step indices, so the graph's default path is copied into
        // one.
        for (const qint64 s : c.heard.defaultPath)
            path.append(s);
        EXPECT_EQ(show(HeardComparison::heardLine(path, c.exact, c.heard)), c.line);
    }
    // An empty path over an empty graph gives no words at all.
    EXPECT_TRUE(HeardComparison::heardLine({}, {}, graph({}, 0)).isEmpty());
}

// A null reading becomes std::nullopt, which the token keeps apart from an empty reading.
HeardToken token(const char* surface, const char* reading = nullptr, bool particle = false)
{
    return HeardToken{q(surface), reading ? std::optional(q(reading)) : std::nullopt, particle};
}

// Endings, で after ん, the honorific お and し before an ending join the word before them, while a
// particle always stands alone; a run of tokens is joined under one ruby only when the lexicon
// gives it exactly one reading.
TEST(HeardWords, TokensBecomeDisplayWords)
{
    // Lexicon entries use the {base|reading} markup; twoReadings gives the same base two readings,
    // so that run stays split.
    const Lexicon lexicon(QStringList{q("{東京|とうきょう}")});
    const Lexicon twoReadings(QStringList{q("{東京|とうきょう}"), q("{東京|ひがしきょう}")});
    const struct {
        const char* name;
        QList<HeardToken> tokens;
        const Lexicon& lexicon;
        std::string words;
    } cases[] = {
        {"nothing heard", {}, Lexicon::empty(), ""},
        {"an ending joins its stem", {token("食べ", "たべ"), token("ます")}, Lexicon::empty(), "食(た)+べます"},
        {"で joins a stem in ん", {token("読ん", "よん"), token("で")}, Lexicon::empty(), "読(よ)+んで"},
        {"で stays apart after み", {token("読み", "よみ"), token("で")}, Lexicon::empty(), "読(よ)+み | で"},
        {"the honorific お joins", {token("お"), token("茶", "ちゃ")}, Lexicon::empty(), "お+茶(ちゃ)"},
        {"し joins before an ending",
         {token("勉強", "べんきょう"), token("し"), token("ます")},
         Lexicon::empty(),
         "勉強(べんきょう)+します"},
        {"a particle stands alone",
         {token("私", "わたし"), token("は", nullptr, true), token("ます")},
         Lexicon::empty(),
         "私(わたし) | ^は | ます"},
        {"punctuation joins, except at the start",
         {token("。"), token("はい"), token("。")},
         Lexicon::empty(),
         "。 | はい。"},
        {"Latin and unread kanji stay bare", {token("OK"), token("猫")}, Lexicon::empty(), "[OK] | [猫]"},
        {"a stretched guess over kanji shows no ruby", {token("猫", "ねー")}, Lexicon::empty(), "[猫]"},
        {"a run the course reads one way", {token("東", "ひがし"), token("京", "きょう")}, lexicon, "東京(とうきょう)"},
        {"a run the course reads two ways",
         {token("東", "ひがし"), token("京", "きょう")},
         twoReadings,
         "東(ひがし) | 京(きょう)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(HeardNormalizing::words(HeardTake{QString(), c.tokens}, c.lexicon)), c.words);
    }
}

}
