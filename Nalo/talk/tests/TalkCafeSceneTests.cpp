/*
 * Runs the shipped course's café Talk scene from start to end through a full AppModel built on the
 * fixture's virtual clock, scheduler and scripted services. The course is loaded once from the
 * source bundle. The test marks every lesson of units 1 to 3 complete, opens the scene and walks
 * the preparation. It then speaks up to four lines and finishes, checking review cards, voiced
 * lines, kept phrases and the stored done list. Consent and progress are set before the session is
 * made, and finish comes before anything that is kept is checked.
 */
#include "Player.h"
#include "TalkFixture.h"
#include "TestData.h"

namespace {

// The course sits in a function-local static, so it is loaded once per test process. A load
// failure is reported through ADD_FAILURE, and an empty Course is handed back in its place.
const Course& shippedCourse()
{
    static const Course course = [] {
        // The path climbs four folders from the test data folder to the course bundle in the
        // source tree.
        auto loaded = CourseLoader::load(CourseBundle{QDir::cleanPath(
            TestData::folder() + QStringLiteral("/../../../../NaloKit/NaloCourse/NaloKit_NaloCourse.bundle"))});
        if (!loaded) ADD_FAILURE() << CourseLoader::message(loaded.error()).toStdString();
        return loaded.value_or(Course{});
    }();
    return course;
}

// The café scene from the Talk list to its end, through the app model with the scripted
// client and the scripted recogniser, Space pressed and released on each line.
TEST_F(Talk, TheCafeSceneRunsFromPreparationToItsEnd)
{
    // The options are read when AppModel is constructed, so the scripted Talk client has to be
    // chosen before make_unique.
    options.fakeTalk = true;
    model = std::make_unique<AppModel>(
        options, shippedCourse(), defaults, ProgressStore{dir.path() + QStringLiteral("/progress.json"), {}},
        TakeStore(dir.path() + QStringLiteral("/takes")), Calendar{}, [this] { return clock; },
        AppModel::Platform{scheduler, audio, output,
                           CourseAudio(QUrl::fromLocalFile(dir.path() + QStringLiteral("/audio")))});
    model->setConsent(DataConsent{DataConsent::Answer::agreed, DataConsent::Answer::agreed});
    LearnerProgress progress = model->progress();
    // Every lesson of units numbered 3 or lower is completed at the fixed clock, and the progress
    // is stored back into the model as a whole.
    for (const Unit& unit : shippedCourse().units())
        if (unit.number <= 3)
            for (const Lesson& lesson : unit.lessons)
                progress.completeLesson(lesson.id, clock, Calendar{});
    model->setProgress(progress);

    model->openTalkScene(QStringLiteral("cafe"));
    // Opening the scene pushes exactly one Talk route for it.
    ASSERT_EQ(model->talkPath(), QList<Route>{Route::talk(QStringLiteral("cafe"))});
    std::unique_ptr<TalkSession> s = TalkServices::makeSession(*model, QStringLiteral("cafe"));
    ASSERT_TRUE(s);
    ASSERT_EQ(s->stage(), TalkSession::Stage::prep);
    ASSERT_EQ(s->phrases().size(), 5);

    // Waits until the player is silent, so the learner never talks over a clip. Space is then
    // pressed and released, and each step's task must finish successfully.
    const auto speak = [&](SpeakingSession* speaking) {
        settle([&] { return !app().player().playingID(); });
        ASSERT_TRUE(run(speaking->press()));
        ASSERT_TRUE(run(speaking->release()));
    };
    // Each pass speaks the current phrase and moves on, until advancePrep after the last of the
    // five phrases leaves the prep stage.
    while (s->stage() == TalkSession::Stage::prep) {
        speak(s->prepSpeaking());
        s->advancePrep();
    }
    // The checked preparation attempts have already added a Say review card for every scene
    // phrase.
    for (const Phrase& phrase : s->phrases())
        EXPECT_TRUE(app().progress().deck.cards.contains(ReviewItemID::say(phrase.id))) << phrase.id.toStdString();

    for (int line = 1; line <= 4 && !s->done(); ++line) {
        SCOPED_TRACE(line);
        speak(s->speaking());
        // Waits for the line to be counted and the reply to be in before settleTurn drains the
        // remaining work.
        settle([&] { return s->learnerLineCount() == line && !s->answering(); });
        settleTurn(*s);
        ASSERT_EQ(s->entries().size(), 1 + 2 * line);
        EXPECT_EQ(s->met().size(), line);
    }
    EXPECT_TRUE(s->done());
    EXPECT_EQ(s->entries().back().english, QStringLiteral("Thank you very much."));
    // Five voiced lines: the opening and one reply to each of the four learner lines.
    ASSERT_TRUE(settle([&] { return s->voiced().size() == 5; }));

    // false means the conversation was not ended early by the learner. Keeping the phrases runs as
    // a separate task.
    s->finish(false);
    ASSERT_TRUE(settle([&] { return s->keepTask().isFinished(); }));
    ASSERT_EQ(s->kept().size(), 3);
    for (const Phrase& phrase : s->kept())
        EXPECT_TRUE(app().progress().deck.cards.contains(ReviewItemID::say(phrase.id)));
    EXPECT_TRUE(app().talkDone().contains(QStringLiteral("cafe")));
    // The done scene is also written to the defaults store under this key.
    EXPECT_EQ(defaults.stringArray(QStringLiteral("nalo.talkDone")), QStringList{QStringLiteral("cafe")});
    s->leave();
}

}
