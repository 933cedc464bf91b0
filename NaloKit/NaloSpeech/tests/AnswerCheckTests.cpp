/*
 * Tests AnswerCheck, which grades a heard take against groups of accepted answers. The tests cover
 * which group and answer it keeps, how Rank orders results, and when the courtesy flag forgives a
 * leading すみません. They also check a zero budget, that checks on several threads match a
 * single-threaded run and add each answer to the shared prepared table once, and that the
 * tokenizer's cuts of plain text leave the verdict unchanged. Helpers build tokens, takes and
 * answer groups from UTF-8 literals.
 */
#include "AnswerCheck.h"
#include "HeardComparison.h"
#include "PreparedAnswers.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A null reading gives a token without one; particle marks a word flagged as a particle.
HeardToken token(const char* surface, const char* reading = nullptr, bool particle = false)
{
    return HeardToken{q(surface), reading ? std::optional(q(reading)) : std::nullopt, particle};
}

// The take's text joins the token surfaces, so text and tokens describe the same speech.
HeardTake take(std::initializer_list<HeardToken> tokens)
{
    HeardTake t;
    for (const HeardToken& token : tokens) {
        t.text += token.surface;
        t.tokens.append(token);
    }
    return t;
}

QList<QStringList> groups(std::initializer_list<std::initializer_list<const char*>> lists)
{
    QList<QStringList> out;
    for (const auto& list : lists) {
        QStringList group;
        for (const char* answer : list)
            group.append(q(answer));
        out.append(group);
    }
    return out;
}

// Every check made through this uses an empty lexicon and the standard work limit, with courtesy
// off unless asked for.
AnswerCheck::Check run(const HeardTake& heard, const QList<QStringList>& accepted, bool courtesy = false)
{
    return AnswerCheck::check(heard, accepted, courtesy, Lexicon::empty(), WorkBudget(WorkBudget::standardLimit));
}

const HeardTake thanks = take({token("ありがとう")});

TEST(AnswerCheck, WithoutAnswersNothingIsComparedButTheTakeIsRead)
{
    WorkBudget unlimited = WorkBudget::unlimited();
    // The reading work this take costs on its own; a check with no answers must spend exactly
    // this, with no alignment.
    const qint64 steps =
        HeardComparison::prepareHeard(thanks.text, thanks.tokens, Lexicon::empty(), unlimited, 400, 0, false)
            .stepCount();
    // An empty list and a list of two empty groups both leave nothing to compare.
    for (const auto& accepted : {QList<QStringList>{}, QList<QStringList>{{}, {}}}) {
        const AnswerCheck::Check check = run(thanks, accepted);
        EXPECT_EQ(check.group, 0);
        EXPECT_TRUE(check.answer.isEmpty());
        EXPECT_EQ(check.details, HeardDetails(HeardResult::notUnderstood()));
        EXPECT_EQ(check.examined, 0);
        EXPECT_EQ(check.alignments, 0);
        EXPECT_EQ(check.readings, steps);
    }
}

