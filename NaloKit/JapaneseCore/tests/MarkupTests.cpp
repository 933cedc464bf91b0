/*
 * Exercises the two markup readers. Markup::parse is strict: it refuses a line with the reason for
 * its first fault and the whole line. Markup::displayLine refuses only structural faults and keeps
 * other text as bare segments. Both turn a line into MarkupWords made of kana, ruby and bare
 * segments, and describe() renders these as a plain string so that table-driven cases can compare
 * them. Further tests pin the character classes behind the refusals, the text and reading views of
 * a line, punctuation stripping, and equality and hashing of segments and lines.
 */
#include "Markup.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Renders words as "kana(お) ruby(茶|ちゃ) kana(を) / kana(のむ)", particles marked (P).
std::string describe(const QList<MarkupWord>& words)
{
    QStringList out;
    for (const MarkupWord& word : words) {
        QStringList segments;
        for (const MarkupSegment& s : word.segments) {
            switch (s.kind) {
            case MarkupSegment::Kind::kana:
                segments << u"kana(" + s.text + u')';
                break;
            case MarkupSegment::Kind::ruby:
                segments << u"ruby(" + s.text + u'|' + s.reading + u')';
                break;
            case MarkupSegment::Kind::bare:
                segments << u"bare(" + s.text + u')';
                break;
            }
        }
        // The particle flag is written after the segments, so a wrongly flagged word fails the
        // string comparison.
        out << segments.join(u' ') + (word.isParticle ? u" (P)" : u"");
    }
    // Words are joined with " / " and segments with one space, so a word split in the wrong place
    // shows up as an extra slash.
    return out.join(u" / ").toStdString();
}

// One expected refusal: the input line as given and the exact reason; the error must carry the
// whole line, not just the faulting word.
struct Refusal {
    const char* line;
    const char* reason;
};

TEST(MarkupParse, RefusesWithTheFirstFaultAndTheWholeLine)
{
    // Several lines hold more than one fault, so each expected reason also fixes which check wins.
    // For example, "A}" reports the Latin letter before the stray brace, and "です {日|にち} 本" only
    // fails at its last word.
    const Refusal cases[] = {
        {"", "empty line"},
        {" ", "words are separated by exactly one space"},
        {"です ", "words are separated by exactly one space"},
        {" です", "words are separated by exactly one space"},
        {"わたし  です", "words are separated by exactly one space"},
        {"ちょっと\u3000まって", "whitespace other than one ASCII space"},
        {"ちょっと\tまって", "whitespace other than one ASCII space"},
        {"です\u00A0", "whitespace other than one ASCII space"},
        {"で\uFEFFす", "whitespace other than one ASCII space"},
        {"{日本|にほん} 、です", "word starts with 、"},
        {"ー", "word starts with ー"},
        {"ッテ", "word starts with ッ"},
        // The pre-check of every word runs before any word is read.
        {"日本 、", "word starts with 、"},
        {"日本 です\t", "whitespace other than one ASCII space"},
        {"{日|にち", "unclosed ruby group"},
        {"{日|にち}{本", "unclosed ruby group"},
        {"{日|に|ち}", "malformed ruby group {日|に|ち}"},
        {"{日にち}", "malformed ruby group {日にち}"},
        {"{日{本|ほん}", "malformed ruby group {日{本|ほん}"},
        {"{|にち}", "empty ruby base {|にち}"},
        {"{日|}", "ruby reading must be hiragana {日|}"},
        {"{ラーメン|ラーメン}", "ruby reading must be hiragana {ラーメン|ラーメン}"},
        {"{日|ゝ}", "ruby reading must be hiragana {日|ゝ}"},
        {"{日|に。}", "ruby reading must be hiragana {日|に。}"},
        {"に}", "stray }"},
        {"a|b", "Latin outside a ruby group: a"},
        {"に|", "stray |"},
        {"日", "kanji outside a ruby group: 日"},
        {"々", "kanji outside a ruby group: 々"},
        {"〇", "kanji outside a ruby group: 〇"},
        {"\U00020B9F", "kanji outside a ruby group: \U00020B9F"},
        {"３じ", "digit outside a ruby group: ３"},
        {"3じ", "digit outside a ruby group: 3"},
        {"ＡＢＣ", "Latin outside a ruby group: Ａ"},
        {"A}", "Latin outside a ruby group: A"},
        {"はい!", "half-width punctuation: !"},
        {"はい~", "half-width punctuation: ~"},
        {"です {日|にち} 本", "kanji outside a ruby group: 本"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.line);
        const auto parsed = Markup::parse(q(c.line));
        // ASSERT ends the test on an unexpected success, before error() is read from a result that
        // holds a value.
        ASSERT_FALSE(parsed.has_value());
        EXPECT_EQ(parsed.error(), (MarkupError{q(c.line), q(c.reason)}));
    }
}

