/*
 * Tests the review texts and when a review run starts. ReviewSession's next-review sentence and
 * next-due lookup, ReviewDue's count and overflow lines, and ReviewHost's done, kept and
 * next-review lines are checked against fixed strings. ReviewHost's autoplay timing and its
 * start-on-appearance switches are checked as well. Table cases build their dates in London time,
 * so day and weekday edges are fixed. Fixture tests seed due cards through ReviewFixture, attach a
 * ReviewHost to the app with setApp, and move virtual time through the fixture's scheduler.
 */
#include "Player.h"
#include "ReviewDue.h"
#include "ReviewHost.h"
#include "ReviewSession.h"
#include "TakeStore.h"

#include "ReviewFixture.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Every date in the next-review table is built in this zone, so "today", "tomorrow" and weekday
// names are judged in London time.
const Calendar london{QTimeZone("Europe/London")};

// Builds a 2026 date at the given hour, on the hour, in London time. For example, at(2, 25, 21) is
// Wednesday 25 February at 21:00, the "now" of most cases below.
Date at(int month, int day, int hour)
{
    return Date::fromDateTime(QDateTime(QDate(2026, month, day), QTime(hour, 0), london.timeZone));
}

// One table row. The name labels a failure, a null `next` stands for a learner with no cards, and
// `sentence` is the exact text expected.
struct NextCase {
    const char* name;
    Date now;
    std::optional<Date> next;
    const char* sentence;
};

TEST(ReviewTexts, NextReviewSentence)
{
    // The rows show that 02:00 the next calendar day still reads "later today" while 04:00 reads
    // "tomorrow", and a due time already past also reads "later today". Six days ahead (25
    // February to 3 March) gives the weekday, and nine days ahead (22 February to 3 March) gives
    // day and month.
    const std::vector<NextCase> cases{
        {"no cards", at(2, 25, 21), std::nullopt, "Nothing due. Your first review comes after your first lesson."},
        {"21:00 to 02:00", at(2, 25, 21), at(2, 26, 2), "Nothing due. Your next review is later today."},
        {"already past", at(2, 25, 21), at(2, 20, 9), "Nothing due. Your next review is later today."},
        {"next learner day", at(2, 25, 21), at(2, 26, 4), "Nothing due. Your next review is tomorrow."},
        {"Wednesday to Friday 04:00", at(2, 25, 21), at(2, 27, 4), "Nothing due. Your next review is on Friday."},
        {"six days", at(2, 25, 21), at(3, 3, 12), "Nothing due. Your next review is on Tuesday."},
        {"nine days", at(2, 22, 21), at(3, 3, 12), "Nothing due. Your next review is on 3 March."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReviewSession::nextReviewText(c.next, c.now, london), QString::fromUtf8(c.sentence)) << c.name;
}

TEST(ReviewTexts, DueLines)
{
    // Builds a ReviewDue holding `count` phrases named phraseName(1) through phraseName(count), in
    // that order.
    const auto due = [](int count) {
        ReviewDue made;
        for (int i = 1; i <= count; ++i)
            made.phrases.append(reviewPhrase(phraseName(i), {}));
        return made;
    };
    EXPECT_EQ(due(0).countLine(), QStringLiteral("0 phrases are due"));
    EXPECT_EQ(due(1).countLine(), QStringLiteral("1 phrase is due"));
    // No "more" line appears while the count is five or less, and all of them are shown.
    EXPECT_EQ(due(1).moreLine(), std::nullopt);
    EXPECT_EQ(due(5).moreLine(), std::nullopt);
    EXPECT_EQ(due(5).shown().size(), 5);
    EXPECT_EQ(due(7).countLine(), QStringLiteral("7 phrases are due"));
    // With seven due, five are listed and the rest are counted: 7 - 5 gives "and 2 more".
    EXPECT_EQ(due(7).moreLine(), QStringLiteral("and 2 more"));
    ASSERT_EQ(due(7).shown().size(), 5);
    // The five shown are the first five in order, so the last one listed is phraseName(5).
    EXPECT_EQ(due(7).shown().last().id, phraseName(5));
}

TEST(ReviewTexts, NextDueLooksOnlyAtCardsARunWouldTake)
{
    // A course of three phrases. The IDs seeded below are either outside it or not phrase cards.
    const Course course = reviewCourse(3);
    const Date start{700000000};
    LearnerProgress progress;
    // Overdue, but its phrase left the course and a word item is no phrase: no review comes.
    progress.recordUnderstand(QStringLiteral("gone"), false, start, Calendar{});
    // A word item, graded again, so it is overdue, yet it is not a phrase card.
    progress.deck.record(ReviewItemID::word(QStringLiteral("w")), Grade::again, start, Calendar{});
    EXPECT_EQ(ReviewSession::nextDue(course, progress.deck), std::nullopt);
    // A day later the text is still the no-cards sentence, because nextDue gives nothing for
    // either card.
    EXPECT_EQ(ReviewSession::nextReviewText(ReviewSession::nextDue(course, progress.deck), start.addingSeconds(86400),
                                            Calendar{}),
              QStringLiteral("Nothing due. Your first review comes after your first lesson."));

    // One say card answered right and one understand card answered wrong. The expected next due is
    // the understand card's.
    progress.recordSay(phraseName(2), true, start, Calendar{});
    progress.recordUnderstand(phraseName(3), false, start, Calendar{});
    EXPECT_EQ(ReviewSession::nextDue(course, progress.deck),
              progress.deck.cards.value(ReviewItemID::understand(phraseName(3))).due);
}

}

