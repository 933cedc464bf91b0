/*
 * Checks a default-constructed FSRS against fixed numbers: first reviews for each grade, reviews
 * on the same and later learner days, the spacing between grade intervals and their bounds, and
 * the clamping of damaged cards. It also checks the raw and JSON forms of Grade and an exact JSON
 * round trip of CardState. Stabilities and difficulties are compared within 5e-6, dates exactly,
 * with London as the zone.
 */
#include "FSRS.h"
#include "LearnerDay.h"
#include "MemoryTestSupport.h"

#include <cmath>

namespace {

// Every test starts from 10:00 on 7 March in London, well inside one learner day.
class FSRSDefaults : public ::testing::Test {
protected:
    const FSRS fsrs;
    const Calendar cal = london();
    const Date morning = at(cal, 2026, 3, 7, 10);
    // The card that a first `good` leaves.
    CardState goodCard() const { return fsrs.firstReview(Grade::good, morning, cal); }
};

}

TEST_F(FSRSDefaults, FirstReviews)
{
    struct Case {
        Grade grade;
        double stability, difficulty;
        qint64 days;  // -1: ten minutes later
    } cases[] = {
        {Grade::again, 0.40255, 7.19490, -1},
        {Grade::hard, 1.18385, 6.48831, 1},
        {Grade::good, 3.17300, 5.28243, 3},
        {Grade::easy, 15.69105, 3.22450, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.grade));
        const CardState card = fsrs.firstReview(c.grade, morning, cal);
        EXPECT_NEAR(card.stability, c.stability, 5e-6);
        EXPECT_NEAR(card.difficulty, c.difficulty, 5e-6);
        // A passing first grade puts the card due at 04:00, the start of the learner day `days`
        // after 7 March; `again` brings it back ten minutes later.
        EXPECT_EQ(card.due, c.days < 0 ? morning.addingSeconds(600) : at(cal, 2026, 3, 7 + int(c.days), 4));
        EXPECT_EQ(card.lastReview, morning);
        EXPECT_EQ(card.reps, 1);
        EXPECT_EQ(card.lapses, 0);
    }
}

TEST_F(FSRSDefaults, SameLearnerDayNeverRaisesStability)
{
    const CardState card = goodCard();
    const Date later = at(cal, 2026, 3, 8, 2);  // still the learner day of 7 March

    // With no learner day elapsed, good keeps the stability of the first review, and only the
    // difficulty moves, from 5.28243 to 5.27297.
    const CardState good = fsrs.review(card, Grade::good, later, cal);
    EXPECT_NEAR(good.stability, 3.173, 5e-6);
    EXPECT_NEAR(good.difficulty, 5.27297, 5e-6);
    EXPECT_EQ(good.due, at(cal, 2026, 3, 10, 4));  // round(3.173) days after 7 March, no spacing
    EXPECT_EQ(good.reps, 2);

    const CardState again = fsrs.review(card, Grade::again, later, cal);
    EXPECT_NEAR(again.stability, 1.58976, 5e-6);
    EXPECT_EQ(again.due, later.addingSeconds(600));
    EXPECT_EQ(again.lapses, 1);

    // The ratios pin down that on the same learner day hard lowers stability by about a sixth and
    // easy leaves it as it is.
    const auto s = fsrs.nextStabilities(card.stability, card.difficulty, 0, 1);
    EXPECT_NEAR(s.hard / card.stability, 0.840, 5e-4);
    EXPECT_EQ(s.easy, card.stability);
}

