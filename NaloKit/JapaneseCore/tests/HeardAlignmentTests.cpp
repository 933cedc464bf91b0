/*
 * Checks how an answer's keys are aligned with a heard step graph: a single row step with its work
 * count, whole alignments with their cost and chosen path, the fallback to single-token readings
 * when over budget, and the work each step charges to the budget. The helper `aligned` turns the
 * answer into keys and aligns them under an unlimited budget, so only its over-budget flag limits
 * the search. Graphs come from the hand-built helpers in heard_graphs, so each case holds exactly
 * the readings it names.
 */
#include "HeardComparison.h"
#include "HeardGraphs.h"

#include <gtest/gtest.h>

using namespace heard_graphs;
using HeardComparison::Context;
using HeardComparison::PathEntry;

namespace {

// Cost of one edit; row entries are whole multiples of it plus a small per-step adjustment.
constexpr qint64 edit = HeardComparison::unit;

HeardComparison::Alignment aligned(const char* answer, const PreparedHeard& heard, bool overBudget = false)
{
    WorkBudget budget = WorkBudget::unlimited();
    return HeardComparison::align(HeardComparison::prepareExpected(q(answer)).keys, heard, overBudget, budget);
}

TEST(HeardAlignment, WorkedExampleFoldsTheSplitLongVowel)
{
    const QList<quint64> expected = HeardComparison::prepareExpected(q("ありがとう")).keys;

    // The row after ありがと: the edits of each prefix, plus the step's own adjustment.
    qint64 work = 0;
    // Row before any heard key: entry j is j edits, the cost of the first j of the five expected
    // keys against nothing, which gives six entries.
    const QList<qint64> start{0, edit, 2 * edit, 3 * edit, 4 * edit, 5 * edit};
    const auto row = HeardComparison::alignStep(start, keys({"a", "ri", "ga", "to"}), 0, expected, edit, work,
                                                HeardComparison::perKey);
    // Each step adds 1 and subtracts perKey for each key it reads, here four, on every entry
    // alike; so among equal edits, fewer steps and more keys give the lower cost, which the
    // tie-breaking cases below rely on.
    const qint64 adjustment = 1 - 4 * HeardComparison::perKey;
    EXPECT_EQ(row.row, (QList<qint64>{4 * edit + adjustment, 3 * edit + adjustment, 2 * edit + adjustment,
                                      edit + adjustment, adjustment, edit + adjustment}));
    EXPECT_EQ(row.cells, (QList<qint32>{0, 0, 0, 0, 0, 0}));
    // One unit of work per key read per row entry: 4 keys × 6 entries.
    EXPECT_EQ(work, 4 * 6);

    const quint64 o = HeardComparison::oKey();
    // The う step is entered in context {o, o} left by ありがと, so it folds into the long o and the
    // whole reading costs nothing.
    const auto result = aligned("ありがとう", graph({{0, 1, "ありがと", "ありがと"}, {1, 2, "う", "う"}}, 2));
    EXPECT_EQ(result.cost, 0);
    EXPECT_EQ(result.path, (HeardComparison::Path{PathEntry{0, Context{0, 0}}, PathEntry{1, Context{o, o}}}));
}

// Ties are broken in the order the cases list them: fewest edits, then more keys, then fewer
// steps, then the edge delivered first.
TEST(HeardAlignment, CostIsTheEditCountOfTheBestReading)
{
    const struct {
        const char* name;
        const char* answer;
        PreparedHeard heard;
        qint64 cost;
        QList<qint64> steps;
    } cases[] = {
        {"a missing mora", "ありがとう", graph({{0, 1, "ありがと", "ありがと"}}, 1), 1, {0}},
        {"nothing heard", "ありがとう", graph({}, 0), 5, {}},
        {"more keys win among equal edits", "かき", graph({{0, 1, "x", "か"}, {0, 1, "x", "かく"}}, 1), 1, {1}},
        {"then fewer steps", "かき", graph({{0, 1, "x", "か"}, {1, 2, "y", "け"}, {0, 2, "xy", "かけ"}}, 2), 1, {2}},
        {"then the first delivered", "か", graph({{0, 1, "x", "き"}, {0, 1, "x", "く"}}, 1), 1, {0}},
        {"ー repeats the vowel before it", "とお", graph({{0, 1, "と", "と"}, {1, 2, "ー", "ー"}}, 2), 0, {0, 1}},
        {"ー at the start stands for nothing", "と", graph({{0, 1, "ー", "ー"}, {1, 2, "と", "と"}}, 2), 0, {0, 1}},
        {"silence costs nothing",
         "かき",
         graph({{0, 1, "か", "か"}, {1, 2, "。", ""}, {2, 3, "き", "き"}}, 3),
         0,
         {0, 1, 2}},
        {"text without reading matches nothing, not even itself",
         "日",
         graph({{0, 1, "日", "", false, false, true}}, 1),
         1,
         {0}},
        {"a second う does not fold again",
         "とお",
         graph({{0, 1, "と", "と"}, {1, 2, "う", "う"}, {2, 3, "う", "う"}}, 3),
         1,
         {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = aligned(c.answer, c.heard);
        EXPECT_EQ(result.cost, c.cost);
        EXPECT_EQ(steps(result.path), c.steps);
    }
}

// Over budget, only edges spanning one token are used, so the run 0–3 read あした cannot be taken; か,
// き, く against あ, し, た then cost three edits.
TEST(HeardAlignment, OverBudgetUsesOnlySingleTokenReadings)
{
    // The run reads exactly as the answer; the single tokens do not.
    const PreparedHeard heard =
        graph({{0, 1, "明", "か"}, {1, 2, "日", "き"}, {2, 3, "だ", "く"}, {0, 3, "明日だ", "あした"}}, 3);
    const auto within = aligned("あした", heard);
    EXPECT_EQ(within.cost, 0);
    EXPECT_EQ(steps(within.path), (QList<qint64>{3}));
    const auto over = aligned("あした", heard, true);
    EXPECT_EQ(over.cost, 3);
    EXPECT_EQ(steps(over.path), (QList<qint64>{0, 1, 2}));
}

TEST(HeardAlignment, ChargesEveryStepAlignedOncePerContext)
{
    const QList<quint64> expected = keys({"ka", "ki"});  // 3 entries per row
    // A plain step is aligned once per node; a silent step once per context of its
    // node (here node 1 holds two contexts: after か and after こ).
    const PreparedHeard heard = graph({{0, 1, "x", "か"}, {0, 1, "x", "こ"}, {1, 2, "。", ""}}, 2);
    WorkBudget budget = WorkBudget::unlimited();
    HeardComparison::align(expected, heard, false, budget);
    // Two plain steps leave node 0 at 3 entries each; the silent step at node 1 is aligned once
    // for each of its two contexts, giving 2 × 3.
    EXPECT_EQ(budget.used, 3 + 3 + 2 * 3);
    EXPECT_EQ(budget.alignments, 0);  // the caller counts alignments
}

}
