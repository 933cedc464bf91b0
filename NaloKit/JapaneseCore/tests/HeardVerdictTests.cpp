#include "HeardComparison.h"
#include "HeardGraphs.h"

#include <gtest/gtest.h>

#include <optional>

using namespace heard_graphs;

namespace {

struct Judged {
    std::optional<HeardDetails> details;
    WorkBudget budget = WorkBudget::unlimited();
};

Judged judge(const char* answer, const PreparedHeard& heard, double required = 0.0, bool force = true)
{
    const PreparedExpected expected = HeardComparison::prepareExpected(q(answer));
    Judged judged;
    judged.details = HeardComparison::compare(expected.keys, expected.word, heard, judged.budget, required, force);
    return judged;
}

TEST(HeardVerdict, SimilarityDecidesBetweenCloseAndNotUnderstood)
{
    const struct {
        const char* name;
        QStringList heard;
        HeardResult result;
        double similarity;
        qint64 alignments;
        // The alignment (heard keys × 6 entries), then the walk (5 × heard keys);
        // the repetition search charges its key comparisons.
        qint64 used;
    } cases[] = {
        {"said exactly", {q("ありがとう")}, HeardResult::understood(), 1.0, 1, 30 + 25},
        {"one mora short", {q("ありがと")}, HeardResult::close({0}), 0.8, 1, 24 + 20},
        {"two morae short", {q("ありが")}, HeardResult::notUnderstood(), 0.6, 1, 18 + 15},
        {"said twice: the repetition search",
         {q("ありがとう"), q("ありがとう")},
         HeardResult::understood(),
         1.0,
         0,
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Judged judged = judge("ありがとう", chain(c.heard, 5));
        ASSERT_TRUE(judged.details);
        EXPECT_EQ(judged.details->result, c.result);
        EXPECT_DOUBLE_EQ(judged.details->similarity, c.similarity);
        EXPECT_EQ(judged.budget.alignments, c.alignments);
        EXPECT_EQ(judged.budget.used, c.used);
        EXPECT_FALSE(judged.details->heardLine.isEmpty());
    }

    // A verdict that is not understood keeps only the heard line.
    const Judged far = judge("ありがとう", chain({q("ありがね")}, 5));
    ASSERT_TRUE(far.details);
    EXPECT_EQ(far.details->result, HeardResult::notUnderstood());
    EXPECT_TRUE(far.details->heardWords.isEmpty());
    EXPECT_TRUE(far.details->extraWords.isEmpty());
    EXPECT_EQ(show(far.details->heardLine), "ありがね");
}

TEST(HeardVerdict, HopelessComparisonsEndEarly)
{
    // Nine keys: too short to be two repetitions, too long to be the answer.
    const PreparedHeard twiceShort = chain({q("ありがとう"), q("ありがと")}, 5);
    EXPECT_FALSE(judge("ありがとう", twiceShort, 0.0, false).details);
    const Judged forced = judge("ありがとう", twiceShort);
    ASSERT_TRUE(forced.details);
    EXPECT_EQ(forced.details->result, HeardResult::notUnderstood());
    EXPECT_EQ(forced.details->similarity, 0.0);
    EXPECT_EQ(show(forced.details->heardLine), "ありがとう | ありがと");
    EXPECT_EQ(forced.budget.alignments, 0);

    // Six keys against five: the best reachable similarity 5/6 is below 0.9, so
    // no alignment is run or counted.
    const Judged bounded = judge("ありがとう", chain({q("ありがとうね")}, 5), 0.9, false);
    EXPECT_FALSE(bounded.details);
    EXPECT_EQ(bounded.budget.alignments, 0);
    EXPECT_EQ(bounded.budget.used, 0);

    // An answer of one key never takes the repetition test.
    EXPECT_FALSE(judge("か", chain({q("か"), q("か")}, 1), 0.0, false).details);
}

TEST(HeardVerdict, RequiredSimilarityAllowsATolerance)
{
    // Five keys, one of them wrong: the bound lets the alignment run, which reaches 0.8.
    const PreparedHeard heard = chain({q("ありがとね")}, 5);
    const struct {
        double required;
        bool returned;
    } cases[] = {{0.8, true}, {0.8 + 5e-10, true}, {0.81, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.required);
        const Judged judged = judge("ありがとう", heard, c.required, false);
        EXPECT_EQ(judged.details.has_value(), c.returned);
        EXPECT_EQ(judged.budget.alignments, 1);
    }
}

TEST(HeardVerdict, AnswerWithoutKeysGivesTheDefaultLine)
{
    EXPECT_FALSE(judge("。", chain({q("はい")}), 0.0, false).details);
    const Judged forced = judge("。", chain({q("はい")}));
    ASSERT_TRUE(forced.details);
    EXPECT_EQ(forced.details->result, HeardResult::notUnderstood());
    EXPECT_EQ(forced.details->similarity, 0.0);
    EXPECT_EQ(show(forced.details->heardLine), "はい");
}

TEST(HeardVerdict, RepetitionCountsNumbersOfEveryRound)
{
    // さん said twice through a number reading: the answer's word is digit-matched.
    const PreparedHeard heard = graph({{0, 1, "3", "さん", false, true}, {1, 2, "3", "さん", false, true}}, 2, 2);
    const Judged judged = judge("{3|さん}", heard);
    ASSERT_TRUE(judged.details);
    EXPECT_EQ(judged.details->result, HeardResult::understood());
    EXPECT_EQ(judged.details->digitMatched, (QList<qint64>{0}));
    // Every step of a repetition is exact, so the ruby of its one reading shows.
    EXPECT_EQ(show(judged.details->heardLine), "3(さん) | 3(さん)");
}

TEST(HeardVerdict, DetailsDefaultTheirSimilarityByVerdict)
{
    EXPECT_EQ(HeardDetails(HeardResult::understood()).similarity, 1.0);
    EXPECT_EQ(HeardDetails(HeardResult::close({1})).similarity, 0.0);
    EXPECT_EQ(HeardDetails(HeardResult::notUnderstood()).similarity, 0.0);
    EXPECT_EQ(HeardDetails(HeardResult::close({1}), {}, 0.9).similarity, 0.9);
    EXPECT_NE(HeardResult::close({1}), HeardResult::close({2}));
}

TEST(HeardVerdict, OneAnswerAgainstTokensThroughTheLattice)
{
    // The recognizer wrote あす; the several-readings table also offers あした,
    // which matches, and the exact match earns the ruby.
    const HeardDetails details =
        HeardComparison::compare(q("{明日|あした} です"), q("明日です"),
                                 {{q("明日"), q("あす"), false}, {q("です"), q("です"), false}}, Lexicon::empty());
    EXPECT_EQ(details.result, HeardResult::understood());
    EXPECT_EQ(show(details.heardLine), "明日(あした) | です");

    const HeardDetails nothing = HeardComparison::compare(q("{明日|あした}"), QString(), {}, Lexicon::empty());
    EXPECT_EQ(nothing.result, HeardResult::notUnderstood());
    EXPECT_EQ(nothing.similarity, 0.0);
}

}
