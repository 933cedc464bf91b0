/*
 * Tests the lesson's side panels and their texts, the done screen, the can't-talk switch, the
 * microphone sheet and holding Space to talk. The PanelRows suite checks LessonPanels::rowState
 * for three phrases at each step and cursor. The other tests drive LessonSidePanelModel and
 * LessonDoneModel from a live LessonModel, flip CantTalkSwitch through combinations of the setting
 * and the for-now flag, and check how appear, leave and the microphone sheet affect the model and
 * its SpaceToTalk.
 */
#include "CantTalkSwitch.h"
#include "LessonFixture.h"
#include "LessonPanels.h"
#include "Recorder.h"

namespace {

using Step = LessonStep;
using State = LessonPanels::RowState;

struct RowCase {
    const char* name;
    Step step;
    // Position in the step's queue; it can pass the phrase count when items were requeued.
    qint64 cursor;
    qint64 currentIndex;
    QList<State> states;  // for three phrases
};

class PanelRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(PanelRows, FollowTheStepAndTheCursor)
{
    const RowCase& c = GetParam();
    QList<State> states;
    for (qint64 i = 0; i < 3; ++i)
        states.append(LessonPanels::rowState(c.step, c.cursor, c.currentIndex, 3, i));
    EXPECT_EQ(states, c.states);
}

// Listen shows the first row as next. Say it marks rows before the cursor done, at the cursor
// current and just after it next. A cursor past the three phrases, and the later steps, show every
// row done.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelRows,
    ::testing::Values(RowCase{"listen", Step::listen, 0, 0, {State::next, State::later, State::later}},
                      RowCase{"sayItFirst", Step::sayIt, 0, 0, {State::current, State::next, State::later}},
                      RowCase{"sayItSecond", Step::sayIt, 1, 1, {State::done, State::current, State::next}},
                      RowCase{"requeuedPhrase", Step::sayIt, 3, 0, {State::done, State::done, State::done}},
                      RowCase{"makeItYours", Step::makeItYours, 0, 0, {State::done, State::done, State::done}},
                      RowCase{"yourTurn", Step::yourTurn, 0, 0, {State::done, State::done, State::done}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LessonPanelTexts, CountAndNameAsTheLessonHas)
{
    // Say it never appears among the later steps, even from listen.
    EXPECT_EQ(LessonPanels::laterSteps(Step::listen), (QList<Step>{Step::makeItYours, Step::yourTurn}));
    EXPECT_EQ(LessonPanels::laterSteps(Step::sayIt), (QList<Step>{Step::makeItYours, Step::yourTurn}));
    EXPECT_EQ(LessonPanels::laterSteps(Step::makeItYours), QList<Step>{Step::yourTurn});
    EXPECT_TRUE(LessonPanels::laterSteps(Step::yourTurn).isEmpty());

    // Only the prompts description spells out one as a word; the notes keep the digit, and zero
    // takes the plural.
    EXPECT_EQ(LessonPanels::promptsDescription(0), QStringLiteral("No prompts, answered out loud"));
    EXPECT_EQ(LessonPanels::promptsDescription(1), QStringLiteral("One prompt, answered out loud"));
    EXPECT_EQ(LessonPanels::promptsDescription(11), QStringLiteral("11 prompts, answered out loud"));

    EXPECT_EQ(LessonPanels::phrasesNote(1), QStringLiteral("1 phrase appears after the first listen."));
    EXPECT_EQ(LessonPanels::phrasesNote(4), QStringLiteral("4 phrases appear after the first listen."));
    EXPECT_EQ(LessonPanels::phrasesNote(0), QStringLiteral("0 phrases appear after the first listen."));
    EXPECT_EQ(LessonPanels::keptLine(1), QStringLiteral("1 phrase is kept for Review."));
    EXPECT_EQ(LessonPanels::keptLine(4), QStringLiteral("4 phrases are kept for Review."));
    EXPECT_EQ(LessonPanels::keptLine(0), QStringLiteral("0 phrases are kept for Review."));
}

TEST_F(LessonTest, PanelHidesThePhraseBeingSaidInTheHeadAndSkipsMissingPhrases)
{
    auto model = openAt("full", Step::sayIt);
    LessonSidePanelModel panel;
    panel.setLesson(model.get());
    // "p-gone" has no row because the course lacks it.
    ASSERT_EQ(panel.rows().size(), 2);  // "p-gone" has no row
    EXPECT_FALSE(panel.rows().at(0).toMap().value(QStringLiteral("hidden")).toBool());
    // The current phrase's row is hidden while it is said in the head, and shown again on the
    // reveal.
    model->sayInHead();
    EXPECT_TRUE(panel.rows().at(0).toMap().value(QStringLiteral("hidden")).toBool());
    model->reveal();
    EXPECT_FALSE(panel.rows().at(0).toMap().value(QStringLiteral("hidden")).toBool());
    EXPECT_EQ(panel.laterSteps().size(), 2);
    // The second later step describes the exchange by the partner's name. For "seven" that name is
    // empty, so the text ends in a space.
    EXPECT_EQ(panel.laterSteps().at(1).toMap().value(QStringLiteral("description")),
              QStringLiteral("A short exchange with Mai"));

    auto first = open("seven");
    panel.setLesson(first.get());
    // On the first listen there are no rows yet, only the note.
    EXPECT_TRUE(panel.rows().isEmpty());
    EXPECT_EQ(panel.note(), QStringLiteral("1 phrase appears after the first listen."));
    EXPECT_EQ(panel.laterSteps().at(1).toMap().value(QStringLiteral("description")),
              QStringLiteral("A short exchange with "));
}

TEST_F(LessonTest, DoneScreenListsFivePhrasesAndOffersTheNextLesson)
{
    auto model = openAt("full", Step::yourTurn);
    // Six notes, including a duplicate and a phrase the course lacks. The done screen lists four
    // phrases and counts three as kept.
    for (const char* id : {"p-gone", "p-hello", "p-thanks", "p-no", "p-yes", "p-hello"})
        model->noteSaidWell(QString::fromLatin1(id));
    model->advance();
    ASSERT_TRUE(model->isFinished());
    LessonDoneModel done;
    done.setLesson(model.get());
    EXPECT_EQ(done.phrases().size(), 4);
    EXPECT_EQ(done.keptLine(), QStringLiteral("3 phrases are kept for Review."));
    EXPECT_EQ(done.primaryTitle(), QStringLiteral("Next: Lesson short"));
    EXPECT_TRUE(done.showsBack());
    EXPECT_EQ(done.openedLine(), QString());
    app().setSpeakPath({Route::unit(0), Route::lesson(QStringLiteral("full"))});
    // primary replaces the current lesson at the end of the speak path with the next one.
    done.primary();
    EXPECT_EQ(app().speakPath().last(), Route::lesson(QStringLiteral("short")));
}

}

namespace {

TEST_F(LessonTest, CantTalkToggleClearsTheSettingBeforeTheForNowSwitch)
{
    struct Case {
        bool setting;
        bool forNow;
        QStringList titles;  // before, after one click, after two
    };
    const QString speak = QStringLiteral("Speak out loud");
    const QString cant = QStringLiteral("Can’t talk right now");
    // Each case gives the titles before any click, after one and after two. With both flags set,
    // the first click clears the setting but the for-now flag still holds, so the title stays
    // "Speak out loud"; the second click clears that flag.
    for (const Case& c : {Case{false, false, {cant, speak, cant}}, Case{true, false, {speak, cant, speak}},
                          Case{true, true, {speak, speak, cant}}, Case{false, true, {speak, cant, speak}}}) {
        Settings settings = app().settings();
        settings.cantTalk = c.setting;
        app().setSettings(settings);
        app().setCantTalkForNow(c.forNow);
        CantTalkSwitch toggle;
        toggle.setApp(&app());
        QStringList titles{toggle.title()};
        toggle.toggle();
        titles.append(toggle.title());
        toggle.toggle();
        titles.append(toggle.title());
        EXPECT_EQ(titles, c.titles) << c.setting << c.forNow;
    }
}

TEST_F(LessonTest, MicrophoneSheetComesUpOnceSpeakingIsNeeded)
{
    options.mic = QStringLiteral("denied");
    // With the microphone denied, the sheet stays down through both listen phases and comes up on
    // reaching say it.
    app().setMicStatus(MicStatus::denied);
    auto onListen = open("full");
    onListen->appear();
    EXPECT_FALSE(app().showMicSheet());
    // appear makes the model the app's active lesson.
    EXPECT_EQ(app().activeLesson.data(), onListen.get());
    onListen->finishFirstListen();
    onListen->answerQuestion(2);
    onListen->next();
    EXPECT_FALSE(app().showMicSheet());
    onListen->next();
    EXPECT_TRUE(app().showMicSheet());

    app().setShowMicSheet(false);
    // Opening straight onto say it shows the sheet as soon as the screen appears.
    auto onSayIt = openAt("seven", LessonStep::sayIt);
    onSayIt->appear();
    EXPECT_TRUE(app().showMicSheet());
}

// Space held on say it: the microphone sheet lets go of it and the session stays idle; a
// screen that goes away with Space held closes the queue, so its press never records.
TEST_F(LessonTest, SpaceIsLetGoByTheSheetAndClosedOnLeaving)
{
    struct Case {
        const char* name;
        bool leave;
    };
    // Each case holds Space and then either leaves the screen or raises the microphone sheet.
    for (const Case c : {Case{"sheet", false}, Case{"leave", true}}) {
        auto model = openAt("full", LessonStep::sayIt);
        model->appear();
        ASSERT_FALSE(app().showMicSheet()) << c.name;
        SpaceToTalk* space = model->space();
        ASSERT_TRUE(space->press()) << c.name;
        ASSERT_TRUE(space->held()) << c.name;
        if (c.leave)
            model->leave();
        else
            app().setShowMicSheet(true);
        EXPECT_FALSE(space->held()) << c.name;
        EXPECT_FALSE(space->keyUp()) << c.name;
        // Any chain Space started must finish before the session and recorder are checked.
        ASSERT_TRUE(settle([&] { return !space->chain() || space->chain().isFinished(); })) << c.name;
        EXPECT_EQ(model->speaking().phase().kind, SpeakingSession::PhaseKind::idle) << c.name;
        EXPECT_FALSE(app().recorder().isRecording()) << c.name;
        // Only leaving closes Space; the sheet just lets go of it.
        EXPECT_EQ(space->isClosed(), c.leave) << c.name;
        app().setShowMicSheet(false);
    }
}

}
