/*
 * Tests AnswerCompare. run reads one JSON answer pair per line and writes one compact verdict line
 * per pair with sorted keys, and one bad line fails the whole run. compare and describe are
 * checked directly with hand-built heard tokens, and a Verdict must survive a round trip through
 * JSON.
 */
#include "AnswerCompare.h"
#include "ToolTestSupport.h"

namespace {

// The expected text ends in 。 but the heard text does not, and verdictA still scores it understood
// with similarity 1 and 2 expected morae.
const QString pairA =
    q(R"({"id":"a","expected":"はい。","heard":"はい","tokens":[{"surface":"はい","reading":"はい"}]})");
const QString verdictA = q(
    R"({"digitMatched":[],"expectedMorae":2,"id":"a","mismatchedWords":[],"mismatches":[],"result":"understood","similarity":1})");

TEST(AnswerCompare, GivesNothingForBlankInput)
{
    // Empty and white-space-only inputs, including CRLF endings, give an empty output string, not
    // an error.
    for (const char* input : {"", "\n\n", " \t\n  \r\n"})
        EXPECT_EQ(AnswerCompare::run(q(input), Lexicon::empty(), false).value(), QString()) << input;
}

TEST(AnswerCompare, WritesOneCompactLinePerPairWithSortedKeys)
{
    EXPECT_EQ(AnswerCompare::run(pairA, Lexicon::empty(), false).value(), verdictA + u'\n');
    // The analyzer-only flag adds analyzerReading and analyzerAgrees to the same verdict, still in
    // sorted key order.
    EXPECT_EQ(AnswerCompare::run(pairA, Lexicon::empty(), true).value(),
              q(R"({"analyzerAgrees":true,"analyzerReading":"はい","digitMatched":[],"expectedMorae":2,"id":"a",)"
                R"("mismatchedWords":[],"mismatches":[],"result":"understood","similarity":1})")
                  + u'\n');
}

TEST(AnswerCompare, ReadsCarriageReturnLineFeedInputLineByLine)
{
    const QString input = pairA + q("\r\n") + pairA + q("\r\n");
    EXPECT_EQ(AnswerCompare::run(input, Lexicon::empty(), false).value(), verdictA + u'\n' + verdictA + u'\n');
    // Carriage returns alone do not end a line: two pairs are one bad line.
    EXPECT_FALSE(AnswerCompare::run(pairA + u'\r' + pairA + u'\r', Lexicon::empty(), false).has_value());
}

TEST(AnswerCompare, FailsTheWholeRunAtABadLine)
{
    // The bad lines cover a pair without heard, a non-object, a numeric id, a token without a
    // surface, and truncated JSON. Each comes after a good line, yet the run still fails with a
    // non-empty message.
    for (const char* bad :
         {R"({"id":"b","expected":"はい。"})", R"(["not an object"])", R"({"id":1,"expected":"a","heard":"b"})",
          R"({"id":"b","expected":"はい","heard":"はい","tokens":[{"reading":"はい"}]})", "{"}) {
        const auto result = AnswerCompare::run(pairA + u'\n' + q(bad) + u'\n', Lexicon::empty(), false);
        ASSERT_FALSE(result.has_value()) << bad;
        EXPECT_FALSE(result.error().message.isEmpty());
    }
}

// Absent tokens fall back to the analyzer and give understood, while an empty tokens list is taken
// as no tokens at all and gives notUnderstood.
TEST(AnswerCompare, ComparesAnEmptyTokenListAsNoTokensAndAbsentTokensWithTheAnalyzer)
{
    const QString absent = q(R"({"id":"a","expected":"はい。","heard":"はい"})");
    const QString empty = q(R"({"id":"a","expected":"はい。","heard":"はい","tokens":[]})");
    EXPECT_TRUE(AnswerCompare::run(absent, Lexicon::empty(), false)->contains(u"\"understood\""));
    EXPECT_TRUE(AnswerCompare::run(empty, Lexicon::empty(), false)->contains(u"\"notUnderstood\""));
}

TEST(AnswerCompare, ReadsATokenWithoutReadingByItsSurfaceInAnalyzerOnlyMode)
{
    // The first token has no reading, so its surface ねこ is used, giving ねこです; that matches the
    // expected reading, so analyzerAgrees is true.
    const auto v = AnswerCompare::compare(
        q("a"), q("ねこ です"), q("ねこです"),
        {HeardToken{q("ねこ"), std::nullopt, false}, HeardToken{q("です"), q("です"), false}}, Lexicon::empty(), true);
    EXPECT_EQ(v.analyzerReading, q("ねこです"));
    EXPECT_EQ(v.analyzerAgrees, true);
    const auto other = AnswerCompare::compare(q("a"), q("ねこ です"), q("いぬです"),
                                              {HeardToken{q("いぬ"), std::nullopt, false}}, Lexicon::empty(), true);
    EXPECT_EQ(other.analyzerAgrees, false);
}

TEST(AnswerCompare, NamesTheMismatchedWords)
{
    // Expected words ねこ/が/すき/です, heard with すし instead of すき. Mismatch index 2 names すき, and
    // expectedMorae counts ね,こ,が,す,き,で,す as 7.
    const auto v =
        AnswerCompare::compare(q("a"), q("ねこ が すき です"), q("ねこがすしです"),
                               {HeardToken{q("ねこがすしです"), q("ねこがすしです"), false}}, Lexicon::empty(), false);
    EXPECT_EQ(v.result, q("close"));
    EXPECT_EQ(v.mismatches, QList<qint64>{2});
    EXPECT_EQ(v.mismatchedWords, QStringList{q("すき")});
    EXPECT_EQ(v.expectedMorae, 7);
    // Outside analyzer-only mode no analyzer reading is recorded.
    EXPECT_FALSE(v.analyzerReading.has_value());
}

TEST(AnswerCompare, ReadsBackTheVerdictItWrites)
{
    AnswerCompare::Verdict v;
    v.id = q("x/1");
    v.result = q("close");
    v.mismatches = {0, 2};
    v.digitMatched = {1};
    v.similarity = 0.8125;
    v.expectedMorae = 9;
    v.mismatchedWords = {q("水"), QString()};
    v.analyzerReading = q("みず");
    v.analyzerAgrees = false;
    // The id "x/1" must be written without an escaped slash, and an empty mismatched word and the
    // optional analyzer fields must read back unchanged; a default Verdict must round-trip too.
    const QByteArray bytes = Json::write(v.toJson());
    EXPECT_FALSE(bytes.contains("\\/"));
    EXPECT_EQ(AnswerCompare::Verdict::fromJson(Json::parse(bytes).value()).value(), v);
    AnswerCompare::Verdict bare;
    EXPECT_EQ(AnswerCompare::Verdict::fromJson(bare.toJson()).value(), bare);
}

TEST(AnswerCompare, DescribesAComparisonOnOneLine)
{
    // mismatches=2 is the index of う, the third word, which is also named in parentheses; an
    // understood answer with no mismatches prints only the result and the similarity.
    EXPECT_EQ(AnswerCompare::describe(q("あ い う え"), q("あいかえ"),
                                      {HeardToken{q("あいかえ"), q("あいかえ"), false}}, Lexicon::empty()),
              q("close mismatches=2 (う) similarity=0.750"));
    EXPECT_EQ(
        AnswerCompare::describe(q("はい。"), q("はい"), {HeardToken{q("はい"), q("はい"), false}}, Lexicon::empty()),
        q("understood similarity=1.000"));
}

}
