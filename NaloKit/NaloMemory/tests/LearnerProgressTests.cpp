/*
 * Tests LearnerProgress: its JSON file, including the older form that stored opened units as
 * positions; how answers and finished lessons become review cards and learner day keys; adding a
 * say card only once; and the rule that opens units. The fixture supplies London, 18:00 on 7 March
 * and a default-constructed FSRS.
 */
#include "LearnerDay.h"
#include "LearnerProgress.h"
#include "MemoryTestSupport.h"

#include <algorithm>

namespace {

// Parse failures come back as the parse error; the unit ids, when given, let positional
// openedUnits be turned into unit ids.
JsonResult<LearnerProgress> read(const QByteArray& json, const std::optional<QStringList>& unitIDs = std::nullopt)
{
    auto object = Json::parseObject(json);
    if (!object) return std::unexpected(object.error());
    return LearnerProgress::fromJson(*object, unitIDs);
}

QByteArray withOpened(const char* opened)
{
    // A smallest valid file, with one day and an empty deck, and the raw JSON text spliced in as
    // openedUnits.
    return QByteArray(R"({"days":["2026-03-07"],"deck":{"cards":{}},"openedUnits":)") + opened + "}";
}

template <class T>
QList<T> sorted(QList<T> list)
{
    // Sets and JSON objects give no fixed order, so lists built from them are sorted before
    // comparing.
    std::sort(list.begin(), list.end());
    return list;
}

class Progress : public ::testing::Test {
protected:
    const Calendar cal = london();
    const Date now = at(cal, 2026, 3, 7, 18);
    const FSRS fsrs;
    LearnerProgress progress;
};

}

TEST(ProgressFile, OlderFormTurnsPositionsIntoUnitIDs)
{
    // With three units given, positions 0 and 2 become u1 and u3, and position 7, past the end, is
    // dropped; the legacy field is then emptied and not written.
    const auto migrated = read(withOpened("[0, 2, 7]"), QStringList{"u1", "u2", "u3"});
    ASSERT_TRUE(migrated.has_value()) << migrated.error().message.toStdString();
    EXPECT_EQ(migrated->openedUnits, (QSet<QString>{"u1", "u3"}));
    EXPECT_TRUE(migrated->legacyOpenedUnitIndexes.isEmpty());
    const QJsonObject written = migrated->toJson().toObject();
    EXPECT_EQ(sorted(written.value("openedUnits").toVariant().toStringList()), (QStringList{"u1", "u3"}));
    EXPECT_FALSE(written.contains("legacyOpenedUnitIndexes"));

    // Without unit ids the positions cannot be placed, so they stay in legacyOpenedUnitIndexes,
    // and openedUnits is written as an empty array.
    const auto kept = read(withOpened("[0, 2]"));
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(kept->openedUnits.isEmpty());
    EXPECT_EQ(kept->legacyOpenedUnitIndexes, (QSet<qint64>{0, 2}));
    const QJsonObject keptWritten = kept->toJson().toObject();
    EXPECT_EQ(keptWritten.value("openedUnits"), QJsonArray());
    QList<qint64> positions;
    for (const auto& v : keptWritten.value("legacyOpenedUnitIndexes").toArray())
        positions.append(v.toInteger());
    EXPECT_EQ(sorted(positions), (QList<qint64>{0, 2}));

    // Read back later with the course's units, the kept positions still turn into ids.
    const auto reread = LearnerProgress::fromJson(keptWritten, QStringList{"u1", "u2", "u3"});
    ASSERT_TRUE(reread.has_value());
    EXPECT_EQ(reread->openedUnits, (QSet<QString>{"u1", "u3"}));
}

