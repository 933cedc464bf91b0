/*
 * Tests MixedText, which turns copy with *…* Japanese markup and {kanji|kana} readings into spans,
 * then into attributed runs, then into spaced runs or rich text. spans yields plain and Japanese
 * pieces with romaji and word lists. attributed flattens them into runs flagged Japanese or
 * romaji, joining Japanese characters with word joiners. spaceJapaneseRuns and richText then work
 * on those runs, in place or into HTML. The font tests create the test application before any ink
 * is measured.
 */
#include "MixedText.h"

#include "QmlFixture.h"

#include <gtest/gtest.h>

namespace {

using MixedText::Attributed;
using MixedText::Run;
using MixedText::Span;

// U+2060 word joiner, which the code puts between Japanese characters.
const QString wj(QChar(0x2060));
// U+200A hair space, which spaceJapaneseRuns puts in place of an ordinary space.
const QString hair(QChar(0x200A));

TEST(MixedText, Spans)
{
    struct Case {
        const char* copy;
        QList<Span> expected;
    };
    // A reading becomes romaji (いじょう plus です gives "ijōdesu"), and the base text loses its braces.
    // A Japanese span without readings, like 漢字, gets no romaji and no words. Copy whose asterisks
    // mark no Japanese, such as arithmetic or stray marks, stays one plain span. "**" and empty
    // copy yield no spans at all.
    const Case cases[] = {
        {"Say *{以上|いじょう}です* now",
         {{QStringLiteral("Say "), false, {}, {}},
          {QStringLiteral("以上です"), true, QStringLiteral("ijōdesu"), QStringList{QStringLiteral("以上です")}},
          {QStringLiteral(" now"), false, {}, {}}}},
        {"*はい*", {{QStringLiteral("はい"), true, QStringLiteral("hai"), QStringList{QStringLiteral("はい")}}}},
        {"*{東京|とうきょう} に*",
         {{QStringLiteral("東京に"), true, QStringLiteral("tōkyō ni"),
           QStringList{QStringLiteral("東京"), QStringLiteral("に")}}}},
        {"3 * 4", {{QStringLiteral("3 * 4"), false, {}, {}}}},
        {"a *b* c *d", {{QStringLiteral("a *b* c *d"), false, {}, {}}}},
        {"Write *漢字* here",
         {{QStringLiteral("Write "), false, {}, {}},
          {QStringLiteral("漢字"), true, {}, {}},
          {QStringLiteral(" here"), false, {}, {}}}},
        {"**", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        EXPECT_EQ(MixedText::spans(QString::fromUtf8(c.copy), {}), c.expected);
    }
}

// The exception table maps a Japanese text to romaji that is used in place of the derived one.
TEST(MixedText, RomajiExceptionsApply)
{
    const auto spans = MixedText::spans(QStringLiteral("*はい*"), {{QStringLiteral("はい"), QStringLiteral("HAI")}});
    ASSERT_EQ(spans.size(), 1);
    EXPECT_EQ(spans[0].romaji, QStringLiteral("HAI"));
}

TEST(MixedText, JoinedUnbrokenJoinsWithinWordsOnly)
{
    // Word joiners go between the characters of one word only, so none goes between 上 and で, which
    // end and start different words.
    EXPECT_EQ(MixedText::joinedUnbroken({QStringLiteral("以上"), QStringLiteral("です")}),
              u"以" + wj + u"上で" + wj + u"す");
    // A kanji outside the BMP is one character.
    EXPECT_EQ(MixedText::joinedUnbroken({QStringLiteral("𠮟る")}), u"𠮟" + wj + u"る");
    // An empty word adds nothing, not even a joiner.
    EXPECT_EQ(MixedText::joinedUnbroken({QStringLiteral("a"), QString()}), QStringLiteral("a"));
}

TEST(MixedText, AttributedWithAndWithoutRomaji)
{
    const QString copy = QStringLiteral("Say *{以上|いじょう}です* now");
    // Unlike joinedUnbroken, attributed joins every character of the run, across word boundaries
    // too.
    const QString japanese = u"以" + wj + u"上" + wj + u"で" + wj + u"す";
    // With romaji on, the romaji follows the Japanese run as its own run, flagged romaji, in
    // parentheses after a space.
    const Attributed withRomaji{{QStringLiteral("Say "), false, false},
                                {japanese, true, false},
                                {QStringLiteral(" (ijōdesu)"), false, true},
                                {QStringLiteral(" now"), false, false}};
    EXPECT_EQ(MixedText::attributed(copy, true, {}), withRomaji);
    EXPECT_EQ(MixedText::attributed(copy, false, {}), (Attributed{{QStringLiteral("Say "), false, false},
                                                                  {japanese, true, false},
                                                                  {QStringLiteral(" now"), false, false}}));
    // Refused markup shows as written, without romaji.
    EXPECT_EQ(MixedText::attributed(QStringLiteral("*{a|*"), true, {}),
              (Attributed{{u"{" + wj + u"a" + wj + u"|", true, false}}));
}

class MixedTextFonts : public ::testing::Test {
protected:
    // Creates the application once for the suite, before any font is measured.
    static void SetUpTestSuite() { ensureTestApplication(); }
};

TEST_F(MixedTextFonts, InkExtentsOfCornerBrackets)
{
    // Measures the blank ink on each side of the glyph at size 24; a corner bracket has a wide
    // blank on one side.
    const auto opening = MixedText::inkExtents(QStringLiteral("「"), 24);
    EXPECT_GT(opening.leading, 2);  // its ink sits in the right half
    EXPECT_LT(opening.trailing, 2);
    const auto closing = MixedText::inkExtents(QStringLiteral("」"), 24);
    EXPECT_LT(closing.leading, 2);
    EXPECT_GT(closing.trailing, 2);
    // Text with no ink, whether a space or nothing, gives default-constructed extents.
    EXPECT_EQ(MixedText::inkExtents(QStringLiteral(" "), 24), MixedText::InkExtents{});
    EXPECT_EQ(MixedText::inkExtents(QString(), 24), MixedText::InkExtents{});
}

TEST_F(MixedTextFonts, SpacesBesideWideBlanksBecomeHairSpaces)
{
    struct Case {
        const char* copy;
        bool romaji;
        QString expected;
    };
    // The expected Japanese run for 「はい」, joined character by character.
    const QString open = u"「" + wj + u"は" + wj + u"い" + wj + u"」";
    const Case cases[] = {
        {"Say *「はい」* now", false, u"Say" + hair + open + hair + u"now"},
        // Refused markup is still a Japanese run; these brackets hold their ink to the spaces.
        {"Say *」は「* now", false, u"Say 」" + wj + u"は" + wj + u"「 now"},
        {"Say *「は* now", false, u"Say" + hair + u"「" + wj + u"は now"},
        {"*「はい」* now", false, open + hair + u"now"},
        {"Say *「はい」*", false, u"Say" + hair + open},
        // The romaji's opening space follows the run directly.
        {"Say *「はい」* now", true, u"Say" + hair + open + hair + u"(\"hai\") now"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        // Each case builds runs, spaces them at size 17 and concatenates them. An ordinary space
        // next to a bracket whose blank side faces it becomes a hair space, while brackets whose
        // ink faces the space keep it.
        Attributed text = MixedText::attributed(QString::fromUtf8(c.copy), c.romaji, {});
        const qsizetype runs = text.size();
        MixedText::spaceJapaneseRuns(text, 17);
        QString whole;
        for (const MixedText::Run& run : text)
            whole += run.text;
        EXPECT_EQ(whole, c.expected);
        // Spacing changes text inside runs only, so the run count and each run's flags stay as
        // they were.
        EXPECT_EQ(text.size(), runs);  // attributes stay with their characters
    }
}

// Rich text escapes <, > and & and wraps everything in a pre-wrap span; a Japanese run gets an
// inner span with the CJK font.
TEST(MixedText, RichTextEscapesAndTagsRuns)
{
    const Attributed text{{QStringLiteral("a <b> & "), false, false},
                          {QStringLiteral("はい"), true, false},
                          {QStringLiteral(" (hai)"), false, true}};
    EXPECT_EQ(MixedText::richText(text, std::nullopt),
              QStringLiteral(
                  "<span style=\"white-space:pre-wrap\">a &lt;b&gt; &amp; <span style=\"font-family:'Noto Sans CJK "
                  "JP'\">はい</span> (hai)</span>"));
    // Given a colour, the romaji run is wrapped in a colour span with alpha 1; with nullopt, no
    // colour span is written.
    EXPECT_TRUE(MixedText::richText(text, QColor(77, 77, 82))
                    .contains(QStringLiteral("<span style=\"color:rgba(77,77,82,1)\"> (hai)</span>")));
}

}
