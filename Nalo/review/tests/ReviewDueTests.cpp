/*
 * Checks which phrase items ReviewDue treats as due. A deck is built by grading chosen items wrong
 * at one moment, then `items` and `of` are asked at a later moment. `courseOf` makes a bare course
 * with one phrase per id, so only the ids listed there count as known. The tests cover how
 * understand and say items are interleaved, the limit argument, a phrase due both ways, ids
 * outside the course or not for a phrase, and the twenty-phrase cap of `of`.
 */
#include "ReviewDue.h"

#include "LearnerProgress.h"

#include <gtest/gtest.h>

namespace {

// Each id becomes a phrase built from the id itself, so a test only has to name ids. No units are
// set, so the course knows nothing but these phrases.
Course courseOf(const QStringList& phraseIDs)
{
    Course course;
    QList<Phrase> phrases;
    for (const QString& id : phraseIDs)
        phrases.append(Phrase{id, id + QStringLiteral("。"), id, std::nullopt, {}});
    course.setPhrases(phrases);
    return course;
}

// Every card answered wrong at the same moment: all due ten minutes later, in id order.
struct DueDeck {
    LearnerProgress progress;
    // `start` and `later` are 3600 seconds apart. Every record is made at `start` with a wrong
    // answer, and `later` is the moment the tests ask about.
    const Date start{700000000};
    const Date later = start.addingSeconds(3600);
    // Both helpers record a wrong answer at `start` under a default calendar.
    void understand(const char* id) { progress.recordUnderstand(QString::fromUtf8(id), false, start, Calendar{}); }
    void say(const char* id) { progress.recordSay(QString::fromUtf8(id), false, start, Calendar{}); }
};

TEST(ReviewDue, TakesUnderstandAndSayInTurn)
{
    DueDeck deck;
    for (const char* id : {"a", "b", "c"})
        deck.understand(id);
    deck.say("d");
    // With a limit of 20, the three understand items and the one say item come back as a, d, b, c.
    // The first understand comes first, then the say item, then the rest of the understand items
    // in id order.
    const auto items = ReviewDue::items(courseOf({"a", "b", "c", "d"}), deck.progress.deck, deck.later, Calendar{}, 20);
    using D = ReviewItemID::PhraseDirection;
    const QList<ReviewItemID::Phrase> expected{{D::understand, QStringLiteral("a")},
                                               {D::say, QStringLiteral("d")},
                                               {D::understand, QStringLiteral("b")},
                                               {D::understand, QStringLiteral("c")}};
    EXPECT_EQ(items, expected);
    // A limit of zero gives nothing, and a limit of two cuts the four due items to two.
    EXPECT_TRUE(ReviewDue::items(courseOf({"a"}), deck.progress.deck, deck.later, Calendar{}, 0).isEmpty());
    EXPECT_EQ(ReviewDue::items(courseOf({"a", "b", "c", "d"}), deck.progress.deck, deck.later, Calendar{}, 2).size(),
              2);
}

TEST(ReviewDue, APhraseDueBothWaysCountsOnceAndUnknownPhrasesAreLeftOut)
{
    DueDeck deck;
    deck.understand("a");
    deck.say("a");
    deck.understand("gone");
    // A word item and an understand item for "gone", which is not in the course, must both be left
    // out. "a" is due both ways, so it gives a single phrase.
    deck.progress.deck.record(ReviewItemID::word(QStringLiteral("w")), Grade::again, deck.start, Calendar{});
    const ReviewDue due = ReviewDue::of(courseOf({"a", "b"}), deck.progress.deck, deck.later, Calendar{});
    ASSERT_EQ(due.phrases.size(), 1);
    EXPECT_EQ(due.phrases.first().id, QStringLiteral("a"));
}

TEST(ReviewDue, NothingDueBeforeItsTimeAndAtMostTwentyPhrases)
{
    DueDeck deck;
    QStringList ids;
    for (int i = 0; i < 30; ++i) {
        // Ids are padded to two digits, p00 to p29, so id order matches number order.
        const QString id = QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0'));
        ids.append(id);
        deck.understand(id.toUtf8().constData());
    }
    // At `start` itself nothing is due yet. At `later` all 30 are due, but `of` keeps only 20.
    EXPECT_TRUE(ReviewDue::of(courseOf(ids), deck.progress.deck, deck.start, Calendar{}).phrases.isEmpty());
    EXPECT_EQ(ReviewDue::of(courseOf(ids), deck.progress.deck, deck.later, Calendar{}).phrases.size(), 20);
}

}