namespace {

class ReviewHostTexts : public ReviewFixture {};

TEST_F(ReviewHostTexts, DoneAndKeptLines)
{
    EXPECT_EQ(ReviewHost::doneCountText(1), QStringLiteral("1 phrase, heard or said."));
    EXPECT_EQ(ReviewHost::doneCountText(10), QStringLiteral("10 phrases, heard or said."));
    EXPECT_EQ(ReviewHost::keptText(0), QString());
    EXPECT_EQ(ReviewHost::keptText(1), QStringLiteral("1 phrase is kept for Review."));

    // Both cards of one phrase count once; a phrase the course lost still counts, but
    // offers no practice.
    dueUnderstand(QStringLiteral("gone"));
    dueSay(QStringLiteral("gone"));
    // The host reads the app's due cards once it is attached.
    ReviewHost host;
    host.setApp(&app());
    EXPECT_EQ(host.keptLine(), QStringLiteral("1 phrase is kept for Review."));
    EXPECT_FALSE(host.practiceOffered());
    EXPECT_FALSE(host.hasDue());
    EXPECT_EQ(host.nextReviewLine(), QStringLiteral("Nothing due. Your first review comes after your first lesson."));
}

TEST_F(ReviewHostTexts, TheDoneScreenCountsWhatIsStillDue)
{
    // Twenty-five phrases are due, more than one run takes.
    course = reviewCourse(25);
    for (int i = 1; i <= 25; ++i)
        dueUnderstand(phraseName(i));
    ReviewHost host;
    host.setApp(&app());
    host.startSession(false);
    // The run holds twenty of the twenty-five due cards.
    ASSERT_EQ(host.session()->count(), 20);
    for (int i = 0; i < 20; ++i)
        host.session()->advance();
    EXPECT_EQ(host.screen(), QStringLiteral("done"));
    EXPECT_EQ(host.doneCountLine(), QStringLiteral("20 phrases, heard or said."));
    EXPECT_EQ(host.doneLine(), QStringLiteral("20 phrases are due."));
    // Closing the done screen returns to start and clears the app's active review.
    host.closeDone();
    EXPECT_EQ(host.screen(), QStringLiteral("start"));
    EXPECT_EQ(app().activeReview.data(), nullptr);
}

}

namespace {

class ReviewHostRuns : public ReviewFixture {};

TEST_F(ReviewHostRuns, AnUnderstandCardPlaysAfterThePauseUnlessItWentFirst)
{
    // The first of two due understand cards plays only after its pause: nothing at 400 ms, phrase
    // 1 at 500 ms.
    dueUnderstand(phraseName(1));
    dueUnderstand(phraseName(2));
    ReviewHost host;
    host.setApp(&app());
    host.startSession(false);
    host.startAutoplay(0);
    scheduler.advance(400ms);
    EXPECT_FALSE(app().player().playingID());
    scheduler.advance(100ms);
    EXPECT_EQ(app().player().playingID(), phraseName(1));

    host.session()->advance();
    // Autoplay for card 1 starts before card 0's view cancels its own. Card 1 must still be left
    // pending.
    host.startAutoplay(1);
    host.cancelAutoplay(0);  // the old card's view goes after the new one came
    scheduler.advance(200ms);
    // Card 1 is left at 200 ms, before its pause ends. Its view then cancels, so a full second
    // later nothing is playing.
    host.session()->advance();
    host.cancelAutoplay(1);
    scheduler.advance(1s);
    EXPECT_FALSE(app().player().playingID());
}

// `screen` and `demo` feed the launch options, `walk` the walk switch, and `due` asks for one due
// say card. `starts` is whether appearing should create a run.
struct SwitchCase {
    const char* name;
    std::optional<QString> screen;
    std::optional<QString> demo;
    bool walk;
    bool due;
    bool starts;
};

TEST_F(ReviewHostRuns, TestSwitchesStartARunOnAppearance)
{
    // Only the review screen with the review-cards demo, or a walk with something due, starts a
    // run on appearance.
    const std::vector<SwitchCase> cases{
        {"defaults", std::nullopt, std::nullopt, false, true, false},
        {"review scenario", QStringLiteral("review"), QStringLiteral("review-cards"), false, true, true},
        {"other demo", QStringLiteral("review"), QStringLiteral("talk-mid"), false, true, false},
        {"walk with due", std::nullopt, std::nullopt, true, true, true},
        {"walk, nothing due", std::nullopt, std::nullopt, true, false, false},
    };
    // Gives each case its own folder, so progress and takes never carry over from one case to the
    // next.
    int number = 0;
    for (const auto& c : cases) {
        // The old model is released before the new one is built on a fresh folder.
        model.reset();
        const QString folder = dir.path() + QStringLiteral("/case%1").arg(++number);
        LaunchOptions options;
        options.screen = c.screen;
        options.demo = c.demo;
        options.walk = c.walk;
        // The fixture's scheduler, audio, output and clock are reused for each case's model.
        model = std::make_unique<AppModel>(
            options, course, defaults, ProgressStore{folder + QStringLiteral("/progress.json"), {}},
            TakeStore(folder + QStringLiteral("/takes")), Calendar{}, [this] { return clock; },
            AppModel::Platform{scheduler, audio, output,
                               CourseAudio(QUrl::fromLocalFile(folder + QStringLiteral("/audio")))});
        if (c.due) dueSay(phraseName(1));
        ReviewHost host;
        host.setApp(&app());
        // A run may start from appearance alone, with no start call.
        host.appeared();
        EXPECT_EQ(host.session() != nullptr, c.starts) << c.name;
    }
}

}