TEST(AnswerCheck, KeepsTheBestAnswerAndStopsAtTheFirstUnderstood)
{
    // Each case gives the take, the groups and the expected group, answer, verdict and number of
    // answers examined. The first shows the search stopping at the first understood answer. The
    // second shows a later equal answer not replacing it. The last two show close surviving worse
    // answers, in a later group or after it in the same group.
    const struct {
        const char* name;
        HeardTake heard;
        QList<QStringList> accepted;
        qint64 group;
        const char* answer;
        HeardResult result;
        qint64 examined;
    } cases[] = {
        {"the first of two exact answers", thanks, groups({{"ありがとう", "ありがとう。"}}), 0, "ありがとう",
         HeardResult::understood(), 1},
        {"the group where the best was found first", thanks, groups({{"はい"}, {"ありがとう"}, {"ありがとう"}}), 1,
         "ありがとう", HeardResult::understood(), 2},
        {"close beats not understood", take({token("ありがと")}), groups({{"ありがとうね"}, {"ありがとう"}}), 1,
         "ありがとう", HeardResult::close({0}), 2},
        {"not understood never replaces close", take({token("ありがと")}), groups({{"ありがとう", "ありがとうね"}}), 0,
         "ありがとう", HeardResult::close({0}), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AnswerCheck::Check check = run(c.heard, c.accepted);
        EXPECT_EQ(check.group, c.group);
        EXPECT_EQ(check.answer, q(c.answer));
        EXPECT_EQ(check.details.result, c.result);
        EXPECT_EQ(check.examined, c.examined);
        // Each check spends some work and makes at least one alignment when answers exist.
        EXPECT_GT(check.work, 0);
        EXPECT_GE(check.alignments, 1);
    }
}

TEST(AnswerCheck, RanksCompareVerdictThenDistanceWithinToleranceThenMismatches)
{
    using AnswerCheck::Rank;
    // The fields are verdict (0 understood, 1 close, 2 not understood, as the last checks show),
    // distance and mismatches; smaller is better in each.
    const Rank a{1, 0.2, 2};
    const Rank b{1, 0.2 - 1e-12, 1};  // B's similarity 1e-12 higher, fewer mismatches
    const Rank c{1, 0.2 - 1e-12, 2};
    EXPECT_TRUE(b < a);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(c < a);  // within the tolerance and equal mismatches: no replacement
    EXPECT_FALSE(a < c);
    EXPECT_FALSE(a == c);                                // equality is exact
    EXPECT_TRUE(Rank({1, 0.9, 5}) < Rank({2, 0.0, 0}));  // close beats not understood, whatever the similarity
    EXPECT_TRUE(Rank({1, 0.1, 0}) < Rank({1, 0.2, 0}));
    // a and c are neither less nor greater, yet not equal: ordering uses the tolerance, equality
    // does not.
    EXPECT_TRUE(a >= c && a <= c);

    // Mismatches are counted from the close positions: {0, 2} gives 2.
    EXPECT_EQ(Rank::of(HeardDetails(HeardResult::close({0, 2}), {}, 0.8)).mismatches, 2);
    EXPECT_EQ(Rank::of(HeardDetails(HeardResult::understood())), (Rank{0, 0.0, 0}));
}

TEST(AnswerCheck, CourtesyWordsAreForgivenOnlyWhenAsked)
{
    // The take opens with すみません and a comma before the answer itself.
    const HeardTake heard = take({token("すみません"), token("、"), token("駅", "えき"), token("は", nullptr, true),
                                  token("どこ"), token("です"), token("か")});
    const QList<QStringList> accepted = groups({{"{駅|えき} は どこ です か"}});
    // With courtesy on, the leading words are skipped and the rest matches; with it off, the extra
    // words make the take not understood.
    EXPECT_EQ(run(heard, accepted, true).details.result, HeardResult::understood());
    EXPECT_EQ(run(heard, accepted, false).details.result, HeardResult::notUnderstood());

    // An answer that itself begins with すみません is graded whole.
    const QList<QStringList> apologising = groups({{"すみません {駅|えき} は どこ です か"}});
    EXPECT_EQ(run(heard, apologising, true).details.result, HeardResult::understood());
}

TEST(AnswerCheck, ShortFormsUseTheStandardBudget)
{
    // A flat list is graded as one group; the answer kept is the second one in it, the one
    // actually said.
    const auto one = AnswerCheck::check(thanks, QStringList{q("はい"), q("ありがとう")}, false, Lexicon::empty());
    EXPECT_EQ(one.answer, q("ありがとう"));
    EXPECT_EQ(one.details.result, HeardResult::understood());
    const auto several = AnswerCheck::check(thanks, groups({{"はい"}, {"ありがとう"}}), false, Lexicon::empty());
    EXPECT_EQ(several.group, 1);
    EXPECT_EQ(several.details.result, HeardResult::understood());
}

TEST(AnswerCheck, SpentBudgetStillAlignsOnSingleTokens)
{
    // With a budget of zero, a take and an answer of one token each are still aligned once and
    // understood.
    const AnswerCheck::Check check =
        AnswerCheck::check(thanks, groups({{"ありがとう"}}), false, Lexicon::empty(), WorkBudget(0));
    EXPECT_EQ(check.details.result, HeardResult::understood());
    EXPECT_EQ(check.alignments, 1);
}

// Checks on several threads share the one table of prepared answers.
TEST(AnswerCheckThreads, ConcurrentChecksAgreeWithOneThread)
{
    // Answer texts no other test uses, so the threads meet an empty cache.
    const char* const middles[] = {"か", "き", "く", "け", "こ", "さ", "し", "す", "せ", "そ", "た", "ち",
                                   "つ", "て", "と", "な", "に", "ぬ", "ね", "の", "ま", "み", "む", "め"};
    // Six groups of four answers, differing only in the middle kana, so 24 answers new to the
    // shared table.
    QList<QStringList> accepted;
    for (int g = 0; g < 6; ++g) {
        QStringList group;
        for (int i = 0; i < 4; ++i)
            group.append(q("{駅|えき} は ") + q(middles[g * 4 + i]) + q(" でした"));
        accepted.append(group);
    }
    std::vector<HeardTake> takes;
    // Take g says the last answer of group g, with すみません in front for courtesy to skip.
    for (int g = 0; g < 6; ++g)
        takes.push_back(take({token("すみません"), token("駅", "えき"), token("は", nullptr, true),
                              token(middles[g * 4 + 3]), token("でした")}));

    const qsizetype before = PreparedAnswers::shared().count();
    constexpr int threadCount = 8;
    std::vector<std::vector<AnswerCheck::Check>> results(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // Each thread starts at a different take (offset t), so the threads ask for the same
        // answers in different orders; three rounds give 18 checks per thread.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (size_t k = 0; k < takes.size(); ++k)
                    results[size_t(t)].push_back(AnswerCheck::check(takes[(k + size_t(t)) % takes.size()], accepted,
                                                                    true, Lexicon::empty(),
                                                                    WorkBudget(WorkBudget::standardLimit)));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Each answer was prepared once, however many threads asked for it.
    EXPECT_EQ(PreparedAnswers::shared().count(), before + 24);

    for (int t = 0; t < threadCount; ++t) {
        for (size_t r = 0; r < results[size_t(t)].size(); ++r) {
            // Result r of thread t came from take (r mod 6 + t) mod 6, the index the thread used,
            // since every round repeats the same six.
            const HeardTake& heard = takes[(r % takes.size() + size_t(t)) % takes.size()];
            const AnswerCheck::Check alone =
                AnswerCheck::check(heard, accepted, true, Lexicon::empty(), WorkBudget(WorkBudget::standardLimit));
            // The whole Check must equal a fresh single-threaded check of the same take.
            EXPECT_EQ(results[size_t(t)][r], alone);
            EXPECT_EQ(alone.details.result, HeardResult::understood());
        }
    }
}

// Text without tokens is cut by the system tokenizer, whose cuts in kana runs and
// around は are often wrong; an answer said exactly must be understood however it
// was cut, and a different sentence must not become right.
TEST(AnswerCheckOfText, TheTokenizersCutsDoNotDecide)
{
    const struct {
        const char* name;
        const char* heard;
        const char* answer;
        HeardResult::Kind verdict;
    } cases[] = {
        // The particle glued to the verb after it (魚 / はいり / ませ / ん).
        {"は glued to a verb, kanji", "魚はいりません。", "{魚|さかな} は いりません。", HeardResult::Kind::understood},
        {"は glued to a verb, kana", "かさはいりません", "{傘|かさ} は いりません。", HeardResult::Kind::understood},
        // A token that begins with a small kana or ー (り / ょこうです, こ / ー / ひ / ー).
        {"small kana starts a token", "りょこうです。", "{旅行|りょこう} です。", HeardResult::Kind::understood},
        {"small っ starts a token", "ろっぴゃくえんです", "{600円|ろっぴゃくえん} です。",
         HeardResult::Kind::understood},
        {"ー starts a token", "こーひーです", "コーヒー です。", HeardResult::Kind::understood},
        // The particle swallowed by an unknown word (げ / つよう / びはやすみです).
        {"は inside an unknown word", "げつようびはやすみです", "{月曜日|げつようび} は {休|やす}み です。",
         HeardResult::Kind::understood},
        {"は inside a word after a small kana", "ちゅうしゃじょうはありますか",
         "{駐車場|ちゅうしゃじょう} は あります か？", HeardResult::Kind::understood},
        // A word cut where a particle could stand (これ / 、 / は / い / て).
        {"a verb cut at は", "これ、はいてもいいですか", "これ、 {履|は}いて も いい です か？",
         HeardResult::Kind::understood},
        {"a noun starting with は", "はしをください", "{箸|はし} を ください。", HeardResult::Kind::understood},
        // Reading は both ways opens no door to other words.
        {"wa does not stand for hai", "わたしはいりません", "{私|わたし} は {入|はい}りません。",
         HeardResult::Kind::close},
        {"another particle stays wrong", "かさがいりません", "{傘|かさ} は いりません。", HeardResult::Kind::close},
        {"another word stays wrong", "はしはいりません", "{袋|ふくろ} は いりません。",
         HeardResult::Kind::notUnderstood},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList answers{q(c.answer)};
        // fromText leaves the cutting to the tokenizer, so each case goes through the cut noted
        // above it.
        const HeardTake heard = HeardTake::fromText(q(c.heard));
        // The lexicon is built from the answer itself, and courtesy is on.
        const AnswerCheck::AnswerResult result = AnswerCheck::check(heard, answers, true, Lexicon(answers));
        // Only the verdict kind is compared, not the close positions.
        EXPECT_EQ(result.details.result.kind, c.verdict);
    }
}

}
