/*
 * Tests the home screen's parts: the page layout for a window width, the continue card's step
 * bars, the fill width of one step bar, the segmented choice's picking and arrow keys, unit card
 * badges and labels, and the home and unit page models. Most tests are tables of inputs and
 * expected results, with each case's name or input streamed into its failure message. The model
 * tests take an app from the ShellTest fixture, hand it to a model with setApp, then change
 * progress or positions on the app and read the model again. This shows the models follow the
 * app's changes without being given the app a second time.
 */
#include "ShellFixture.h"

#include "CourseLines.h"
#include "HomeContent.h"
#include "PageLayout.h"
#include "SegmentedChoice.h"
#include "SpeakHomeModel.h"
#include "StepBarFill.h"
#include "UnitPageModel.h"

#include "SignalCounter.h"

#include <cmath>
#include <limits>

namespace {

// Each width maps to a whole Layout of three numbers. In every row the first is the width less
// twice the second: 1600 − 2 × 140 = 1320, 700 − 2 × 32 = 636.
TEST(HomeLayout, WidthsMarginsAndColumns)
{
    struct Case {
        double width;
        PageLayout::Layout layout;
    };
    const Case cases[] = {
        {700, {636, 32, 2}}, {900, {836, 32, 3}}, {1100, {1036, 32, 3}}, {1200, {1120, 40, 4}}, {1600, {1320, 140, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageLayout::layout(c.width), c.layout) << c.width;
}

// The bar fraction comes from the saved position. In the listen step it is the phase over three (2
// gives 2/3). Otherwise it is the cursor over the queue's length (1 of 4 gives 0.25). An empty
// queue gives 0 rather than a division by zero, and a cursor past the end stops at 1.
TEST(ContinueCardBars, FollowTheSavedPosition)
{
    LessonPosition listen;
    listen.listenPhase = 2;
    LessonPosition emptyQueue;
    emptyQueue.step = LessonStep::makeItYours;
    LessonPosition sayIt;
    sayIt.step = LessonStep::sayIt;
    sayIt.queue = {0, 1, 2, 3};
    sayIt.cursor = 1;
    LessonPosition past;
    past.step = LessonStep::yourTurn;
    past.queue = {0};
    past.cursor = 3;
    struct Case {
        const char* name;
        std::optional<LessonPosition> position;
        HomeContent::Bars bars;
    };
    const Case cases[] = {
        {"none", std::nullopt, {LessonStep::listen, 0}},
        {"listen phase 2", listen, {LessonStep::listen, 2.0 / 3}},
        {"empty queue", emptyQueue, {LessonStep::makeItYours, 0}},
        {"cursor over queue", sayIt, {LessonStep::sayIt, 0.25}},
        {"cursor past the end", past, {LessonStep::yourTurn, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HomeContent::bars(c.position), c.bars) << c.name;
    // The card's button reads Continue only when told a lesson is under way.
    EXPECT_EQ(HomeContent::startTitle(false), QStringLiteral("Start"));
    EXPECT_EQ(HomeContent::startTitle(true), QStringLiteral("Continue"));
}

// Steps before the current one fill the bar and later ones leave it empty; the current step fills
// width × fraction. Zero, negative and NaN fractions all give the same sliver, 8 of 100. On a
// 30-wide bar that sliver is 3, not 30 × 0.08 = 2.4. Fractions above 1 fill the bar.
TEST(StepBars, FillTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        LessonStep step, current;
        double fraction, width, fill;
    };
    const Case cases[] = {
        {"earlier step full", LessonStep::listen, LessonStep::sayIt, 0.5, 100, 100},
        {"later step empty", LessonStep::makeItYours, LessonStep::sayIt, 0.5, 100, 0},
        {"current half", LessonStep::sayIt, LessonStep::sayIt, 0.5, 100, 50},
        {"zero shows a sliver", LessonStep::listen, LessonStep::listen, 0, 100, 8},
        {"negative like 0.08", LessonStep::listen, LessonStep::listen, -1, 100, 8},
        {"not a number like 0.08", LessonStep::listen, LessonStep::listen, nan, 100, 8},
        {"one or more full", LessonStep::yourTurn, LessonStep::yourTurn, 1.5, 100, 100},
        {"narrow bar at least 3", LessonStep::listen, LessonStep::listen, 0, 30, 3},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(StepBarFill::width(c.step, c.current, c.fraction, c.width), c.fill) << c.name;
    // The label counts steps in the order listen, say it, make it yours, your turn, so make it
    // yours is 3 of 4.
    EXPECT_EQ(StepBarFill::accessibleLabel(LessonStep::makeItYours), QStringLiteral("Make it yours, step 3 of 4"));
}

// pick reports only indices below the enabled count and inside the titles. With one enabled,
// pick(1) is dropped and pick(0) is reported. With four enabled, the selected index is still
// reported, while 4 and −1 are dropped. That leaves {0, 0, 1}.
TEST(Segments, EnabledByReachedAndPickedOnlyWhenPossible)
{
    SegmentedChoice steps;
    steps.setTitles({QStringLiteral("Listen"), QStringLiteral("Say it"), QStringLiteral("Make it yours"),
                     QStringLiteral("Your turn")});
    steps.setEnabledCount(1);  // a new lesson: only Listen
    QList<int> picked;
    QObject::connect(&steps, &SegmentedChoice::picked, [&](int index) { picked.append(index); });
    steps.pick(1);
    steps.pick(0);
    steps.setEnabledCount(4);  // reached your turn, on say it
    steps.setSelected(1);
    steps.pick(0);
    steps.pick(1);  // the selected one: reported, the lesson ignores it
    steps.pick(4);
    steps.pick(-1);
    EXPECT_EQ(picked, (QList<int>{0, 0, 1}));
}

// step moves from the selected segment by delta and reports the nearest pickable one, or nothing.
// With enabledCount −1 only the ends stop a step. With 2, stepping right from 1 reports nothing
// because every later segment is unreached. Stepping left from 3 skips the unreached 2 and lands
// on 1.
TEST(Segments, ArrowsPickTheNearestPickableSegmentAndStopAtTheEnds)
{
    struct Case {
        const char* name;
        int enabledCount;
        int selected;
        int delta;
        QList<int> picked;
    };
    const Case cases[] = {
        {"right", -1, 1, 1, {2}},
        {"left", -1, 1, -1, {0}},
        {"right at the end", -1, 4, 1, {}},
        {"left at the start", -1, 0, -1, {}},
        {"right onto a segment not reached", 2, 1, 1, {}},
        {"left from beyond the reached ones", 2, 3, -1, {1}},
    };
    for (const Case& c : cases) {
        // A new choice and a new picked list per case keep one case's selection and reports out of
        // the next.
        SegmentedChoice tabs;
        tabs.setTitles({QStringLiteral("General"), QStringLiteral("Microphone"), QStringLiteral("Talk"),
                        QStringLiteral("Privacy"), QStringLiteral("Updates")});
        tabs.setEnabledCount(c.enabledCount);
        tabs.setSelected(c.selected);
        QList<int> picked;
        QObject::connect(&tabs, &SegmentedChoice::picked, [&](int index) { picked.append(index); });
        tabs.step(c.delta);
        EXPECT_EQ(picked, c.picked) << c.name;
    }
}

// Unit cards.

HomeModel::UnitRow row(qint64 number, qint64 lessons, bool open, qint64 done)
{
    // The lessons are default Lesson values: the cases below depend only on how many there are and
    // on the done count.
    HomeModel::UnitRow row;
    row.unit.number = number;
    row.unit.title = QStringLiteral("Café");
    for (qint64 i = 0; i < lessons; ++i)
        row.unit.lessons.append(Lesson{});
    row.isOpen = open;
    row.done = done;
    return row;
}

// A closed unit has no badge, and its label names the unit before it (3 gives unit 2). An open
// unit with nothing done has no badge. A partly done unit gets a ring and a "done of total" count.
// A fully done unit, including one with no lessons (0 of 0), gets a check.
TEST(UnitCard, BadgesAndAccessibilityLabels)
{
    struct Case {
        const char* name;
        HomeModel::UnitRow row;
        HomeContent::Badge badge;
        QString label;
    };
    const Case cases[] = {
        {"closed", row(3, 5, false, 0), HomeContent::Badge::none,
         QStringLiteral("Unit 3, Café. Opens when unit 2 is done.")},
        {"open, nothing done", row(3, 5, true, 0), HomeContent::Badge::none, QStringLiteral("Unit 3, Café")},
        {"started", row(3, 5, true, 2), HomeContent::Badge::ring, QStringLiteral("Unit 3, Café. 2 of 5 lessons done.")},
        {"finished", row(3, 4, true, 4), HomeContent::Badge::check, QStringLiteral("Unit 3, Café. Done.")},
        {"no lessons", row(4, 0, true, 0), HomeContent::Badge::check, QStringLiteral("Unit 4, Café. Done.")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HomeContent::badge(c.row), c.badge) << c.name;
        EXPECT_EQ(HomeContent::accessibleLabel(c.row), c.label) << c.name;
    }
}

// A line whose markup is refused (an unclosed brace) still yields words but does not join
// particles. A well-formed line with a braced word and its reading joins particles and carries
// romaji.
TEST(UnitCard, RefusedMarkupStillShowsAsPlainWordsWithoutRomaji)
{
    const QVariantMap line = CourseLines::japaneseLine(testCourse(), QStringLiteral("{壊れ"));
    EXPECT_FALSE(line.value(QStringLiteral("joinsParticles")).toBool());
    EXPECT_FALSE(line.value(QStringLiteral("words")).value<QList<MarkupWord>>().isEmpty());
    const QVariantMap parsed = CourseLines::japaneseLine(testCourse(), QStringLiteral("お{水|みず} を ください"));
    EXPECT_TRUE(parsed.value(QStringLiteral("joinsParticles")).toBool());
    EXPECT_TRUE(parsed.value(QStringLiteral("romaji")).isValid());
}

// The home.

TEST_F(ShellTest, TheHomeFollowsTheProgressAndThePositions)
{
    // Before any progress or position, the current lesson is the course's first, its button says
    // Start, and the home lists all four units.
    auto app = start();
    SpeakHomeModel home;
    home.setApp(app.get());
    ASSERT_TRUE(home.hasCurrent());
    EXPECT_EQ(home.current().value(QStringLiteral("lessonID")).toString(), QStringLiteral("l1a"));
    EXPECT_EQ(home.current().value(QStringLiteral("buttonTitle")).toString(), QStringLiteral("Start"));
    EXPECT_EQ(home.current().value(QStringLiteral("unitLine")).toString(), QStringLiteral("Unit 1, Greetings"));
    ASSERT_EQ(home.units().size(), 4);

    // A saved position at say it, with cursor 1 of a two-item queue, turns the button to Continue.
    // It reports step index 1 and fraction 1 / 2.
    LessonPosition position;
    position.step = LessonStep::sayIt;
    position.queue = {0, 1};
    position.cursor = 1;
    app->setPositions({{QStringLiteral("l1a"), position}});
    EXPECT_EQ(home.current().value(QStringLiteral("buttonTitle")).toString(), QStringLiteral("Continue"));
    EXPECT_EQ(home.current().value(QStringLiteral("step")).toInt(), 1);
    EXPECT_DOUBLE_EQ(home.current().value(QStringLiteral("fraction")).toDouble(), 0.5);

    // Completing l1a moves the current lesson to l1b. The first unit's ring then shows one of its
    // three lessons done.
    LearnerProgress progress;
    progress.completedLessons = {QStringLiteral("l1a")};
    app->setProgress(progress);
    EXPECT_EQ(home.current().value(QStringLiteral("lessonID")).toString(), QStringLiteral("l1b"));
    const QVariantMap first = home.units()[0].toMap();
    EXPECT_EQ(first.value(QStringLiteral("badge")).toString(), QStringLiteral("ring"));
    EXPECT_NEAR(first.value(QStringLiteral("fraction")).toDouble(), 1.0 / 3, 1e-9);

    // openUnit leaves the speak path holding the unit route alone; replayOnboarding sets the app's
    // replay flag.
    home.openUnit(0);
    EXPECT_EQ(app->speakPath(), QList<Route>{Route::unit(0)});
    home.replayOnboarding();
    EXPECT_TRUE(app->replayingOnboarding());
}

TEST_F(ShellTest, AFinishedCourseShowsTheDoneMessage)
{
    // With every lesson of every unit completed there is no current lesson, yet all four units
    // still show.
    auto app = start();
    LearnerProgress progress;
    for (const Unit& unit : app->course().units())
        for (const Lesson& lesson : unit.lessons)
            progress.completedLessons.insert(lesson.id);
    app->setProgress(progress);
    SpeakHomeModel home;
    home.setApp(app.get());
    EXPECT_FALSE(home.hasCurrent());
    EXPECT_EQ(home.units().size(), 4);
}

// The unit page.

TEST_F(ShellTest, TheUnitPageMarksCurrentAndDoneLessons)
{
    // l1a is done and keeps a leftover position, while l1b has one too. Only the first lesson not
    // done becomes current and shows Continue; the done one shows no mark.
    auto app = start();
    LearnerProgress progress;
    progress.completedLessons = {QStringLiteral("l1a")};
    app->setProgress(progress);
    app->setPositions({{QStringLiteral("l1a"), LessonPosition{}}, {QStringLiteral("l1b"), LessonPosition{}}});
    UnitPageModel page;
    page.setApp(app.get());
    page.setIndex(0);
    ASSERT_TRUE(page.valid());
    EXPECT_EQ(page.title(), QStringLiteral("Greetings"));
    ASSERT_EQ(page.lessons().size(), 3);
    const QVariantMap done = page.lessons()[0].toMap();
    const QVariantMap current = page.lessons()[1].toMap();
    const QVariantMap later = page.lessons()[2].toMap();
    EXPECT_TRUE(done.value(QStringLiteral("isDone")).toBool());
    EXPECT_EQ(done.value(QStringLiteral("mark")).toString(), QString());  // a leftover position
    EXPECT_TRUE(current.value(QStringLiteral("isCurrent")).toBool());
    EXPECT_EQ(current.value(QStringLiteral("mark")).toString(), QStringLiteral("Continue"));
    EXPECT_FALSE(later.value(QStringLiteral("isCurrent")).toBool());
    EXPECT_EQ(later.value(QStringLiteral("mark")).toString(), QString());
    // A say-it id the course lacks gives an empty item, not an error.
    EXPECT_EQ(done.value(QStringLiteral("phrases")).toList().size(), 2);

    page.setIndex(1);  // the next lesson lies in another unit
    for (const QVariant& lesson : page.lessons())
        EXPECT_FALSE(lesson.toMap().value(QStringLiteral("isCurrent")).toBool());

    // Opening a lesson appends its route, so the path's last entry is checked.
    page.openLesson(QStringLiteral("l2a"));
    EXPECT_EQ(app->speakPath().last(), Route::lesson(QStringLiteral("l2a")));
}

TEST_F(ShellTest, AUnitIndexOutsideTheCourseGivesAnEmptyPage)
{
    auto app = start();
    UnitPageModel page;
    page.setApp(app.get());
    // −1 lies before the first unit, 4 is one past the last of four, and 99 is far out. Each must
    // give an invalid page with no lessons and no title.
    for (const int index : {-1, 4, 99}) {
        page.setIndex(index);
        EXPECT_FALSE(page.valid()) << index;
        EXPECT_TRUE(page.lessons().isEmpty()) << index;
        EXPECT_EQ(page.title(), QString()) << index;
    }
}

}

namespace {

TEST_F(ShellTest, TheHerosLabelSitsTrailingOnlyForYakitori)
{
    for (const auto& [place, trailing] : {std::pair{"yakitori", true}, std::pair{"cafe", false}}) {
        // Each run starts from a fresh test course with only the first unit's place replaced.
        // startWith then builds the app from that course.
        Course course = testCourse();
        QList<Unit> units = course.units();
        units[0].place = QString::fromUtf8(place);
        course.setUnits(units);
        auto app = startWith(course);
        UnitPageModel page;
        page.setApp(app.get());
        page.setIndex(0);
        EXPECT_EQ(page.trailingLabel(), trailing) << place;
        // Every place has its picture: the hero shows the wide one either way.
        EXPECT_EQ(page.photograph(), QStringLiteral("place-%1-wide").arg(QString::fromUtf8(place))) << place;
    }
}

}
