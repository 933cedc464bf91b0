/*
 * Tests Lattice::build, which turns heard tokens into a graph of edges between token positions.
 * Each edge carries a surface, a reading, its mora keys, the source of the reading, a display form
 * and particle, number and base flags. Each token gets a base edge to the next position, while run
 * edges over several tokens are charged to a WorkBudget and limited by a cap argument. Edges are
 * compared as one text line each, so their order is checked too. Smaller tests cover tokenKana,
 * the Latin word table and hasNumeral.
 */
#include "Lattice.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

namespace {

QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

struct Token {
    const char* surface;
    const char* reading = nullptr;
    bool particle = false;
};

QList<HeardToken> heard(std::initializer_list<Token> list)
{
    QList<HeardToken> out;
    for (const Token& t : list)
        out.append(
            HeardToken{q(t.surface), t.reading ? std::optional<QString>(q(t.reading)) : std::nullopt, t.particle});
    return out;
}

// ? covers a value outside the listed sources.
const char* sourceName(Lattice::Source source)
{
    switch (source) {
    case Lattice::Source::analyzer:
        return "analyzer";
    case Lattice::Source::lexicon:
        return "lexicon";
    case Lattice::Source::multiReading:
        return "multiReading";
    case Lattice::Source::number:
        return "number";
    case Lattice::Source::bare:
        return "bare";
    }
    return "?";
}

// "from-to surface reading [keys] source display flags", "_" for an empty text;
// flags: P particle, N number, B base.
std::string describe(const Lattice::Edge& e)
{
    // _ shows an empty text, so fields keep their places in the line.
    const auto text = [](const QString& s) { return s.isEmpty() ? QStringLiteral("_") : s; };
    QString flags;
    if (e.particle) flags += u'P';
    if (e.number) flags += u'N';
    if (e.base) flags += u'B';
    // trimmed drops the trailing space left when an edge has no flags.
    return QStringLiteral("%1-%2 %3 %4 [%5] %6 %7 %8")
        .arg(e.from)
        .arg(e.to)
        .arg(text(e.surface), text(e.reading), e.keys.join(u' '), QLatin1String(sourceName(e.source)), text(e.display),
             flags)
        .trimmed()
        .toStdString();
}

std::vector<std::string> described(const Lattice& lattice)
{
    std::vector<std::string> out;
    for (const auto& e : lattice.edges)
        out.push_back(describe(e));
    return out;
}

// bare lists the indexes of tokens that were left without a reading.
struct EdgeCase {
    const char* name;
    std::vector<Token> tokens;
    QStringList lexicon;
    std::vector<std::string> edges;
    QSet<qint64> bare;
};

// Overload for the vector held in EdgeCase; the initializer_list one serves literal lists.
QList<HeardToken> heard(const std::vector<Token>& list)
{
    QList<HeardToken> out;
    for (const Token& t : list)
        out.append(
            HeardToken{q(t.surface), t.reading ? std::optional<QString>(q(t.reading)) : std::nullopt, t.particle});
    return out;
}

TEST(LatticeBuild, EdgesOfTheWorkedExamples)
{
    // In the number cases the 0-2 run carries N but not B, and 時 alone is bare, so token 1 is
    // listed in bare.
    const EdgeCase cases[] = {
        {"no tokens", {}, {}, {}, {}},
        {"punctuation is silent, OK is read, a symbol stays bare",
         {{"。"}, {"OK"}, {"★"}},
         {},
         {"0-1 。 _ [] analyzer _ B", "1-2 OK おーけー [o o ke e] analyzer おーけー B", "2-3 ★ _ [#★] bare _ B"},
         {2}},
        {"the taught reading takes over the own edge; the table adds the others",
         {{"明日", "あした"}},
         {q("{明日|あした}")},
         {"0-1 明日 あした [a shi ta] lexicon あした B", "0-1 明日 あす [a su] multiReading あす B",
          "0-1 明日 みょうにち [myo o ni chi] multiReading みょうにち B"},
         {}},
        {"a taught reading with the same keys keeps the own reading and shows the taught one",
         {{"東京", "トーキョー"}},
         {q("{東京|とうきょう}")},
         {"0-1 東京 とーきょー [to o kyo o] lexicon とうきょう B"},
         {}},
        {"taught readings in code point order, then the table's, without repeats",
         {{"日"}},
         {q("{日|にち}"), q("{日|か}")},
         {"0-1 日 か [ka] lexicon か B", "0-1 日 にち [ni chi] lexicon にち B", "0-1 日 ひ [hi] multiReading ひ B",
          "0-1 日 び [bi] multiReading び B"},
         {}},
        {"a flagged は reads as wa first, any kana は or へ both ways, showing what was written",
         {{"は", "は", true}, {"は", "は", false}, {"はいり", "はいり"}, {"ヘヤへ", "へやへ"}, {"葉", "は"}},
         {},
         {"0-1 は は [wa] analyzer は PB", "0-1 は は [ha] analyzer は B", "1-2 は は [ha] analyzer は B",
          "1-2 は わ [wa] analyzer は B", "2-3 はいり はいり [ha i ri] analyzer はいり B",
          "2-3 はいり わいり [wa i ri] analyzer はいり B", "3-4 ヘヤへ へやへ [he ya he] analyzer へやへ B",
          "3-4 ヘヤへ へやえ [he ya e] analyzer へやへ B", "4-5 葉 は [ha] analyzer は B"},
         {}},
        {"a run found by the number rules",
         {{"3"}, {"時"}},
         {},
         {"0-1 3 さん [sa N] number さん NB", "0-2 3時 さんじ [sa N ji] number さんじ N", "1-2 時 _ [#時] bare _ B"},
         {1}},
        {"a run taught and read as a number is added once, marked as a number",
         {{"3"}, {"時"}},
         {q("{3時|さんじ}")},
         {"0-1 3 さん [sa N] number さん NB", "0-2 3時 さんじ [sa N ji] lexicon さんじ N", "1-2 時 _ [#時] bare _ B"},
         {1}},
        {"Latin words: the fixed table, then romaji, else bare; their own reading is ignored",
         {{"Wi‐Fi", "ばか"}, {"pasmo"}, {"sushi"}, {"xq"}},
         {},
         {"0-1 Wi‐Fi わいふぁい [wa i fa i] analyzer わいふぁい B", "1-2 pasmo ぱすも [pa su mo] analyzer ぱすも B",
          "2-3 sushi すし [su shi] analyzer すし B", "3-4 xq _ [#x #q] bare _ B"},
         {3}},
        {"the surface of a run is the surfaces as heard, the lookup uses their folds",
         {{"明"}, {" 日"}},
         {q("{明日|あした}")},
         {"1-2  日 ひ [hi] multiReading ひ B", "1-2  日 にち [ni chi] multiReading にち B",
          "1-2  日 か [ka] multiReading か B", "1-2  日 び [bi] multiReading び B",
          "0-2 明 日 あした [a shi ta] lexicon あした", "0-2 明 日 あす [a su] multiReading あす",
          "0-2 明 日 みょうにち [myo o ni chi] multiReading みょうにち", "0-1 明 _ [#明] bare _ B"},
         {0}},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        WorkBudget budget = WorkBudget::unlimited();
        // The last argument is the run cap; 400 is far above what these cases need.
        const Lattice lattice = Lattice::build(heard(c.tokens), Lexicon(c.lexicon), budget, 400);
        EXPECT_EQ(described(lattice), c.edges);
        EXPECT_EQ(lattice.tokenCount, qint64(c.tokens.size()));
        EXPECT_EQ(lattice.bare, c.bare);
    }
}

bool hasSpan(const Lattice& lattice, qint64 from, qint64 to)
{
    return std::ranges::any_of(lattice.edges, [&](const Lattice::Edge& e) { return e.from == from && e.to == to; });
}

// Runs longer than four tokens are kept only when each token is a number: six digits give runs 0-2
// through 0-6, but 1234日 has no 0-5 run while the four-token 1-5 run is allowed.
TEST(LatticeBuild, RunsLongerThanFourTokensOnlyOfNumbers)
{
    WorkBudget budget = WorkBudget::unlimited();
    const Lattice digits =
        Lattice::build(heard({{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}}), Lexicon::empty(), budget, 400);
    for (qint64 to = 2; to <= 6; ++to)
        EXPECT_TRUE(hasSpan(digits, 0, to)) << to;

    const Lattice counted = Lattice::build(heard({{"1"}, {"2"}, {"3"}, {"4"}, {"日"}}), Lexicon::empty(), budget, 400);
    EXPECT_FALSE(hasSpan(counted, 0, 5));
    EXPECT_TRUE(hasSpan(counted, 1, 5));

    // Ten number tokens: no run reaches past nine.
    const Lattice ten = Lattice::build(heard({{"1"}, {"1"}, {"1"}, {"1"}, {"1"}, {"1"}, {"1"}, {"1"}, {"1"}, {"1"}}),
                                       Lexicon::empty(), budget, 400);
    // With ten number tokens no edge spans more than nine.
    for (const auto& e : ten.edges)
        EXPECT_LE(e.to - e.from, 9);
}

// Each run edge costs its key count, at least 1, while base edges cost nothing.
TEST(LatticeBuild, RunEdgesStopAtTheCapAndTheBudget)
{
    const QList<HeardToken> tokens = heard({{"1"}, {"2"}, {"3"}, {"時"}});
    const auto runs = [](const Lattice& l) {
        return std::ranges::count_if(l.edges, [](const Lattice::Edge& e) { return !e.base; });
    };
    const auto baseEdges = [](const Lattice& l) {
        QList<Lattice::Edge> out;
        for (const auto& e : l.edges)
            if (e.base) out.append(e);
        return out;
    };

    WorkBudget unlimited = WorkBudget::unlimited();
    const Lattice full = Lattice::build(tokens, Lexicon::empty(), unlimited, 400);
    ASSERT_GT(runs(full), 2);
    qint64 charged = 0;
    for (const auto& e : full.edges)
        if (!e.base) charged += std::max<qint64>(e.keys.size(), 1);
    EXPECT_EQ(unlimited.used, charged);

    // A spent budget adds no runs, charges nothing and leaves the base edges unchanged.
    WorkBudget spent(50);
    spent.used = 50;
    const Lattice none = Lattice::build(tokens, Lexicon::empty(), spent, 400);
    EXPECT_EQ(runs(none), 0);
    EXPECT_EQ(spent.used, 50);
    EXPECT_EQ(baseEdges(none), baseEdges(full));

    WorkBudget fresh = WorkBudget::unlimited();
    // A cap of 0 or below allows no runs; a cap of 2 allows exactly two.
    EXPECT_EQ(runs(Lattice::build(tokens, Lexicon::empty(), fresh, 0)), 0);
    EXPECT_EQ(runs(Lattice::build(tokens, Lexicon::empty(), fresh, -3)), 0);
    EXPECT_EQ(runs(Lattice::build(tokens, Lexicon::empty(), fresh, 2)), 2);

    // An edge that does not fit in what is left is skipped; a smaller one may still be added.
    WorkBudget nearlySpent(10);
    nearlySpent.used = 8;
    const Lattice partial = Lattice::build(tokens, Lexicon::empty(), nearlySpent, 400);
    for (const auto& e : partial.edges)
        if (!e.base) {
            EXPECT_LE(e.keys.size(), 2);
        }
    EXPECT_LE(nearlySpent.used, 10);
}

// Even with a zero budget and odd tokens such as punctuation, half-width katakana and blanks, each
// token i has a base edge from i to i+1, so a path across all tokens exists.
TEST(LatticeBuild, EveryTokenHasABaseEdgeToTheNext)
{
    const QList<HeardToken> tokens = heard({{"、"}, {"何"}, {"¥"}, {"ｶﾞｯｺｳ"}, {"X-"}, {"  "}, {"明日", "アシタ"}});
    WorkBudget budget(0);
    const Lattice lattice = Lattice::build(tokens, Lexicon::empty(), budget, 400);
    for (qint64 i = 0; i < tokens.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(std::ranges::any_of(
            lattice.edges, [&](const Lattice::Edge& e) { return e.from == i && e.to == i + 1 && e.base; }));
    }
}

// A reading is used when it folds to kana with its punctuation dropped, and an empty surface gives
// nothing. With no reading, kana surfaces fold and Latin goes through the word table or romaji, so
// Tokyo gives ときょ with no long vowels. A non-kana reading gives nothing for kanji, and the table
// overrides OK's own reading.
TEST(LatticeTokenKana, ReadsOneToken)
{
    const struct {
        const char* reading;
        const char* surface;
        const char* kana;  // nullptr: none
    } cases[] = {
        {nullptr, "", nullptr},
        {"えき", "", nullptr},
        {"ガッコウ", "学校", "がっこう"},
        {"え、き", "駅", "えき"},
        {nullptr, "ラーメン", "らーめん"},
        {nullptr, "学校", nullptr},
        {"ABC", "学校", nullptr},
        {"", "学校", nullptr},
        {"ばか", "OK", "おーけー"},
        {nullptr, "Tokyo", "ときょ"},
        {nullptr, "qqq", nullptr},
        {nullptr, "A4", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.surface) + " / " + (c.reading ? c.reading : "-"));
        const auto kana =
            Lattice::tokenKana(c.reading ? std::optional<QString>(q(c.reading)) : std::nullopt, q(c.surface));
        EXPECT_EQ(kana, c.kana ? std::optional<QString>(q(c.kana)) : std::nullopt);
    }
}

