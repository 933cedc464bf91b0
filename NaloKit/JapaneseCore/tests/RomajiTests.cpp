/*
 * Checks Romaji::line, which writes markup words as Hepburn romaji with macrons. It returns each
 * word's romaji and one sentence-cased text line. The file also covers Romaji::text and the steps
 * these are built from. parsed() and display() feed the strict and lenient markup readers in;
 * expectLine compares the words joined by " · " and the final text. Exceptions map a word's markup
 * to fixed romaji, and Romaji::text returns no value when nothing readable remains.
 */
#include "Markup.h"
#include "Romaji.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Records a failure but still returns an empty list, so a bad markup line does not stop the
// parameterised test before Romaji runs.
QList<MarkupWord> parsed(const char* markup)
{
    const auto line = Markup::parse(q(markup));
    EXPECT_TRUE(line.has_value()) << markup << ": " << (line ? "" : line.error().reason.toStdString());
    return line ? line->words : QList<MarkupWord>{};
}

QList<MarkupWord> display(const char* text)
{
    const auto line = Markup::displayLine(q(text));
    EXPECT_TRUE(line.has_value()) << text;
    return line ? line->words : QList<MarkupWord>{};
}

// markup is the input line; text is the result after joining words with spaces and capitalising
// sentences.
struct Case {
    const char* markup;
    const char* words;  // separated by " · "
    const char* text;
};

void expectLine(const RomajiLine& line, const Case& c)
{
    EXPECT_EQ(line.words.join(QStringLiteral(" · ")), q(c.words));
    EXPECT_EQ(line.text, q(c.text));
}

class RomajiWorked : public ::testing::TestWithParam<Case> {};

TEST_P(RomajiWorked, MatchesHepburnWithMacrons)
{
    expectLine(Romaji::line(parsed(GetParam().markup)), GetParam());
}

// The worked cases pin the rules. は reads wa alone and in こんにちは, but ha in はな. A doubled vowel
// inside one reading becomes a macron, but えい stays ei and the vowels in {小|こ}{売|う} stay apart.
// Word-final っ vanishes (あっ gives a), ・ becomes a space, and an ellipsis does not start a
// sentence.
INSTANTIATE_TEST_SUITE_P(
    Examples, RomajiWorked,
    ::testing::Values(
        Case{"こんにちは", "konnichiwa", "Konnichiwa"},
        // The morae of one word are written without a space between them.
        Case{"{東京|とうきょう}に いきます。", "tōkyōni · ikimasu.", "Tōkyōni ikimasu."},
        Case{"{東京|とうきょう} に {行|い}きます。", "tōkyō · ni · ikimasu.", "Tōkyō ni ikimasu."},
        Case{"わたし は {学生|がくせい} です。", "watashi · wa · gakusei · desu.", "Watashi wa gakusei desu."},
        Case{"「はい」", "\"hai\"", "\"Hai\""}, Case{"{先生|せんせい}", "sensei", "Sensei"},
        Case{"ラーメン", "rāmen", "Rāmen"}, Case{"きんえん", "kin'en", "Kin'en"}, Case{"こんや", "kon'ya", "Kon'ya"},
        Case{"まっちゃ", "matcha", "Matcha"}, Case{"{学校|がっこう}", "gakkō", "Gakkō"},
        Case{"おかあさん", "okāsan", "Okāsan"}, Case{"えいご", "eigo", "Eigo"}, Case{"ビール", "bīru", "Bīru"},
        Case{"ファイル", "fairu", "Fairu"},
        Case{"ええ！ ほんとう？ すごい… じゃあ、 また。", "ē! · hontō? · sugoi... · jā, · mata.",
             "Ē! Hontō? Sugoi... jā, mata."},
        Case{"それ・これ", "sore kore", "Sore kore"}, Case{"おおきい", "ōkii", "Ōkii"}, Case{"はな", "hana", "Hana"},
        Case{"{は|わ}", "wa", "Wa"}, Case{"{今日|こんにち}は", "konnichiwa", "Konnichiwa"},
        Case{"こんにちは。", "konnichiwa.", "Konnichiwa."}, Case{"こんばんは", "konbanwa", "Konbanwa"},
        Case{"あっ", "a", "A"}, Case{"みっつ", "mittsu", "Mittsu"}, Case{"いった", "itta", "Itta"},
        Case{"ンー", "n", "N"}, Case{"ほん、", "hon,", "Hon,"}, Case{"こ うえ", "ko · ue", "Ko ue"},
        Case{"{小|こ}{売|う}り", "kouri", "Kouri"}, Case{"{王|おう}{様|さま}", "ōsama", "Ōsama"},
        Case{"かぁ", "kā", "Kā"}, Case{"おおお", "ōo", "Ōo"}, Case{"すごい……", "sugoi...", "Sugoi..."},
        Case{"はい。。", "hai..", "Hai.."}, Case{"ええ。 はい", "ē. · hai", "Ē. Hai"},
        Case{"えっ？ はい", "e? · hai", "E? Hai"}, Case{"「」", "\"\"", "\"\""}, Case{"ゔぁ", "va", "Va"},
        Case{"ゝ", "ゝ", "ゝ"}, Case{"{3|さん}じ", "sanji", "Sanji"}));