struct Reading {
    const char* line;
    const char* words;
};

TEST(MarkupParse, ReadsWordsIntoKanaAndRubySegments)
{
    // Trailing punctuation stays inside the kana segment ("です。" is one segment). A ruby base may
    // be katakana or a digit as long as its reading is hiragana.
    const Reading cases[] = {
        {"お{茶|ちゃ}を", "kana(お) ruby(茶|ちゃ) kana(を)"},
        {"{本|ほん}です。", "ruby(本|ほん) kana(です。)"},
        {"{日本|にほん}、です", "ruby(日本|にほん) kana(、です)"},
        {"{東京|とうきょう}に いきます", "ruby(東京|とうきょう) kana(に) / kana(いきます)"},
        {"{ラーメン|らーめん}", "ruby(ラーメン|らーめん)"},
        {"{3|さん}じ", "ruby(3|さん) kana(じ)"},
        {"{東|ひがし}{京|きょう}", "ruby(東|ひがし) ruby(京|きょう)"},
        {"はい！", "kana(はい！)"},
        {"\U0001F600", "kana(\U0001F600)"},
    };
    for (const Reading& c : cases) {
        SCOPED_TRACE(c.line);
        const auto parsed = Markup::parse(q(c.line));
        ASSERT_TRUE(parsed.has_value()) << parsed.error().reason.toStdString();
        // A successful parse keeps the original markup string unchanged next to its words.
        EXPECT_EQ(parsed->markup, q(c.line));
        EXPECT_EQ(describe(parsed->words), c.words);
    }
}

TEST(MarkupParse, BarCarryingACombiningMarkDoesNotSeparate)
{
    const auto parsed = Markup::parse(q("{日|\u0301に|ち}"));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(describe(parsed->words), "ruby(日|\u0301に|ち)");
    EXPECT_EQ(parsed->words[0].segments[0].base(), q("日|\u0301に"));
    EXPECT_EQ(Markup::parse(q("{日|\u0301にち}")).error().reason, q("malformed ruby group {日|\u0301にち}"));
}

TEST(MarkupParse, MarksLoneKanaParticles)
{
    // In these cases は, を and へ standing alone, or with trailing punctuation, are marked. が, には
    // and the ruby group {は|わ} are not.
    const Reading cases[] = {
        {"わたし は がくせい です", "kana(わたし) / kana(は) (P) / kana(がくせい) / kana(です)"},
        {"は。 を へ", "kana(は。) (P) / kana(を) (P) / kana(へ) (P)"},
        {"{は|わ} が には はな", "ruby(は|わ) / kana(が) / kana(には) / kana(はな)"},
    };
    for (const Reading& c : cases) {
        SCOPED_TRACE(c.line);
        const auto parsed = Markup::parse(q(c.line));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(describe(parsed->words), c.words);
    }
}

TEST(MarkupDisplayLine, ReadsRelayTextWithoutRefusingCharacters)
{
    // displayLine accepts what parse refuses: kanji, Latin and digits outside ruby become bare
    // segments, and groups with an invalid reading become bare text of their base. A
    // punctuation-only word joins the word before it, and any run of whitespace splits words.
    const Reading cases[] = {
        {"{日本|にほん} 、です", "ruby(日本|にほん) kana(、です)"},
        {"、です", "kana(、です)"},
        {"日本 です", "bare(日本) / kana(です)"},
        {"Hello world", "bare(Hello) / bare(world)"},
        {"２０２４年", "bare(２０２４年)"},
        {"{カタカナ|カタカナ} {日|}", "bare(カタカナ) / bare(日)"},
        {"わたし は。", "kana(わたし) / kana(は。) (P)"},
        {"わたし 。", "kana(わたし。)"},
        {"\u3000 わたし\t\tは\n がくせい \uFEFF", "kana(わたし) / kana(は) (P) / kana(がくせい)"},
        {"はい!", "kana(はい!)"},
        {"東京へ いく", "bare(東京) kana(へ) / kana(いく)"},
        {"{東京|とうきょう}に", "ruby(東京|とうきょう) kana(に)"},
        {"Aは", "bare(A) kana(は)"},
    };
    for (const Reading& c : cases) {
        SCOPED_TRACE(c.line);
        const auto line = Markup::displayLine(q(c.line));
        ASSERT_TRUE(line.has_value()) << line.error().reason.toStdString();
        EXPECT_EQ(line->markup, q(c.line));
        EXPECT_EQ(describe(line->words), c.words);
    }
}

