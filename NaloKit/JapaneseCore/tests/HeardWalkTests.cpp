/*
 * Checks how HeardComparison scores a heard take against a marked-up answer. prepareExpected turns
 * the answer into keys, with a word index for each key. align finds a path through the heard
 * graph, and walk or compare read that path back as a distance, the blamed answer words, the heard
 * text per word, the extra heard words and a display line. Every case calls align before walk,
 * each with its own unlimited WorkBudget. The later tests probe the pieces used on the way:
 * flatten, the distances table, backtrace in its three modes, splitSteps and digitMatchedWords.
 */
#include "HeardComparison.h"
#include "HeardGraphs.h"

#include <gtest/gtest.h>

using namespace heard_graphs;

namespace {

// One row of the walk table: the answer markup, the heard graph to compare against it, and each
// field walk is expected to report; mismatches and the heardWords keys are answer word indexes,
// and line is the show() rendering of heardLine.
struct WalkCase {
    const char* name;
    const char* answer;
    PreparedHeard heard;
    qint64 distance;
    QList<qint64> mismatches;
    QMap<qint64, QString> heardWords;
    QStringList extraWords;
    std::string line;
};

// Four answer words, indexes 0 to 3: 私, は, 学生 and です, with readings in braces for the kanji words.
const char* const student = "{私|わたし} は {学生|がくせい} です";

// わたし は …: the particle read as わ, then the given readings of 学生 and of the end.
PreparedHeard studentHeard(std::initializer_list<const char*> middle, const char* end)
{
    // Tokens 0 and 1 are fixed and the graph has 4 tokens, so the 学生 edges span 2-3 and the ending
    // spans 3-4 to reach the last node.
    Lattice lattice = latticeOf({{0, 1, "わたし", "わたし"}, {1, 2, "は", "は", true}}, 4);
    // Each reading becomes its own parallel edge over token 2, which is how the first case gives
    // 学生 a second reading.
    for (const char* reading : middle)
        lattice.edges.append(edgeOf(Piece{2, 3, "学生", reading}));
    lattice.edges.append(edgeOf(Piece{3, 4, end, end}));
    return HeardComparison::prepareHeard(lattice, 0, true);
}

TEST(HeardWalk, FindsTheWordsThatCameOutDifferently)
{
    // Distances count key edits; with nothing heard, every answer key is a deletion: わたし 3 keys, は
    // 1, がくせい 4 (ga ku se e) and です 2, so 10, with all four words blamed.
    const WalkCase cases[] = {
        {"a different ending: だ for です",
         student,
         // 学生 has a second reading, so its ruby shows only because it matched exactly.
         studentHeard({"がくせい", "がくしょう"}, "だ"),
         2,
         {3},
         {{3, q("だ")}},
         {},
         "わたし | ^は | 学生(がくせい) | だ"},
        {"an extra mora inside a word",
         student,
         graph({{0, 1, "わたし", "わたし"},
                {1, 2, "は", "は", true},
                {2, 3, "がくうせい", "がくうせい"},
                {3, 4, "です", "です"}},
               4),
         1,
         {2},
         {{2, q("がくうせい")}},
         {},
         "わたし | ^は | がくうせい | です"},
        {"an extra word after the answer",
         "{水|みず} を ください",
         graph({{0, 1, "水", "みず"}, {1, 2, "を", "を", true}, {2, 3, "ください", "ください"}, {3, 4, "ね", "ね"}}, 4),
         1,
         {},
         {},
         {q("ね")},
         "水(みず) | ^を | ください | ね"},
        {"a word heard exactly is not blamed", "あい い", chain({q("あい")}), 1, {1}, {}, {}, "あい"},
        {"one of two equal words", "か か", chain({q("か")}), 1, {0}, {}, {}, "か"},
        {"nothing heard", student, graph({}, 0), 10, {0, 1, 2, 3}, {}, {}, ""},
        // An extra key blames the word most of its step's aligned keys belong to.
        {"an extra mora at the end of a step",
         "{水|みず} を ください",
         graph({{0, 1, "みずね", "みずね"}, {1, 2, "を", "を", true}, {2, 3, "ください", "ください"}}, 3),
         1,
         {0},
         {{0, q("みずね")}},
         {},
         "みずね | ^を | ください"},
        {"an extra mora between two words of its step blames the first",
         "か か",
         chain({q("かねか")}),
         1,
         {0},
         {{0, q("かねか")}},
         {},
         "かねか"},
        // A whole extra step between keys of one word blames that word.
        {"an extra step inside a word",
         student,
         graph({{0, 1, "わたし", "わたし"},
                {1, 2, "は", "は", true},
                {2, 3, "がく", "がく"},
                {3, 4, "ね", "ね"},
                {4, 5, "せい", "せい"},
                {5, 6, "です", "です"}},
               6),
         1,
         {2},
         {{2, q("がくせい")}},
         {q("ね")},
         "わたし | ^は | がく | ね | せい | です"},
        // Walks that blame as many words: the one whose steps stay within fewer words…
        {"fewer split steps win", "か かさか か", chain({q("かか"), q("さか")}), 1, {2}, {}, {}, "かか | さか"},
        // …then the one whose っ does not straddle two words.
        {"a っ straddling two words loses",
         "か か か",
         chain({q("かさ"), q("っか")}),
         2,
         {1, 2},
         {{1, q("かさ")}, {2, q("っか")}},
         {},
         "かさっか"},
        {"a step read differently and not confirmed shows no ruby",
         student,
         studentHeard({"がっせい", "がくしょう"}, "です"),
         1,
         {2},
         {{2, q("学生")}},
         {},
         "わたし | ^は | [学生] | です"},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // walk needs both the keys and the per-key word index to turn aligned keys back into
        // blamed words.
        const PreparedExpected expected = HeardComparison::prepareExpected(q(c.answer));
        WorkBudget budget = WorkBudget::unlimited();
        // align only finds the path; walk reads its result off that same path, so both must be
        // given the same heard graph.
        const auto alignment = HeardComparison::align(expected.keys, c.heard, false, budget);
        const auto found = HeardComparison::walk(expected.keys, expected.word, c.heard, alignment.path);
        EXPECT_EQ(found.distance, c.distance);
        EXPECT_EQ(found.mismatches, c.mismatches);
        EXPECT_EQ(found.heardWords, c.heardWords);
        EXPECT_EQ(found.extraWords, c.extraWords);
        EXPECT_EQ(show(found.heardLine), c.line);
        // None of these cases is expected to report digit-matched words; that list is checked in
        // the next test.
        EXPECT_TRUE(found.digitMatched.isEmpty());
    }
}

// Runs the full compare with the 3時 edge flagged as a number and not: the result is understood
// both ways, but word 0 counts as digit matched only when the edge carrying its keys is flagged.
TEST(HeardWalk, NumbersMatchedThroughANumberReadingAreDigitMatched)
{
    const char* answer = "{3|さん}じ です";
    for (const bool number : {true, false}) {
        SCOPED_TRACE(number);
        const PreparedHeard heard = graph({{0, 1, "3時", "さんじ", false, number}, {1, 2, "です", "です"}}, 2);
        const PreparedExpected expected = HeardComparison::prepareExpected(q(answer));
        WorkBudget budget = WorkBudget::unlimited();
        const auto details = HeardComparison::compare(expected.keys, expected.word, heard, budget, 0.0, true);
        ASSERT_TRUE(details);
        EXPECT_EQ(details->result, HeardResult::understood());
        // Word 0 is {3|さん}じ, whose keys all come from the 3時 edge.
        EXPECT_EQ(details->digitMatched, number ? QList<qint64>{0} : QList<qint64>{});
    }
    // A marked word is not reported, even when all its keys were matched by a number.
    const PreparedHeard wrong = graph({{0, 1, "3時", "さんじい", false, true}, {1, 2, "です", "です"}}, 2);
    const PreparedExpected expected = HeardComparison::prepareExpected(q("{3|さん}じ です"));
    WorkBudget budget = WorkBudget::unlimited();
    const auto details = HeardComparison::compare(expected.keys, expected.word, wrong, budget, 0.0, true);
    ASSERT_TRUE(details);
    // さんじい has one key beyond さんじ, so word 0 is blamed and the result is close with that word.
    EXPECT_EQ(details->result, HeardResult::close({0}));
    EXPECT_TRUE(details->digitMatched.isEmpty());
}

// Aligns です against heard だ, builds the edit-distance table over the flattened path, and asks each
// backtrace mode for a walk; the modes agree on cost and blamed word and differ only in where the
// last heard key lines up.
TEST(HeardWalk, BacktraceModesPreferDifferentMoves)
{
    // です heard as だ: modes 0 and 1 align だ with su, mode 2 with de.
    const PreparedExpected expected = HeardComparison::prepareExpected(q(student));
    const PreparedHeard heard = studentHeard({"がくせい"}, "だ");
    WorkBudget budget = WorkBudget::unlimited();
    const auto path = HeardComparison::align(expected.keys, heard, false, budget).path;
    const auto flat = HeardComparison::flatten(heard, path);
    const auto table = HeardComparison::distances(expected.keys, flat);
    // The bottom-right cell holds the total cost: da against de su is one substitution plus one
    // deletion, giving 2.
    EXPECT_EQ(table.at(expected.keys.size(), qint64(flat.keys.size())), 2);
    const qint64 last = qint64(flat.keys.size()) - 1;
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        const auto walk = HeardComparison::backtrace(mode, expected.keys, expected.word, flat, table);
        EXPECT_EQ(walk.marked, QSet<qint64>{3});
        // Among the ten answer keys (wa ta shi wa ga ku se e de su), index 8 is de and 9 is su.
        EXPECT_EQ(walk.alignedTo[last], std::optional<qint64>(mode == 2 ? 8 : 9));
        // In every mode no flattened step crosses a word boundary, so splitSteps is 0.
        EXPECT_EQ(HeardComparison::splitSteps(walk, expected.word, flat), 0);
    }
}

// A word counts only when each of its keys is flagged and it is not in the marked set: in the
// first call word 1 fails on its fourth key, in the second word 0 is marked, and in the third
// words 0 and 2 each have an unflagged key.
TEST(HeardWalk, DigitMatchedWordsNeedEveryKeyFlagged)
{
    const QList<qint64> word{0, 0, 1, 1, 2};
    EXPECT_EQ(HeardComparison::digitMatchedWords(word, {true, true, true, false, true}, {}), (QList<qint64>{0, 2}));
    EXPECT_EQ(HeardComparison::digitMatchedWords(word, {true, true, true, true, true}, {0}), (QList<qint64>{1, 2}));
    EXPECT_EQ(HeardComparison::digitMatchedWords(word, {false, true, true, true, false}, {}), (QList<qint64>{1}));
}

}