// Case and hyphen variants share one entry, while a space or an extra letter gives nothing; the
// table holds 12 words.
TEST(LatticeLatinWords, CaseAndHyphenFormsShareTheFixedReadings)
{
    const struct {
        const char* word;
        const char* kana;
    } cases[] = {
        {"OK", "おーけー"},      {"ok", "おーけー"},      {"oK", "おーけー"},  {"wifi", "わいふぁい"},
        {"Wi‑Fi", "わいふぁい"}, {"WI-FI", "わいふぁい"}, {"pasmo", "ぱすも"}, {"PayPay", "ぺいぺい"},
        {"Wi Fi", nullptr},      {"Suicaa", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(Lattice::latinWordReading(q(c.word)), c.kana ? std::optional<QString>(q(c.kana)) : std::nullopt);
    }
    EXPECT_EQ(Lattice::latinWords().size(), 12);
}

// Kanji numerals, 〇 among them, count; 時間 and empty text do not.
TEST(LatticeHasNumeral, DigitsAndKanjiNumerals)
{
    EXPECT_TRUE(Lattice::hasNumeral(q("3時")));
    EXPECT_TRUE(Lattice::hasNumeral(q("二十日")));
    EXPECT_TRUE(Lattice::hasNumeral(q("〇")));
    EXPECT_FALSE(Lattice::hasNumeral(q("３")));  // folded before it is asked
    EXPECT_FALSE(Lattice::hasNumeral(q("時間")));
    EXPECT_FALSE(Lattice::hasNumeral(q("")));
}

}