TEST(ProgressFile, OptionalKeysAndStrictness)
{
    const auto minimal = read(R"({"days":["2026-03-07","2026-03-07"],"deck":{"cards":{}}})");
    ASSERT_TRUE(minimal.has_value());
    // Repeated days collapse into one set entry; completedLessons and legacyOpenedUnitIndexes may
    // be missing or null, and openedUnits may be missing or an empty array.
    EXPECT_EQ(minimal->days, QSet<QString>{"2026-03-07"});
    EXPECT_TRUE(minimal->completedLessons.isEmpty());
    EXPECT_TRUE(minimal->openedUnits.isEmpty());
    EXPECT_TRUE(minimal->legacyOpenedUnitIndexes.isEmpty());
    EXPECT_TRUE(
        read(R"({"days":[],"deck":{"cards":{}},"completedLessons":null,"legacyOpenedUnitIndexes":null})").has_value());
    EXPECT_TRUE(read(withOpened("[]")).has_value());

    // Rejected: a missing or null days or deck, a non-string day, a deck without cards, a card
    // field of the wrong type, and wrong types for the optional lists.
    const char* bad[] = {
        R"({"deck":{"cards":{}}})",
        R"({"days":[]})",
        R"({"days":null,"deck":{"cards":{}}})",
        R"({"days":[1],"deck":{"cards":{}}})",
        R"({"days":[],"deck":{}})",
        R"({"days":[],"deck":{"cards":{"say:x":{"stability":"1"}}}})",
        R"({"days":[],"deck":{"cards":{}},"completedLessons":"a"})",
        R"({"days":[],"deck":{"cards":{}},"legacyOpenedUnitIndexes":[0.5]})",
    };
    for (const char* json : bad)
        EXPECT_FALSE(read(json).has_value()) << json;
    // openedUnits must be an array of strings or, in the older form, of whole numbers; null, a mix
    // of the two, fractions, a string and an object all fail.
    for (const char* opened : {"null", R"(["u1", 2])", "[1.5]", R"("u1")", "{}"}) {
        const auto r = read(withOpened(opened), QStringList{"u1"});
        EXPECT_FALSE(r.has_value()) << opened;
    }
}

TEST_F(Progress, FileRoundTripsExactly)
{
    // Sub-millisecond times and a phrase id holding a colon must survive the round trip unchanged.
    progress.recordSay("p1", qint64(0), now.addingSeconds(0.000123), cal);
    progress.recordUnderstand("p:2", false, now.addingSeconds(1.5), cal);
    progress.completeLesson("lesson-1", now, cal);
    progress.openUnit("u2");
    progress.legacyOpenedUnitIndexes = {4};
    const auto back = read(Json::write(progress.toJson()));
    ASSERT_TRUE(back.has_value()) << back.error().message.toStdString();
    EXPECT_EQ(*back, progress);
    EXPECT_EQ(progress.toJson().toObject().keys(),
              (QStringList{"completedLessons", "days", "deck", "legacyOpenedUnitIndexes", "openedUnits"}));
}

TEST_F(Progress, RecordingAnswers)
{
    struct Case {
        const char* name;
        void (*record)(LearnerProgress&, Date, const Calendar&);
        const char* id;
        Grade grade;
    } cases[] = {
        {"rating 0", [](LearnerProgress& p, Date n, const Calendar& c) { p.recordSay("p", qint64(0), n, c); }, "say:p",
         Grade::good},
        {"rating 1", [](LearnerProgress& p, Date n, const Calendar& c) { p.recordSay("p", 1, n, c); }, "say:p",
         Grade::hard},
        {"rating 2", [](LearnerProgress& p, Date n, const Calendar& c) { p.recordSay("p", 2, n, c); }, "say:p",
         Grade::again},
        {"rating 5", [](LearnerProgress& p, Date n, const Calendar& c) { p.recordSay("p", 5, n, c); }, "say:p",
         Grade::hard},
        {"said", [](LearnerProgress& p, Date n, const Calendar& c) { p.recordSay("p", true, n, c); }, "say:p",
         Grade::good},
        {"not said", [](LearnerProgress& p, Date n, const Calendar& c) { p.recordSay("p", false, n, c); }, "say:p",
         Grade::again},
        {"understood", [](LearnerProgress& p, Date n, const Calendar& c) { p.recordUnderstand("p", true, n, c); },
         "understand:p", Grade::good},
        {"not understood", [](LearnerProgress& p, Date n, const Calendar& c) { p.recordUnderstand("p", false, n, c); },
         "understand:p", Grade::again},
    };
    // Each answer creates one card as a first review with the grade in the table and records the
    // learner day of 7 March; say ratings map 0 to good, 1 and 5 to hard and 2 to again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LearnerProgress p;
        c.record(p, now, cal);
        EXPECT_EQ(p.deck.cards.keys(), QList<ReviewItemID>{ReviewItemID{c.id}});
        EXPECT_EQ(p.deck.cards.value(ReviewItemID{c.id}), fsrs.firstReview(c.grade, now, cal));
        EXPECT_EQ(p.days, QSet<QString>{"2026-03-07"});
    }

    // A second answer reviews the card that is there.
    progress.recordSay("p", true, now, cal);
    const CardState first = progress.deck.cards.value(ReviewItemID::say("p"));
    const Date later = at(cal, 2026, 3, 9, 8);
    progress.recordSay("p", true, later, cal);
    // The second answer, two learner days later, reviews the stored card rather than starting
    // over, and adds its own day key.
    EXPECT_EQ(progress.deck.cards.value(ReviewItemID::say("p")), fsrs.review(first, Grade::good, later, cal));
    EXPECT_EQ(progress.days, (QSet<QString>{"2026-03-07", "2026-03-09"}));
}

