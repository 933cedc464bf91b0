/*
 * Tests JapaneseCourtesy. variants takes a heard take and its tokens and returns the take itself,
 * then copies with courtesy words cut from the start, the end or both, unless an answer begins or
 * ends with that word. word turns one heard token into a markup word. The helpers build HeardToken
 * lists from surface and reading pairs and rebuild a take's text by joining surfaces, which each
 * cut variant's text must equal.
 */
#include "JapaneseCourtesy.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

struct Token {
    const char* surface;
    const char* reading = nullptr;
};

// The third HeardToken field is set only for a surface of exactly は, so cases need not list it.
QList<HeardToken> heard(const std::vector<Token>& list)
{
    QList<HeardToken> out;
    for (const Token& t : list)
        out.append(HeardToken{q(t.surface), t.reading ? std::optional<QString>(q(t.reading)) : std::nullopt,
                              QString::fromUtf8(t.surface) == QStringLiteral("は")});
    return out;
}

// Surfaces are joined with no separator, the same way the cut variants' texts are expected to
// read.
QString joined(const QList<HeardToken>& tokens)
{
    QString text;
    for (const auto& t : tokens)
        text += t.surface;
    return text;
}

struct VariantCase {
    const char* name;
    std::vector<Token> tokens;
    QStringList answers;
    std::vector<const char*> texts;  // after the take itself, in order
};

TEST(CourtesyVariants, CutsAtTheStartTheEndAndBoth)
{
    const VariantCase cases[] = {
        {"no tokens", {}, {}, {}},
        {"punctuation only", {{"、"}, {"。"}}, {}, {}},
        {"a leading word before a comma",
         {{"すみません"}, {"、"}, {"駅", "えき"}, {"は"}, {"どこ"}, {"です"}, {"か"}},
         {},
         {"駅はどこですか"}},
        {"an answer that begins with the word protects it",
         {{"すみません"}, {"、"}, {"駅", "えき"}, {"は"}, {"どこ"}, {"です"}, {"か"}},
         {q("{駅|えき} は どこ ですか"), q("すみません、 {駅|えき} は どこ ですか")},
         {}},
        {"あのう split in two shadows あの", {{"あの"}, {"う"}, {"駅", "えき"}}, {}, {"駅"}},
        {"keys are compared, not spellings",
         {{"アノオ"}, {"駅", "えき"}, {"済みません", "すみません"}},
         {},
         {"駅済みません"}},
        {"a trailing word over two tokens", {{"駅", "えき"}, {"です"}, {"ありがとう"}, {"ございます"}}, {}, {"駅です"}},
        {"both ends",
         {{"すみません"}, {"駅", "えき"}, {"です"}, {"ありがとう"}},
         {},
         {"駅ですありがとう", "すみません駅です", "駅です"}},
        {"an answer that ends with the word protects it",
         {{"すみません"}, {"駅", "えき"}, {"です"}, {"ありがとう"}},
         {q("{駅|えき} です ありがとう")},
         {"駅ですありがとう"}},
        {"nothing left after the cut", {{"ありがとう"}}, {}, {}},
        {"a leading and a trailing word that meet", {{"すみません"}, {"どうも"}}, {}, {"どうも", "すみません"}},
        {"a word split over more than six tokens is not found",
         {{"駅", "えき"}, {"あ"}, {"り"}, {"が"}, {"と"}, {"う"}, {"ご"}, {"ざ"}, {"い"}, {"ま"}, {"す"}},
         {},
         {}},
        {"an answer that does not parse protects nothing",
         {{"すみません"}, {"駅", "えき"}},
         {q("{すみません"), q("すみません 駅")},
         {"駅"}},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<HeardToken> tokens = heard(c.tokens);
        // Because of the !, the check on the first variant would fail if its text were rebuilt
        // from tokens instead of passed through.
        const QString text = joined(tokens) + q("!");  // the take's own text is kept as given
        const QList<HeardTake> variants = JapaneseCourtesy::variants(text, tokens, c.answers);
        // Even with no tokens the take itself comes back, so the list has at least one entry.
        ASSERT_FALSE(variants.isEmpty());
        EXPECT_EQ(variants.first(), (HeardTake{text, tokens}));
        std::vector<std::string> texts;
        // Index 0 is the take itself; only the cut variants are collected and checked against
        // their own tokens.
        for (qsizetype i = 1; i < variants.size(); ++i) {
            texts.push_back(variants.at(i).text.toStdString());
            EXPECT_EQ(variants.at(i).text, joined(variants.at(i).tokens));
        }
        std::vector<std::string> expected(c.texts.begin(), c.texts.end());
        EXPECT_EQ(texts, expected);
    }
}

// Leading 。えっと、 and trailing 、どうも。 give three cuts, in the order start cut (tokens 3 to 5), end
// cut (1 to 3), then both (token 3 alone); the outer punctuation is dropped each time.
TEST(CourtesyVariants, CutTakesKeepTheInnerTokensOnly)
{
    const QList<HeardToken> tokens = heard({{"。"}, {"えっと"}, {"、"}, {"駅", "えき"}, {"、"}, {"どうも"}, {"。"}});
    const QList<HeardTake> variants = JapaneseCourtesy::variants(joined(tokens), tokens, {});
    ASSERT_EQ(variants.size(), 4);
    // From the first kept content token to the last: the commas between stay.
    EXPECT_TRUE(variants.at(1).tokens == tokens.mid(3, 3)) << variants.at(1).text.toStdString();
    EXPECT_TRUE(variants.at(2).tokens == tokens.mid(1, 3)) << variants.at(2).text.toStdString();
    EXPECT_TRUE(variants.at(3).tokens == tokens.mid(3, 1)) << variants.at(3).text.toStdString();
}

// A hiragana-folded reading, with 。 dropped and katakana folded, gives a kana segment; with no
// reading a kana surface folds; otherwise the surface stays bare. The flag carries over only when
// the surface itself is は, so a particle heard as わ loses it.
TEST(CourtesyWord, KanaWhenTheReadingIsHiraganaElseBare)
{
    const struct {
        HeardToken token;
        MarkupWord word;
    } cases[] = {
        {{q("アノ"), std::nullopt, false}, {{MarkupSegment::kana(q("あの"))}, false}},
        {{q("駅"), q("エキ。"), false}, {{MarkupSegment::kana(q("えき"))}, false}},
        {{q("は"), q("は"), true}, {{MarkupSegment::kana(q("は"))}, true}},
        {{q("わ"), q("は"), true}, {{MarkupSegment::kana(q("は"))}, false}},
        {{q("駅"), std::nullopt, false}, {{MarkupSegment::bare(q("駅"))}, false}},
        {{q("OK"), q("OK"), false}, {{MarkupSegment::bare(q("OK"))}, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token.surface.toStdString());
        EXPECT_EQ(JapaneseCourtesy::word(c.token), c.word);
    }
}

}