TEST(MarkupDisplayLine, KeepsOnlyTheStructuralRefusals)
{
    // Only an empty or whitespace-only line and faults in braces and bars are refused. Here "a|b"
    // reports the stray | because the Latin letter is no longer a fault.
    const Refusal cases[] = {
        {"", "empty line"},
        {" \t\n\u3000", "empty line"},
        {"{日|にち", "unclosed ruby group"},
        {"a|b", "stray |"},
        {"これ}", "stray }"},
        {"{日|に|ち}", "malformed ruby group {日|に|ち}"},
        {"{|にち}", "empty ruby base {|にち}"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.line);
        const auto line = Markup::displayLine(q(c.line));
        ASSERT_FALSE(line.has_value());
        EXPECT_EQ(line.error(), (MarkupError{q(c.line), q(c.reason)}));
    }
}

TEST(MarkupLineViews, TextAndReadingJoinWordsWithoutSpaces)
{
    struct Case {
        const char* line;
        const char* text;
        const char* reading;
    };
    // text() joins bases and kana without spaces. reading() uses ruby readings, drops punctuation
    // and bare words, and turns katakana into hiragana, so ラーメン becomes らーめん.
    const Case cases[] = {
        {"{東京|とうきょう}に いきます", "東京にいきます", "とうきょうにいきます"},
        {"お{茶|ちゃ}を のむ", "お茶をのむ", "おちゃをのむ"},
        {"ラーメン、 ください！", "ラーメン、ください！", "らーめんください"},
        {"日本 です", "日本です", "です"},
        {"「」 … 。", "「」…。", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto line = Markup::displayLine(q(c.line));
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(line->text(), q(c.text));
        EXPECT_EQ(line->reading(), q(c.reading));
    }
}

TEST(MarkupText, StripsPunctuationAndSymbolsOnly)
{
    // Full- and half-width punctuation and symbols go; ー, kanji, digits and the ASCII space stay.
    EXPECT_EQ(Markup::strippingPunctuation(q("「は、い！」…ー＄+~☆")), q("はいー"));
    EXPECT_EQ(Markup::strippingPunctuation(q("日本 ３")), q("日本 ３"));
}

TEST(MarkupClasses, BoundariesOfTheKanjiAndLatinRanges)
{
    // Each probe sits just inside or just outside a range edge, including a single excluded point
    // between two included ones, so an off-by-one in any bound fails.
    for (char32_t s : {0x2E80u, 0x2E99u, 0x2E9Bu, 0x3005u, 0x3007u, 0x4E00u, 0x9FFFu, 0xFAD9u, 0x20000u, 0x323AFu})
        EXPECT_TRUE(Markup::isKanji(s)) << std::hex << quint32(s);
    for (char32_t s : {0x2E9Au, 0x3006u, 0x3041u, 0xFA6Eu, 0x323B0u, 0x41u})
        EXPECT_FALSE(Markup::isKanji(s)) << std::hex << quint32(s);
    for (char32_t s : {0x41u, 0x7Au, 0xAAu, 0xC0u, 0x2B8u, 0xFF21u, 0xFF5Au})
        EXPECT_TRUE(Markup::isLatin(s)) << std::hex << quint32(s);
    for (char32_t s : {0x40u, 0xD7u, 0xF7u, 0x2B9u, 0xFF3Bu, 0x3042u})
        EXPECT_FALSE(Markup::isLatin(s)) << std::hex << quint32(s);
    // Pins the number of word-start marks, so adding or dropping one changes this test.
    EXPECT_EQ(Markup::wordStartMarks().size(), 36u);
}

TEST(MarkupClasses, HiraganaReadingHoldsOnlyReadingHiragana)
{
    // Small kana, ー and ゔ count as reading hiragana. Empty text, ゝ, katakana, punctuation, a space
    // and a kanji outside the BMP do not.
    for (const char* text : {"ぁ", "ゖ", "らーめん", "ゔ"})
        EXPECT_TRUE(Markup::isHiraganaReading(q(text))) << text;
    for (const char* text : {"", "ゝ", "ラ", "に。", "に ほん", "𠮟"})
        EXPECT_FALSE(Markup::isHiraganaReading(q(text))) << text;
}

TEST(MarkupValues, CaseTakesPartInEqualityAndHash)
{
    // kana and bare segments with the same text must differ in both equality and hash, or a QSet
    // would merge them.
    const auto kana = MarkupSegment::kana(q("に"));
    const auto bare = MarkupSegment::bare(q("に"));
    EXPECT_NE(kana, bare);
    EXPECT_NE(qHash(kana), qHash(bare));
    EXPECT_NE(MarkupSegment::ruby(q("日"), q("に")), MarkupSegment::ruby(q("日"), q("ひ")));

    const auto a = Markup::parse(q("{日本|にほん} は"));
    const auto b = Markup::parse(q("{日本|にほん} は"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(qHash(*a), qHash(*b));
    // Two separately parsed equal lines collapse into one set member, which requires qHash to
    // agree with operator==.
    QSet<MarkupLine> set{*a, *b};
    EXPECT_EQ(set.size(), 1);
}

}
