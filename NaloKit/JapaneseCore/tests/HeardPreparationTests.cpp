/*
 * Checks how answers and heard lattices are prepared for comparison: packing key strings into
 * 64-bit keys, turning an answer into keys with the index of the word each key came from, turning
 * one lattice edge into a step with its lead and its fold and long-vowel contexts, reading a step
 * in a given context, and building the whole prepared graph. The graph test covers node count,
 * shortest and longest key counts, outgoing edge lists, default path, candidate counts and the
 * too-long judgement, and a last case prepares a graph from recognizer tokens through the lattice.
 */
#include "HeardComparison.h"
#include "HeardGraphs.h"

#include <gtest/gtest.h>

using namespace heard_graphs;
using HeardComparison::Context;
using HeardComparison::packKey;

namespace {

// Keys of up to eight UTF-8 bytes pack byte by byte with the first byte lowest, so "ka" puts 'k'
// in the low byte; the empty key packs to 0 and longer keys are hashed.
TEST(HeardKeys, ShortKeysPackLittleEndianAndLongOnesHash)
{
    const struct {
        const char* key;
        quint64 packed;
    } cases[] = {
        {"", 0},
        {"o", 0x6F},
        {"e", 0x65},
        {"ka", 0x616B},
        {"to", 0x6F74},
        {"Q", 0x51},
        {"kyo", 0x6F796B},
        {"abcdefgh", 0x6867666564636261ULL},
        {"abcdefghi", 0xFE321124E0E3A8CCULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(packKey(q(c.key)), c.packed);
    }
    // A scalar without reading ("#" and three UTF-8 bytes) still packs; nine bytes hash.
    EXPECT_EQ(packKey(q("#日")) >> 56, 0u);
    EXPECT_EQ(packKey(q("#日日日")) >> 56, 0xFEu);
}

TEST(HeardKeys, AnswersBecomeKeysWithTheirWordIndices)
{
    const auto thanks = HeardComparison::prepareExpected(q("ありがとう"));
    // The final う of ありがとう comes out as the o key, and every key belongs to word 0.
    EXPECT_EQ(thanks.keys, (QList<quint64>{0x61, 0x6972, 0x6167, 0x6F74, 0x6F}));
    EXPECT_EQ(thanks.word, (QList<qint64>{0, 0, 0, 0, 0}));

    const auto student = HeardComparison::prepareExpected(q("{私|わたし} は {学生|がくせい} です"));
    // は is keyed as the particle wa, and the い of せい comes out as e; word indices count the
    // space-separated words of the markup.
    EXPECT_EQ(student.keys, keys({"wa", "ta", "shi", "wa", "ga", "ku", "se", "e", "de", "su"}));
    EXPECT_EQ(student.word, (QList<qint64>{0, 0, 0, 1, 2, 2, 2, 2, 3, 3}));

    // Refused markup is read as one kana word; its Latin letters get keys that are
    // unique to their position and match nothing heard.
    const auto refused = HeardComparison::prepareExpected(q("OKです"));
    EXPECT_EQ(refused.keys,
              (QList<quint64>{0xFF00000000000000ULL, 0xFF00000000000001ULL, packKey(q("de")), packKey(q("su"))}));
    EXPECT_EQ(refused.word, (QList<qint64>{0, 0, 0, 0}));

    // An empty answer gives no keys.
    EXPECT_TRUE(HeardComparison::prepareExpected(QString()).keys.isEmpty());
}

// One edge with the step fields expected from it; foldAfter and longAfter are written as key
// strings and packed before comparison.
struct StepCase {
    const char* name;
    Piece piece;
    Step::Lead lead;
    bool silent;
    const char* foldAfter;  // key string, "" for 0
    const char* longAfter;
};

// foldAfter is the vowel a following う or い may fold into (o after と, e after ね, nothing after ん
// or after a reading already ending in a folded う); longAfter is what a following ー repeats. Lead
// records whether the reading opens with う, い or ー, even after leading punctuation.
TEST(HeardSteps, LeadAndFollowingContextComeFromTheReading)
{
    const StepCase cases[] = {
        {"と ends on o", {0, 1, "と", "と"}, Step::Lead::plain, false, "o", "o"},
        {"ね ends on e", {0, 1, "ね", "ね"}, Step::Lead::plain, false, "e", "e"},
        {"ほん repeats N", {0, 1, "本", "ほん"}, Step::Lead::plain, false, "", "N"},
        {"きょう ends on a folded う", {0, 1, "今日", "きょう"}, Step::Lead::plain, false, "", "o"},
        {"う may fold", {0, 1, "う", "う"}, Step::Lead::u, false, "", "u"},
        {"い may fold", {0, 1, "いい", "いい"}, Step::Lead::i, false, "", "i"},
        {"punctuation before う", {0, 1, "、う", "、う"}, Step::Lead::u, false, "", "u"},
        {"ー alone has no keys and is not silent", {0, 1, "ー", "ー"}, Step::Lead::longVowel, false, "", ""},
        {"punctuation is silent", {0, 1, "。", ""}, Step::Lead::plain, true, "", ""},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is stored as the step's candidate count, which every case checks to
        // be 1.
        const Step step = HeardComparison::makeStep(edgeOf(c.piece), 1);
        EXPECT_EQ(step.lead, c.lead);
        EXPECT_EQ(step.silent, c.silent);
        EXPECT_EQ(step.foldAfter, packKey(q(c.foldAfter)));
        EXPECT_EQ(step.longAfter, packKey(q(c.longAfter)));
        EXPECT_EQ(step.candidates, 1);
    }

    // Text without reading: its "#" key is repeated whole by a following ー, and
    // nothing folds after it.
    const Step star = HeardComparison::makeStep(edgeOf(Piece{0, 1, "★", "", false, false, true}), 0);
    EXPECT_EQ(star.keys, keys({"#★"}));
    EXPECT_EQ(star.foldAfter, 0u);
    EXPECT_EQ(star.longAfter, packKey(q("#★")));
    EXPECT_EQ(star.source, Lattice::Source::bare);
}

// A context is {fold, long}: a step opening with う or い may read its first key as the context's
// fold vowel, which is given in `alternate` and used up in `next`; ー reads as the long key, or as
// nothing at the start, and silence passes the context on unchanged.
TEST(HeardSteps, StepKeysReadTheStepAfterItsContext)
{
    const quint64 o = HeardComparison::oKey();
    const quint64 e = HeardComparison::eKey();
    const quint64 N = packKey(u"N");
    const quint64 a = packKey(u"a");
    const struct {
        const char* name;
        Piece piece;
        Context before;
        QList<quint64> keys;
        quint64 alternate;
        Context next;
    } cases[] = {
        {"う after o may be o, and ends the fold", {0, 1, "う", "う"}, {o, o}, keys({"u"}), o, {0, o}},
        {"う after nothing is u", {0, 1, "う", "う"}, {0, 0}, keys({"u"}), 0, {0, packKey(u"u")}},
        {"うえ after o keeps its own context", {0, 1, "うえ", "うえ"}, {o, o}, keys({"u", "e"}), o, {e, e}},
        {"い after e may be e", {0, 1, "い", "い"}, {e, e}, keys({"i"}), e, {0, e}},
        {"ー after o is o", {0, 1, "ー", "ー"}, {o, o}, keys({"o"}), 0, {o, o}},
        {"ー after ん is N", {0, 1, "ー", "ー"}, {0, N}, keys({"N"}), 0, {0, N}},
        {"ー at the start is nothing", {0, 1, "ー", "ー"}, {e, 0}, {}, 0, {e, 0}},
        {"ーと after a", {0, 1, "ーと", "ーと"}, {0, a}, keys({"a", "to"}), 0, {o, o}},
        {"silence passes the context on", {0, 1, "。", ""}, {o, N}, {}, 0, {o, N}},
        {"a plain step ignores the context", {0, 1, "か", "か"}, {o, o}, keys({"ka"}), 0, {0, a}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reading = HeardComparison::stepKeys(HeardComparison::makeStep(edgeOf(c.piece), 1), c.before);
        EXPECT_EQ(reading.keys, c.keys);
        EXPECT_EQ(reading.alternate, c.alternate);
        EXPECT_EQ(reading.next, c.next);
    }
}

TEST(HeardGraph, CountsKeysOfCompletePathsAndJudgesLength)
{
    // Two readings of token 0 (1 or 3 keys), a ー that counts one more at most.
    const PreparedHeard heard = graph({{0, 1, "明日", "あす"},
                                       {0, 1, "明日", "あした"},
                                       {1, 2, "ー", "ー"},
                                       {0, 2, "明日ー", "みょうにち"},
                                       {2, 3, "★", "", false, false, true}},
                                      3);
    // The default path takes the first edge leaving each node: 0, then 2, then 4.
    EXPECT_EQ(heard.nodes, 3);
    EXPECT_EQ(heard.shortest, 3);  // あす, ー, ★
    EXPECT_EQ(heard.longest, 5);   // あした, ー (+1), ★
    // outgoing is indexed by node and holds one more list than there are nodes, for the end node
    // with nothing leaving it.
    EXPECT_EQ(heard.outgoing, (QList<QList<qint64>>{{0, 1, 3}, {2}, {4}, {}}));
    EXPECT_EQ(heard.defaultPath, (QList<qint64>{0, 2, 4}));
    // Bare edges are not counted as candidates of their span, and nor is a bare step itself.
    EXPECT_EQ(heard.steps[0].candidates, 2);
    EXPECT_EQ(heard.steps[3].candidates, 1);
    EXPECT_EQ(heard.steps[4].candidates, 0);
    EXPECT_FALSE(heard.steps[3].base);

    const auto sixKeys = chain({q("ありがとうね")}, 4);
    EXPECT_TRUE(sixKeys.tooLong);                       // 16 < 18
    EXPECT_FALSE(chain({q("ありがとう")}, 4).tooLong);  // 16 < 15 is false
    EXPECT_FALSE(chain({q("ありがとうね")}).tooLong);   // not judged

    const PreparedHeard empty = graph({}, 0, 4);
    EXPECT_EQ(empty.nodes, 0);
    EXPECT_TRUE(empty.steps.isEmpty());
    EXPECT_EQ(empty.shortest, 0);
    EXPECT_EQ(empty.longest, 0);
    EXPECT_TRUE(empty.defaultPath.isEmpty());
    EXPECT_FALSE(empty.tooLong);
}

TEST(HeardGraph, PreparesTheTokensThroughTheLattice)
{
    WorkBudget budget = WorkBudget::unlimited();
    const QList<HeardToken> tokens{{q("ありがと"), q("ありがと"), false}, {q("う"), q("う"), false}};
    const PreparedHeard heard =
        HeardComparison::prepareHeard(q("ありがとう"), tokens, Lexicon::empty(), budget, 400, 5, false);
    // The two tokens ありがと and う become two nodes whose default path reads five keys, its second
    // step opening with う.
    EXPECT_EQ(heard.nodes, 2);
    EXPECT_EQ(heard.shortest, 5);
    EXPECT_EQ(heard.defaultPath.size(), 2);
    EXPECT_EQ(heard.steps[heard.defaultPath[1]].lead, Step::Lead::u);
}

}