TEST_F(FSRSDefaults, ThreeLearnerDaysLater)
{
    const CardState card = goodCard();
    const Date now = at(cal, 2026, 3, 10, 9);
    // Three learner days at stability 3.173 leave retrievability near 0.9047, the input to every
    // review below.
    EXPECT_NEAR(card.retrievability(now, cal), 0.904698, 5e-7);

    struct Case {
        Grade grade;
        double stability, difficulty;
        qint64 days;
    } cases[] = {
        {Grade::again, 1.05556, 6.79693, -1},
        {Grade::hard, 4.92451, 6.03495, 5},
        {Grade::good, 10.73893, 5.27297, 11},
        {Grade::easy, 25.79361, 4.51099, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.grade));
        const CardState next = fsrs.review(card, c.grade, now, cal);
        EXPECT_NEAR(next.stability, c.stability, 5e-6);
        EXPECT_NEAR(next.difficulty, c.difficulty, 5e-6);
        // Passing grades land at 04:00 on the learner day `days` after 10 March, as placed by
        // LearnerDay::date.
        EXPECT_EQ(next.due, c.days < 0 ? now.addingSeconds(600) : LearnerDay::date(c.days, now, cal));
        EXPECT_EQ(next.lastReview, now);
        EXPECT_EQ(next.reps, 2);
        EXPECT_EQ(next.lapses, c.grade == Grade::again ? 1 : 0);
    }
    // 11 days after 10 March crosses the change to summer time and still lands at 04:00.
    EXPECT_EQ(fsrs.review(card, Grade::good, now, cal).due, utc(2026, 3, 21, 4));
    // 26 days after 10 March is 5 April, in summer time, so its 04:00 is 03:00 UTC; 21 March is
    // still in winter time, where 04:00 local is 04:00 UTC.
    EXPECT_EQ(fsrs.review(card, Grade::easy, now, cal).due, utc(2026, 4, 5, 3));
}

TEST_F(FSRSDefaults, AnswerAtHalfPastTwoBelongsToTheDayBefore)
{
    const Date night = at(cal, 2026, 3, 8, 2, 30);
    const CardState card = fsrs.firstReview(Grade::hard, night, cal);
    // 02:30 on 8 March belongs to the learner day of 7 March, so hard's one-day interval ends at
    // 04:00 on 8 March, 90 minutes later.
    EXPECT_EQ(card.due, night.addingSeconds(90 * 60));
}

TEST_F(FSRSDefaults, LastReviewAfterNowCountsAsSameDay)
{
    CardState card = goodCard();
    card.lastReview = at(cal, 2026, 3, 12, 10);  // the clock was set back since
    // A last review later than now gives no negative elapsed time: zero days and full
    // retrievability.
    EXPECT_EQ(card.elapsedDays(morning, cal), 0.0);
    EXPECT_EQ(card.retrievability(morning, cal), 1.0);

    const CardState next = fsrs.review(card, Grade::good, morning, cal);
    EXPECT_NEAR(next.stability, 3.173, 5e-6);
    EXPECT_EQ(next.due, at(cal, 2026, 3, 10, 4));
}

TEST_F(FSRSDefaults, IntervalsStayAtLeastOneDayApart)
{
    // A card so weak that every passing grade rounds to 0 days the next learner day.
    CardState weak{0.01, 10, morning, morning, 3, 1};
    const Date tomorrow = at(cal, 2026, 3, 8, 10);
    EXPECT_EQ(fsrs.review(weak, Grade::hard, tomorrow, cal).due, LearnerDay::date(1, tomorrow, cal));
    EXPECT_EQ(fsrs.review(weak, Grade::good, tomorrow, cal).due, LearnerDay::date(2, tomorrow, cal));
    EXPECT_EQ(fsrs.review(weak, Grade::easy, tomorrow, cal).due, LearnerDay::date(3, tomorrow, cal));
    // The same day gets no spacing but still at least one day.
    EXPECT_EQ(fsrs.review(weak, Grade::hard, morning, cal).due, LearnerDay::date(1, morning, cal));
    EXPECT_EQ(fsrs.review(weak, Grade::good, morning, cal).due, LearnerDay::date(1, morning, cal));

    // At the longest stability the spacing pushes good and easy past it.
    const CardState strong{36500, 1, morning, at(cal, 2000, 1, 1, 12), 40, 0};
    // 36500 is the upper bound on stability, so hard lands on it and good and easy land one and
    // two days beyond, while easy's stability stays at 36500.
    EXPECT_EQ(fsrs.review(strong, Grade::hard, morning, cal).due, LearnerDay::date(36500, morning, cal));
    EXPECT_EQ(fsrs.review(strong, Grade::good, morning, cal).due, LearnerDay::date(36501, morning, cal));
    EXPECT_EQ(fsrs.review(strong, Grade::easy, morning, cal).due, LearnerDay::date(36502, morning, cal));
    EXPECT_EQ(fsrs.review(strong, Grade::easy, morning, cal).stability, 36500);
}

