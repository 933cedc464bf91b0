/*
 * Tests the JapaneseText helpers. They split a line into plain words and reduce markup to bare
 * word texts. They build romaji runs whose ink follows marks and per-word states, and render those
 * runs as escaped rich text. They also produce "Heard differently" labels, remap marks onto romaji
 * words, and scale point sizes. Markup strings go through Markup::parse, and the texts helper
 * turns word lists into strings for comparison. Most tests are tables looped under SCOPED_TRACE,
 * so a failure names its case.
 */
#include "JapaneseText.h"
#include "Markup.h"
#include "Romaji.h"

#include <gtest/gtest.h>

namespace {

using Piece = JapaneseText::RomajiRun;
using Ink = JapaneseText::RomajiRun::Ink;
using JapaneseTextLayout::WordState;

// Keeps only the parsed word list; every markup string given here is expected to parse, since
// value() is taken without a check.
QList<MarkupWord> words(const char* markup)
{
    return Markup::parse(QString::fromUtf8(markup)).value().words;
}

// Besides collecting texts, checks that each word has exactly one kana segment and is not a
// particle, so the PlainWords table also proves plainWords builds no ruby.
QStringList texts(const QList<MarkupWord>& list)
{
    QStringList out;
    for (const MarkupWord& word : list) {
        EXPECT_EQ(word.segments.size(), 1);
        EXPECT_TRUE(word.segments.first().isKana());
        EXPECT_FALSE(word.isParticle);
        out.append(word.text());
    }
    return out;
}

TEST(JapaneseTextWords, PlainWords)
{
    struct Case {
        const char* text;
        QStringList words;
    };
    // Read from the expectations: trailing spaces and commas stay on the word before them, leading
    // spaces are dropped, and each kanji is its own word. "\r\n" stays on the word it ends, and
    // the surrogate-pair 𠮟 counts as one word. "。" and "!" split off, while ":" and "." inside
    // "x:y.z" do not.
    const Case cases[] = {
        {"", {}},
        {"Hi, it's 3pm!", {"Hi, ", "it's ", "3pm", "!"}},
        {"e-mail it", {"e-mail ", "it"}},
        {"今日 は", {"今", "日", "は"}},
        {"  lead", {"lead"}},
        {"a\r\nb", {"a\r\n", "b"}},
        {"𠮟る", {"𠮟", "る"}},
        {"ok。no", {"ok", "。", "no"}},
        {"x:y.z", {"x:y.z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(texts(JapaneseText::plainWords(QString::fromUtf8(c.text))), c.words);
    }
}

TEST(JapaneseTextWords, WordTextsDropPunctuationButKeepTheLongVowelMark)
{
    // The reading in braces is dropped and only the base 何 is kept, and the full-width question
    // mark is removed.
    EXPECT_EQ(JapaneseText::wordTexts(QStringLiteral("{何|なん}ですか？")), QStringList{QStringLiteral("何ですか")});
    // The brackets go, but the long vowel mark ー inside コーヒー survives.
    EXPECT_EQ(JapaneseText::wordTexts(QStringLiteral("コーヒー 「はい」")),
              (QStringList{QStringLiteral("コーヒー"), QStringLiteral("はい")}));
    // Refused markup falls back to plain words; a word made only of a stop is empty.
    EXPECT_EQ(JapaneseText::wordTexts(QStringLiteral("{何|")), (QStringList{"", QStringLiteral("何"), ""}));
    EXPECT_EQ(JapaneseText::wordTexts(QStringLiteral("。")), QStringList{QString()});
}

TEST(JapaneseTextWords, RomajiLineFollowsStatesAndMarks)
{
    // Three romaji words laid over one display text; romajiText walks them in order to cut the
    // text into runs.
    const QStringList romaji{QStringLiteral("kyō"), QStringLiteral("wa,"), QStringLiteral("ame.")};
    const QString text = QStringLiteral("Kyō wa, ame.");
    struct Case {
        const char* name;
        QSet<qint64> marks;
        std::optional<QList<WordState>> states;
        QList<Piece> runs;
    };
    // marks hold word indices, and a marked word becomes accent ink with the underline flag while
    // its trailing punctuation stays plain. Under states, current gives accent without underline,
    // hidden gives clear ink and said gives plain, and the spaces between words stay plain. With
    // fewer states than words, the states are ignored and the line comes out as if none were
    // given.
    const Case cases[] = {
        {"plain", {}, std::nullopt, {{text, Ink::plain, false}}},
        {"mark leaves the comma out",
         {1},
         std::nullopt,
         {{"Kyō ", Ink::plain, false}, {"wa", Ink::accent, true}, {", ame.", Ink::plain, false}}},
        {"write-on at the start",
         {},
         QList<WordState>{WordState::current, WordState::hidden, WordState::hidden},
         {{"Kyō", Ink::accent, false},
          {" ", Ink::plain, false},
          {"wa,", Ink::clear, false},
          {" ", Ink::plain, false},
          {"ame.", Ink::clear, false}}},
        {"a marked hidden word shows its core",
         {2},
         QList<WordState>{WordState::said, WordState::said, WordState::hidden},
         {{"Kyō wa, ", Ink::plain, false}, {"ame", Ink::accent, true}, {".", Ink::clear, false}}},
        {"fewer states than words", {}, QList<WordState>{WordState::said}, {{text, Ink::plain, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JapaneseText::romajiText(romaji, text, c.marks, c.states), c.runs);
    }
}

TEST(JapaneseTextWords, RomajiWordsThatOverrunTheTextStayUnstyled)
{
    const QStringList romaji{QStringLiteral("kyō"), QStringLiteral("wa"), QStringLiteral("ame")};
    // The cut follows the romaji lengths plus one separator, not the text. With the doubled space,
    // "wa" covers " w", and "ame" would run past the end, so the leftover "a" stays plain although
    // word 2 is marked.
    const QList<Piece> runs = JapaneseText::romajiText(romaji, QStringLiteral("Kyō  wa"), {0, 1, 2}, std::nullopt);
    EXPECT_EQ(runs, (QList<Piece>{{"Kyō", Ink::accent, true},
                                  {" ", Ink::plain, false},
                                  {" w", Ink::accent, true},
                                  {"a", Ink::plain, false}}));
    // A marked word made only of punctuation gets no underline.
    EXPECT_EQ(JapaneseText::romajiText({QStringLiteral("…")}, QStringLiteral("…"), {0}, std::nullopt),
              (QList<Piece>{{"…", Ink::plain, false}}));
}

TEST(JapaneseTextWords, StyledTextIsEscaped)
{
    // Plain runs get no tag. Accent ink wraps its text in one font color and the underline flag
    // adds <u>. Clear ink gets its own font color. "<" and "&" are escaped inside every run.
    const QString styled =
        JapaneseText::styledText({{"a<b", Ink::plain, false}, {"c&d", Ink::accent, true}, {"e", Ink::clear, false}});
    EXPECT_EQ(styled,
              QStringLiteral("a&lt;b<font color=\"#1c4ed8\"><u>c&amp;d</u></font><font color=\"#00000000\">e</font>"));
}

TEST(JapaneseTextWords, HeardDifferentlySentence)
{
    // Indices name words in text order, not in the order given: {2, 0} lists 今日 before 雨.
    const QList<MarkupWord> list = words("{今日|きょう} は {雨|あめ}。");
    EXPECT_EQ(JapaneseText::heardDifferentlyLabel(list, {2, 0}), QStringLiteral("Heard differently: 今日, 雨."));
    // heardDifferentlyLabel keeps the wording even when the only index is out of range, leaving an
    // empty list.
    EXPECT_EQ(JapaneseText::heardDifferentlyLabel(list, {7}), QStringLiteral("Heard differently: ."));
    EXPECT_EQ(JapaneseText::accessibilityText(list, {}), QStringLiteral("今日は雨。"));
    // The particle は can be named. A sentence ending in 。 only gets a space before the label,
    // while one without a stop gets ". " first.
    EXPECT_EQ(JapaneseText::accessibilityText(list, {1}), QStringLiteral("今日は雨。 Heard differently: は."));
    EXPECT_EQ(JapaneseText::accessibilityText(list, {1, 7}), QStringLiteral("今日は雨。 Heard differently: は."));
    // Out-of-range and negative indices are dropped; when none remain, the label is left off
    // entirely.
    EXPECT_EQ(JapaneseText::accessibilityText(list, {7, -1}), QStringLiteral("今日は雨。"));
    EXPECT_EQ(JapaneseText::accessibilityText(words("いい ですね"), {1}),
              QStringLiteral("いいですね. Heard differently: ですね."));
    EXPECT_EQ(JapaneseText::accessibilityText(words("コーヒー"), {0}),
              QStringLiteral("コーヒー. Heard differently: コーヒー."));
}

TEST(JapaneseTextWords, RomajiMarksSkipWordsWithBareKanji)
{
    // The middle word 雨 carries no reading, which the next assertion confirms.
    auto line = Markup::displayLine(QStringLiteral("あめ 雨 ゆき"));
    ASSERT_TRUE(line.has_value());
    ASSERT_TRUE(Romaji::hasBareKanji(line->words[1].segments));
    // Marks are renumbered over the words that get romaji: word 2 becomes romaji word 1, and the
    // bare-kanji word 1 has no slot.
    EXPECT_EQ(JapaneseText::romajiMarks({0, 2}, line->words), (QSet<qint64>{0, 1}));
    // Marking only the bare-kanji word leaves nothing to underline.
    EXPECT_EQ(JapaneseText::romajiMarks({1}, line->words), QSet<qint64>{});
}

TEST(JapaneseTextWords, SizesFromPoints)
{
    EXPECT_EQ(JapaneseText::pointsFor(17, 1), 17);
    EXPECT_EQ(JapaneseText::pointsFor(17, 2), 27);  // round(17 × 1.6)
    // 17 × 0.8 = 13.6, rounded to 14.
    EXPECT_EQ(JapaneseText::pointsFor(17, 0.8), 14);
    EXPECT_EQ(JapaneseText::romajiSizeFor(17), 12);
    EXPECT_EQ(JapaneseText::romajiSizeFor(30), 18);
}

}
