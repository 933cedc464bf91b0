/*
 * Tests Kana, which turns kana and parsed markup into romaji-like mora keys: Q for small っ, N for
 * ん, long vowels folded to the vowel they extend, and # plus the character for anything it cannot
 * read. Markup::parse and Markup::displayLine feed the word-level tests. Further tests pin morae
 * with their word indexes, syllables, katakana folding, table sizes and inputs the callers never
 * build.
 */
#include "Kana.h"
#include "Markup.h"

#include <gtest/gtest.h>

namespace {

QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

std::string joined(const QStringList& keys)
{
    return keys.join(u' ').toStdString();
}

// A parse failure fails the test and gives no words, so the key check that follows also fails.
QList<MarkupWord> parsed(const char* markup)
{
    const auto line = Markup::parse(q(markup));
    EXPECT_TRUE(line.has_value()) << markup;
    return line ? line->words : QList<MarkupWord>{};
}

QList<MarkupWord> display(const char* text)
{
    const auto line = Markup::displayLine(q(text));
    EXPECT_TRUE(line.has_value()) << text;
    return line ? line->words : QList<MarkupWord>{};
}

struct Keys {
    const char* kana;
    const char* keys;
};

// こう gives ko o, the う folded into the o before it. ー repeats the previous vowel, is dropped at
// the start (ーあ gives a) and repeats N after ん; punctuation and brackets give no keys.
TEST(KanaKeys, PlainKanaGivesMoraKeysWithLongVowelFolds)
{
    const Keys cases[] = {
        {"がっこう", "ga Q ko o"},
        {"きょう", "kyo o"},
        {"せんせい", "se N se e"},
        {"おかあさん", "o ka a sa N"},
        {"ラーメン", "ra a me N"},
        {"ちゃ", "cha"},
        {"しゅ", "shu"},
        {"じょ", "jo"},
        {"ティ", "ti"},
        {"ウィ", "wi"},
        {"ファ", "fa"},
        {"ヴァ", "va"},
        {"くゎ", "kwa"},
        {"ぐゎ", "gwa"},
        {"デュ", "dyu"},
        {"トゥ", "tu"},
        {"フュ", "fyu"},
        {"シェ", "she"},
        {"イャ", "ya"},
        {"かぁ", "ka a"},
        {"いぃ", "i i"},
        {"んゃ", "N ya"},
        {"っゃ", "Q ya"},
        {"ゃ", "ya"},
        {"ゕ", "ka"},
        {"ゖ", "ke"},
        {"かゕ", "ka ka"},
        {"ーあ", "a"},
        {"んー", "N N"},
        {"ゝヷ", "#ゝ #ヷ"},
        {"こんにちは", "ko N ni chi wa"},
        {"こんばんは", "ko N ba N wa"},
        {"です。", "de su"},
        {"「はい」！", "ha i"},
        {"", ""},
        {"。", ""},
    };
    for (const Keys& c : cases) {
        SCOPED_TRACE(c.kana);
        EXPECT_EQ(joined(Kana::keys(QStringView(q(c.kana)))), c.keys);
    }
}

// は and へ standing as words read as wa and e, but {は|は} in markup reads ha. Folding crosses word
// boundaries, as the comment below shows.
TEST(KanaKeys, WordsReadParticlesGreetingsAndBareText)
{
    const Keys cases[] = {
        {"わたし は がくせい です", "wa ta shi wa ga ku se e de su"},
        {"を へ", "o e"},
        {"はな {は|は}", "ha na ha"},
        {"こんにちは。", "ko N ni chi wa"},
        {"{今日|こんにち}は", "ko N ni chi wa"},
        // The last mora of one word folds the first mora of the next.
        {"こ うえ", "ko o e"},
        {"の うち", "no o chi"},
        {"せ 「」 い", "se e"},
    };
    for (const Keys& c : cases) {
        SCOPED_TRACE(c.kana);
        EXPECT_EQ(joined(Kana::keys(parsed(c.kana))), c.keys);
    }

    // Kanji and other unread text give # keys; ー after a bare character repeats it as #日, while a
    // leading ー before です is dropped.
    const Keys bare[] = {
        {"日本", "#日 #本"},    {"3", "#3"},          {"A", "#A"}, {"日ー", "#日 #日"}, {"日本は", "#日 #本 ha"},
        {"日 うー", "#日 u u"}, {"ー です", "de su"},
    };
    for (const Keys& c : bare) {
        SCOPED_TRACE(c.kana);
        EXPECT_EQ(joined(Kana::keys(display(c.kana))), c.keys);
    }
}

TEST(KanaMorae, KeepsPlainKeysAndWordIndexes)
{
    // Each item holds the folded key, the plain key and the word index: {o, u, 0} is the う of がっこう
    // folded to o while keeping u.
    const QList<MoraItem> items = Kana::morae(display("{学校|がっこう} ラー ー"));
    const QList<MoraItem> expected{
        {"ga", "ga", 0}, {"Q", "Q", 0}, {"ko", "ko", 0}, {"o", "u", 0}, {"ra", "ra", 1}, {"a", "a", 1}, {"a", "a", 1},
    };
    EXPECT_EQ(items, expected);
}

TEST(KanaSyllables, UnitsWithTheirOwnKeys)
{
    // Katakana is folded to hiragana. No long-vowel rule applies here: ー keeps the key #ー and い
    // stays i after せ.
    const QList<Kana::Syllable> expected{{q("と"), "to"}, {q("う"), "u"}, {q("きょ"), "kyo"}, {q("う"), "u"}};
    EXPECT_EQ(Kana::syllables(u"トウキョウ"), expected);
    const QList<Kana::Syllable> noLongRules{{q("ら"), "ra"}, {q("ー"), q("#ー")}, {q("せ"), "se"}, {q("い"), "i"}};
    EXPECT_EQ(Kana::syllables(u"らーせい"), noLongRules);
}

TEST(KanaFold, KatakanaToHiraganaOnly)
{
    // Only katakana changes. ヷ and ヺ stay as they are, and ー, kanji, Latin and a character outside
    // the BMP pass through.
    EXPECT_EQ(Kana::hiragana(u"ァヶヽヾーヷヺカ日a\U00020B9F"), q("ぁゖゝゞーヷヺか日a\U00020B9F"));
}

TEST(KanaTables, SizesOfTheFixedTables)
{
    // Table sizes are pinned, so any change to a fixed table shows up here.
    EXPECT_EQ(Kana::romajiTable().size(), 75);
    EXPECT_EQ(Kana::smallTable().size(), 9);
    EXPECT_EQ(Kana::smallTableWide().size(), 11);
    EXPECT_EQ(Kana::stemTable().size(), 10);
    EXPECT_EQ(Kana::smallVowels().size(), 5);
}

TEST(KanaSteps, RobustOnInputsTheCallersNeverBuild)
{
    // A default Unit, a non-small second kana, an empty stem and an empty word are handled without
    // failing.
    EXPECT_EQ(Kana::key(Morae::Unit{}), QString());
    EXPECT_EQ(Kana::contracted(q("ki"), U'か'), q("ki"));
    EXPECT_EQ(Kana::contracted(QString(), U'ゃ'), q("ya"));
    EXPECT_FALSE(Kana::repeatsVowel(U'ぁ', Morae::Unit{}));
    EXPECT_TRUE(Kana::keys(QList<MarkupWord>{MarkupWord{}}).isEmpty());
}

}