TEST_F(Progress, DayKeysFollowTheLearnerDay)
{
    progress.recordUnderstand("a", true, at(cal, 2026, 3, 7, 23, 50), cal);
    progress.recordUnderstand("b", true, at(cal, 2026, 3, 8, 0, 10), cal);
    // 23:50 and 00:10 fall in the same learner day, which runs until 04:00; 04:05 starts the next
    // one.
    EXPECT_EQ(progress.days, QSet<QString>{"2026-03-07"});
    progress.recordUnderstand("c", true, at(cal, 2026, 3, 8, 4, 5), cal);
    EXPECT_EQ(progress.days, (QSet<QString>{"2026-03-07", "2026-03-08"}));

    progress.completeLesson("l1", at(cal, 2026, 3, 10, 9), cal);
    EXPECT_TRUE(progress.completedLessons.contains("l1"));
    EXPECT_TRUE(progress.days.contains("2026-03-10"));
}

TEST_F(Progress, AddSayIfNewOnlyAddsMissingCards)
{
    progress.addSayIfNew("p", now, cal);
    // A new say card is a first review graded hard, due at 04:00 on the next learner day, and the
    // day is recorded.
    EXPECT_EQ(progress.deck.cards.value(ReviewItemID::say("p")), fsrs.firstReview(Grade::hard, now, cal));
    EXPECT_EQ(progress.deck.cards.value(ReviewItemID::say("p")).due, at(cal, 2026, 3, 8, 4));
    EXPECT_EQ(progress.days, QSet<QString>{"2026-03-07"});

    const LearnerProgress before = progress;
    progress.addSayIfNew("p", at(cal, 2026, 3, 12, 9), cal);
    // With the card already there, a later call changes nothing at all, not even the set of days.
    EXPECT_EQ(progress, before);
}

TEST_F(Progress, UnitOpening)
{
    const QList<UnitOutline> outlines{{"u1", {"a0"}}, {"u2", {"a", "b"}}, {"u3", {"c"}}, {"u4", {}}, {"u5", {"d"}}};
    // The first unit is open with nothing done; an id not in the outlines starts closed.
    EXPECT_TRUE(progress.isUnitOpen("u1", outlines));
    EXPECT_FALSE(progress.isUnitOpen("u3", outlines));
    EXPECT_FALSE(progress.isUnitOpen("elsewhere", outlines));

    progress.completeLesson("a", now, cal);
    EXPECT_FALSE(progress.isUnitOpen("u3", outlines));
    progress.completeLesson("b", now, cal);
    // A unit opens only once every lesson of the unit before it is complete: a alone is not
    // enough.
    EXPECT_TRUE(progress.isUnitOpen("u3", outlines));

    // u4 stays closed because u3's lesson c is not complete.
    EXPECT_FALSE(progress.isUnitOpen("u4", outlines));
    EXPECT_TRUE(progress.isUnitOpen("u5", outlines));  // the unit before has no lessons

    progress.openUnit("elsewhere");
    EXPECT_TRUE(progress.isUnitOpen("elsewhere", outlines));
    // An explicitly opened unit is open even outside the outlines, and when no outlines are given.
    EXPECT_TRUE(progress.isUnitOpen("elsewhere", {}));
}