TEST_F(FSRSDefaults, ReviewsKeepStabilityAndDifficultyInRange)
{
    // Cards as a damaged file might hold them.
    const CardState damaged[] = {
        {-5, -3, morning, at(cal, 2026, 1, 1, 12), 2, 0},
        {0, 0, morning, at(cal, 2026, 1, 1, 12), 2, 0},
        {1e300, 50, morning, at(cal, 2026, 1, 1, 12), 2, 0},
    };
    for (const auto& card : damaged) {
        for (Grade g : {Grade::again, Grade::hard, Grade::good, Grade::easy}) {
            SCOPED_TRACE(testing::Message() << card.stability << " " << card.difficulty << " grade " << rawValue(g));
            const CardState next = fsrs.review(card, g, morning, cal);
            // Every grade applied to negative, zero and overflowing values yields stability within
            // 0.01 to 36500, difficulty within 1 to 10, and a finite due time.
            EXPECT_GE(next.stability, 0.01);
            EXPECT_LE(next.stability, 36500);
            EXPECT_GE(next.difficulty, 1);
            EXPECT_LE(next.difficulty, 10);
            EXPECT_TRUE(std::isfinite(next.due.secondsSinceReferenceDate));
        }
    }
}

TEST(Grade, RawValues)
{
    // Raw values 1 to 4 are again, hard, good and easy; anything outside that range, and a
    // non-integer in JSON, has no grade.
    EXPECT_EQ(gradeFromRawValue(1), Grade::again);
    EXPECT_EQ(gradeFromRawValue(4), Grade::easy);
    EXPECT_FALSE(gradeFromRawValue(0).has_value());
    EXPECT_FALSE(gradeFromRawValue(5).has_value());
    EXPECT_EQ(Json::decode<Grade>(QJsonValue(3)), Grade::good);
    EXPECT_FALSE(Json::decode<Grade>(QJsonValue(5)).has_value());
    EXPECT_FALSE(Json::decode<Grade>(QJsonValue(2.5)).has_value());
    EXPECT_EQ(Json::encode(Grade::hard), QJsonValue(2));
}

TEST(CardState, JsonKeepsEveryFieldExactly)
{
    const CardState card{
        3.1730000000000001, 5.282434422319005, Date{794530800.123456789}, Date{794250000.987654321}, 7, 2};
    // The card goes through written JSON text and back, so the fractional seconds of both dates
    // must survive number formatting.
    const auto back = Json::parseObject(Json::write(card.toJson()));
    ASSERT_TRUE(back.has_value());
    const auto read = CardState::fromJson(*back);
    ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
    EXPECT_EQ(*read, card);
    // Keys come back in sorted order, as QJsonObject keeps them.
    EXPECT_EQ(back->keys(), (QStringList{"difficulty", "due", "lapses", "lastReview", "reps", "stability"}));

    for (const char* key : {"stability", "difficulty", "due", "lastReview", "reps", "lapses"}) {
        QJsonObject missing = *back;
        missing.remove(QLatin1String(key));
        // Every field is required: dropping any one makes decoding fail, and so does a reps count
        // with a fraction.
        EXPECT_FALSE(CardState::fromJson(missing).has_value()) << key;
    }
    QJsonObject fractionalReps = *back;
    fractionalReps.insert(QStringLiteral("reps"), 1.5);
    EXPECT_FALSE(CardState::fromJson(fractionalReps).has_value());
}