TEST(RomajiLenient, BareTextIsCopiedAndPunctuationConverted)
{
    // Bare text is copied as written and full-width brackets and colon become ASCII; an empty word
    // list gives empty words and empty text.
    expectLine(Romaji::line(display("日本 です")), {"", "日本 · desu", "日本 desu"});
    expectLine(Romaji::line(display("Hello world! はい")), {"", "Hello · world! · hai", "Hello world! Hai"});
    expectLine(Romaji::line(display("はい（です）：")), {"", "hai(desu):", "Hai(desu):"});
    expectLine(Romaji::line({}), {"", "", ""});
}

TEST(RomajiExceptions, WholeWordWinsOverEverything)
{
    // An exception keyed by the whole word, punctuation included, replaces it entirely. One keyed
    // by the bare body keeps the surrounding punctuation, converted to ASCII.
    const Romaji::Exceptions whole{{q("{日本|にほん}。"), q("NIPPON!!")}};
    expectLine(Romaji::line(parsed("{日本|にほん}。"), whole), {"", "NIPPON!!", "NIPPON!!"});

    const Romaji::Exceptions body{{q("{日本|にほん}"), q("Nihon")}};
    expectLine(Romaji::line(parsed("{日本|にほん}"), body), {"", "Nihon", "Nihon"});
    expectLine(Romaji::line(parsed("「{日本|にほん}…。"), body), {"", "\"Nihon...", "\"Nihon..."});
    // A stored value is used exactly, not capitalised in `words`.
    const Romaji::Exceptions lower{{q("です"), q("dess")}};
    expectLine(Romaji::line(parsed("です。"), lower), {"", "dess.", "Dess."});
}

TEST(RomajiText, LeavesOutWordsWithKanjiWithoutReading)
{
    // Words whose kanji has no reading are dropped and the rest kept. No value comes back when
    // nothing is left, although line() still renders punctuation-only input.
    const auto some = Romaji::text(display("日本 です"));
    ASSERT_TRUE(some.has_value());
    EXPECT_EQ(*some, (RomajiLine{{q("desu")}, q("Desu")}));

    EXPECT_FALSE(Romaji::text(display("日本")).has_value());
    EXPECT_FALSE(Romaji::text(parsed("「」")).has_value());
    EXPECT_FALSE(Romaji::text({}).has_value());
    EXPECT_EQ(Romaji::line(parsed("「」")).text, q("\"\""));
    // Latin letters and digits are not kanji: the word stays, but alone it has no reading.
    EXPECT_FALSE(Romaji::text(display("Hello")).has_value());
    EXPECT_TRUE(Romaji::text(display("Hello はい")).has_value());
}

TEST(RomajiSteps, PeelingStopsAtRubyAndKeepsTextOrder)
{
    QList<MarkupSegment> segments{MarkupSegment::kana(q("「（")), MarkupSegment::ruby(q("本"), q("ほん")),
                                  MarkupSegment::kana(q("！？」"))};
    // The leading peel takes kana punctuation from the front up to the first ruby segment and
    // converts it; the trailing peel does the same from the back. Both remove what they peel from
    // the list.
    EXPECT_EQ(Romaji::peelPunctuation(segments, true), q("\"("));
    EXPECT_EQ(Romaji::peelPunctuation(segments, false), q("!?\""));
    EXPECT_EQ(segments, (QList<MarkupSegment>{MarkupSegment::ruby(q("本"), q("ほん"))}));
    // A kana segment with empty text gives an empty peel.
    QList<MarkupSegment> empty{MarkupSegment::kana(QString())};
    EXPECT_EQ(Romaji::peelPunctuation(empty, true), QString());
}

TEST(RomajiSteps, DotsAndSentenceCase)
{
    // A run of seven dots becomes three, while a pair stays as two.
    EXPECT_EQ(Romaji::collapsingDots(u"a.......b..c"), q("a...b..c"));
    // A letter is capitalised at the start and after a single . ! or ?, even with no space as in
    // a.b, but not after an ellipsis or a digit. The final x shows the rule also reaches the last
    // letter.
    EXPECT_EQ(Romaji::capitalizingSentences(u"\"hai\" 3 ko. ē... iie? ā! x"), q("\"Hai\" 3 ko. Ē... iie? Ā! X"));
    EXPECT_EQ(Romaji::capitalizingSentences(u"a.b"), q("A.B"));
}

TEST(RomajiValues, HashFollowsEquality)
{
    const RomajiLine a{{q("ko"), q("ue")}, q("Ko ue")};
    // The same text split into different words must compare unequal, so the word list takes part
    // in both equality and the hash.
    const RomajiLine b{{q("ko ue")}, q("Ko ue")};
    EXPECT_NE(a, b);
    EXPECT_EQ(qHash(a), qHash(RomajiLine(a)));
    EXPECT_EQ((QSet<RomajiLine>{a, a, b}).size(), 2);
}

}
