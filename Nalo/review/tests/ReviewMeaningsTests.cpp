/*
 * Pins the random draws and the meaning comparisons that understand cards rest on. ReviewRandom's
 * `below` and `shuffle` are checked bit for bit against SplitMix64 from fixed states, including
 * how many raw values a rejected draw uses. `meaningWords` and `tooAlike` are checked against
 * tables of meanings, the latter in both orders. `distractorPool` is checked for which lessons it
 * reads and in what order. `understandCard` is checked for its options, its answer index and that
 * one seed always builds the same card.
 */
#include "ReviewRandom.h"
#include "ReviewSession.h"

#include "ReviewFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ReviewRandom, DrawsAreBitExactFromStateZero)
{
    // A default-built generator starts from state zero.
    SplitMix64 values;
    EXPECT_EQ(values.next(), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(values.next(), 0x6E789E6AA1B965F4ull);
    EXPECT_EQ(values.next(), 0x06C45D188009454Full);

    // Draws five values below 3 from a fresh generator; each result lies in 0 to 2.
    SplitMix64 small;
    std::vector<std::uint64_t> belowThree;
    for (int i = 0; i < 5; ++i)
        belowThree.push_back(ReviewRandom::below(small, 3));
    EXPECT_EQ(belowThree, (std::vector<std::uint64_t>{2, 1, 0, 2, 0}));

    // Half the range is refused: the rejection step shows in how many values a draw takes.
    SplitMix64 large;
    // A bound just above half the 64-bit range refuses many raw values. The state checks below
    // count how many values each draw used.
    const std::uint64_t bound = (1ull << 63) + 1;
    EXPECT_EQ(ReviewRandom::below(large, bound), 243808509735772839ull);
    // The state has moved three steps for a single result, so the first draw used three raw values
    // and refused two.
    EXPECT_EQ(large.state, 3 * 0x9E3779B97F4A7C15ull);
    EXPECT_EQ(ReviewRandom::below(large, bound), 8954805688390271222ull);
    EXPECT_EQ(ReviewRandom::below(large, bound), 980875101213047373ull);
    const std::uint64_t before = large.state;
    EXPECT_EQ(ReviewRandom::below(large, bound), 1603648013000153456ull);
    // The fourth draw used two raw values.
    EXPECT_EQ(large.state - before, 2 * 0x9E3779B97F4A7C15ull);
}

TEST(ReviewRandom, ShufflesFrontToBack)
{
    SplitMix64 ten;
    std::vector<int> digits{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Ten elements use nine draws, one per swap from the front, as the state check shows.
    ReviewRandom::shuffle(digits, ten);
    EXPECT_EQ(digits, (std::vector<int>{8, 4, 2, 9, 1, 6, 5, 3, 0, 7}));
    EXPECT_EQ(ten.state, 9 * 0x9E3779B97F4A7C15ull);

    SplitMix64 three;
    QList<int> list{0, 1, 2};
    ReviewRandom::shuffle(list, three);
    EXPECT_EQ(list, (QList<int>{2, 1, 0}));

    // A single element draws nothing, so the state stays at zero.
    SplitMix64 one;
    QStringList single{QStringLiteral("only")};
    ReviewRandom::shuffle(single, one);
    EXPECT_EQ(one.state, 0u);
}

struct WordsCase {
    const char* meaning;
    QStringList words;
};

TEST(ReviewMeanings, ContentWords)
{
    // Closed brackets go with their contents, while an unclosed one keeps its word ("Tea (green").
    // The straight apostrophe comes out as the curly one, "a" is dropped and case is folded.
    // "Too." alone gives no words, though "Me too." keeps "too".
    const std::vector<WordsCase> cases{
        {"Coffee (hot), please.", {"coffee"}},
        {"A (big) (red) apple", {"apple"}},
        {"Tea (green", {"tea", "green"}},
        {"I don't need a bag", {"i", "don’t", "need", "bag"}},
        {"I don’t need a bag.", {"i", "don’t", "need", "bag"}},
        {"Me too.", {"me", "too"}},
        {"Too.", {}},
        {"ÉCOLE №5", {"école", "5"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReviewSession::meaningWords(QString::fromUtf8(c.meaning)), c.words) << c.meaning;
}

struct AlikeCase {
    const char* a;
    const char* b;
    bool alike;
};

TEST(ReviewMeanings, TooAlike)
{
    // Each pair is also checked in reverse, so `tooAlike` must be symmetric. A shared run of words
    // counts ("coffee" inside "hot coffee"), but the same words in another order do not. "Too." is
    // alike with "The one." but not with "Tea".
    const std::vector<AlikeCase> cases{
        {"Thanks!", "Thank you.", true},                                                     // group 1
        {"Thanks", "Thank you very much", true},                                             // group 1
        {"I don't need a bag", "No, thank you.", true},                                      // group 25
        {"I have a reservation under Moreno.", "I’ve booked under the name Moreno.", true},  // group 53
        {"I’m Alex Moreno.", "My name is Moreno.", true},                                    // group 54
        {"Hot coffee", "A hot coffee, please", true},
        {"coffee", "hot coffee", true},
        {"coffee hot", "hot coffee", false},
        {"Too.", "The one.", true},
        {"Too.", "Tea", false},
        {"Thank you very much", "Hello", false},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(ReviewSession::tooAlike(a, b), c.alike) << c.a << " / " << c.b;
        EXPECT_EQ(ReviewSession::tooAlike(b, a), c.alike) << c.b << " / " << c.a;
    }
    // The synonym table holds 55 groups; the group numbers beside the cases refer to it.
    EXPECT_EQ(ReviewSession::synonymGroups().size(), 55);
}

TEST(ReviewMeanings, PoolTakesOpenUnitsInLessonOrder)
{
    // Eight phrases: unit one holds p01 to p05 and unit two holds p06 to p08. The extra prompt
    // answered by "gone", which is no phrase of the course, must not reach the pool.
    Course course = reviewCourse(8);
    course.editUnits([](QList<Unit>& units) {
        units[0].lessons[0].makeItYours.append(Prompt{QStringLiteral("c2"), {}, QStringLiteral("gone"), {}});
    });
    const auto ids = [](const QList<Phrase>& pool) {
        QStringList list;
        for (const Phrase& phrase : pool)
            list.append(phrase.id);
        return list;
    };
    LearnerProgress progress;
    // A fresh progress reads unit one only, in lesson order with said phrases before prompt
    // answers. l1 gives p01, p02, then p05; l2 gives p03 and p04, and its repeat of p01 is not
    // added again.
    EXPECT_EQ(ids(ReviewSession::distractorPool(course, progress)), (QStringList{"p01", "p02", "p05", "p03", "p04"}));
    progress.openUnit(QStringLiteral("u2"));
    EXPECT_EQ(ids(ReviewSession::distractorPool(course, progress)),
              (QStringList{"p01", "p02", "p05", "p03", "p04", "p06", "p07", "p08"}));
}

TEST(ReviewMeanings, UnderstandCards)
{
    Course course = reviewCourse(12);
    course.editPhrases([](QList<Phrase>& phrases) {
        phrases[1].translation = QStringLiteral("Thanks!");
        phrases[2].translation = QStringLiteral("Thank you.");
        phrases[3].translation = QStringLiteral("Thank you very much.");
    });
    const QList<Phrase> all = course.phrases();

    // Only alike meanings beside the right one: none of them may stand with it.
    SplitMix64 generator{3};
    const auto thanks = ReviewSession::understandCard(QStringLiteral("p02"), course, all.mid(1, 3), generator);
    EXPECT_EQ(thanks.options, QStringList{QStringLiteral("Thanks!")});
    EXPECT_EQ(thanks.answer, 0);

    // An empty pool gives a one-option card and leaves the generator at state 3.
    SplitMix64 empty{3};
    const auto alone = ReviewSession::understandCard(QStringLiteral("p05"), course, {}, empty);
    EXPECT_EQ(alone,
              (ReviewSession::Card{
                  ReviewSession::Card::Kind::understand, QStringLiteral("p05"), {QStringLiteral("word5 sense")}, 0}));
    EXPECT_EQ(empty.state, 3u);  // nothing drawn

    // One meaning unlike the right one gives two options. The answer index picks the right
    // meaning, whichever order they were drawn in.
    SplitMix64 one{3};
    const auto two = ReviewSession::understandCard(QStringLiteral("p05"), course, all.mid(6, 1), one);
    ASSERT_EQ(two.options.size(), 2);
    EXPECT_EQ(two.options.at(two.answer), QStringLiteral("word5 sense"));
    EXPECT_TRUE(two.options.contains(QStringLiteral("word7 sense")));

    // Two alike wrong meanings never stand together, and the same seed draws the same.
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        SplitMix64 a{seed};
        SplitMix64 b{seed};
        const auto card = ReviewSession::understandCard(QStringLiteral("p01"), course, all, a);
        EXPECT_EQ(card, ReviewSession::understandCard(QStringLiteral("p01"), course, all, b));
        ASSERT_EQ(card.options.size(), 3);
        EXPECT_EQ(card.options.at(card.answer), QStringLiteral("word1 sense"));
        const int thanksLike = int(card.options.contains(QStringLiteral("Thanks!")))
                               + int(card.options.contains(QStringLiteral("Thank you.")))
                               + int(card.options.contains(QStringLiteral("Thank you very much.")));
        EXPECT_LE(thanksLike, 1) << card.options.join(QStringLiteral(" | ")).toStdString();
    }
}

}
