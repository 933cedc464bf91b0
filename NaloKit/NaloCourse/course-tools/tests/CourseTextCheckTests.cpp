/*
 * Tests the single-text checks of CourseValidator. Each case runs checkMarkup or checkEnglish on
 * one text with id x against a fixed course and kanji set, then compares the issue descriptions in
 * order. isPlainForm and trimmedOfMarks are tested directly.
 */
#include "CourseValidator.h"
#include "ToolTestSupport.h"

#include <vector>

namespace {

struct TextCase {
    const char* text;
    std::vector<const char*> issues;
};

QStringList run(void (*check)(CourseValidator::Validation&, const QString&), const char* text)
{
    // The statics build the course and the allowed set once for every case; the course supplies
    // only the 薔薇 allow list, and 三 and 人 are added to smallAllowed so the number cases pass the
    // kanji check.
    static const Course course = [] {
        Course c;
        c.kanjiAllowList = {q("薔薇")};
        return c;
    }();
    static const QSet<QString> allowed = smallAllowed() + QSet<QString>{q("三"), q("人")};
    // A fresh Validation per call keeps issues from earlier cases out of this result.
    CourseValidator::Validation validation(course, allowed);
    check(validation, q(text));
    QStringList out;
    for (const CourseIssue& issue : validation.issues)
        out.append(issue.description());
    return out;
}

QStringList expected(const std::vector<const char*>& issues)
{
    QStringList out;
    for (const char* issue : issues)
        out.append(q(issue));
    return out;
}

class MarkupCheck : public ::testing::TestWithParam<TextCase> {};

TEST_P(MarkupCheck, FindsTheseIssues)
{
    const auto check = [](CourseValidator::Validation& v, const QString& text) { v.checkMarkup(text, q("x")); };
    EXPECT_EQ(run(check, GetParam().text), expected(GetParam().issues)) << GetParam().text;
}

// Three 鬱 in one text give a single notJoyo, so each kanji is reported once per text. 3人 read さんにん
// and 12 read じゅうに are known number readings, and the odd readings are reported with text and
// reading joined by |.
INSTANTIATE_TEST_SUITE_P(
    Texts, MarkupCheck,
    ::testing::Values(TextCase{"{鬱|うつ} です。", {"notJoyo(鬱) x"}},
                      // A refused text gives the parser's reason and nothing else, even with a stray kanji.
                      TextCase{"{鬱|うつ です。", {"badMarkup(unclosed ruby group) x"}},
                      TextCase{"{鬱|うつ} {鬱|うつ} {鬱|うつ}。", {"notJoyo(鬱) x"}},
                      // Each character of an allow-list entry counts on its own.
                      TextCase{"{薇|び} です。", {}}, TextCase{"{三|さん} です。", {}},
                      TextCase{"{3人|さんにん} です。", {}},
                      TextCase{"{3人|みにん} です。", {"numberReadingUnknown(3人|みにん) x"}},
                      TextCase{"{12|じゅうに} です。", {}},
                      TextCase{"{12|いちにい} です。", {"numberReadingUnknown(12|いちにい) x"}},
                      TextCase{"「」", {"badMarkup(punctuation-only word: 「」) x"}},
                      // か followed by a combining voiced mark: reads as が, but is not composed.
                      TextCase{"か\xE3\x82\x99 です。", {"notNFC x"}}));

class EnglishCheck : public ::testing::TestWithParam<TextCase> {};

TEST_P(EnglishCheck, FindsTheseIssues)
{
    const auto check = [](CourseValidator::Validation& v, const QString& text) { v.checkEnglish(text, q("x")); };
    EXPECT_EQ(run(check, GetParam().text), expected(GetParam().issues)) << GetParam().text;
}

// Accented Latin, a curly apostrophe, ©®™ and a Japanese span inside emphasis all pass. Dashes and
// the escaped symbols after Love and Coffee are each reported as dashOrEmojiInCopy, and two
// uncomposed spans in one text give two notNFC.
INSTANTIATE_TEST_SUITE_P(
    Texts, EnglishCheck,
    ::testing::Values(TextCase{" \n ", {"emptyCopy x"}}, TextCase{"Café, naïve, Straße, it’s well-known. #1 ©®™", {}},
                      TextCase{"Tea *お{茶|ちゃ}* please", {}},
                      TextCase{"Tea *お{茶|ちゃ* please", {"badMarkup(unclosed ruby group) x"}},
                      TextCase{"Say ** twice", {"badMarkup(empty line) x"}},
                      TextCase{"Say こんにちは and さようなら", {"nonLatinInEnglish x"}},
                      TextCase{"Privet, привет", {"nonLatinInEnglish x"}},
                      // Three marks: no letter or markup finding, but the dash is reported first.
                      TextCase{"One — *two* *こんにちは", {"dashOrEmojiInCopy x", "unbalancedEmphasis x"}},
                      TextCase{"Cafe\xCC\x81 *か\xE3\x82\x99*", {"notNFC x", "notNFC x"}},
                      TextCase{"Pages 3–4", {"dashOrEmojiInCopy x"}},
                      TextCase{"Love \xE2\x9D\xA4", {"dashOrEmojiInCopy x"}},
                      TextCase{"Love \xE2\x9D\xA4\xEF\xB8\x8F", {"dashOrEmojiInCopy x"}},
                      TextCase{"Coffee \xE2\x98\x95", {"dashOrEmojiInCopy x"}}));

struct PlainCase {
    const char* text;
    bool plain;
};

class PlainForm : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainForm, IsRecognised)
{
    EXPECT_EQ(CourseValidator::isPlainForm(q(GetParam().text)), GetParam().plain) << GetParam().text;
}

// だ is not recognised inside まだ or ただ, and ない followed by です counts as polite. A plain だ ね in an
// earlier sentence is still flagged, while the dictionary form 行く before a polite sentence is not,
// and text whose markup fails gives false.
INSTANTIATE_TEST_SUITE_P(Texts, PlainForm,
                         ::testing::Values(PlainCase{"だ よ", true}, PlainCase{"だよ", true}, PlainCase{"まだ", false},
                                           PlainCase{"{元気|げんき}だ", true}, PlainCase{"ただ", false},
                                           PlainCase{"{食|た}べない", true}, PlainCase{"ありません", false},
                                           PlainCase{"{食|た}べない です", false},
                                           PlainCase{"{行|い}く。 {来|き}ます", false},
                                           PlainCase{"そう だ ね。 {来|き}ます", true},
                                           PlainCase{"{元気|げんき}？ はい", false},
                                           PlainCase{"{行|い}こう かな", true}, PlainCase{"{鬱|うつ です", false}));

// Brackets, commas and full stops are stripped from both ends; when only such marks remain the
// result is empty.
TEST(CourseTextChecks, TrimsMarksAndWhiteSpaceAtBothEnds)
{
    EXPECT_EQ(CourseValidator::trimmedOfMarks(q("「だ」。")), q("だ"));
    EXPECT_EQ(CourseValidator::trimmedOfMarks(q("、。")), QString());
}

}
