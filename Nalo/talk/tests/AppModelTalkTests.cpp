/*
 * Tests how the app model gates Talk. It checks which block and notice apply under given consent,
 * microphone, setting and rest states, and which scene rows open as units are finished. It also
 * checks how opening a scene goes through the Talk consent prompt, how finished scenes are stored,
 * and which talk client a normal run or a screenshot run gets. Every test shares the Talk
 * fixture's app(), clock, defaults and start().
 */
#include "LiveTalkClient.h"
#include "RestingEnd.h"
#include "TalkFixture.h"

namespace {

using Answer = DataConsent::Answer;

TEST_F(Talk, TheFirstBlockThatAppliesWinsAndWordsTheNotice)
{
    // The expected notice names 00:03 for a rest that ends at 00:02:30, so the notice shows the
    // next whole minute.
    const QString restEnd = QStringLiteral("until ") + RestingEnd::clock(QTime(0, 3));
    // Several cases make two blocks apply at once, so the expected block shows which one wins. For
    // example, talk declined plus no microphone gives talkDeclined, not noMicrophone.
    const struct {
        const char* name;
        std::function<void(AppModel&)> make;
        std::optional<TalkBlock> block;
        std::optional<TalkNotice> notice;
        const char* withName;  // the block's sentence on a scene screen
    } cases[] = {
        {"nothing", [](AppModel&) {}, std::nullopt, std::nullopt, nullptr},
        {"talk declined, no microphone",
         [](AppModel& a) {
             // The second answer is the Talk consent and the first is the speech-check consent.
             // Declining the second gives talkDeclined here, and declining the first gives
             // speechChecksOff in the next case.
             a.setConsent({Answer::agreed, Answer::declined});
             a.setNoMicrophone(true);
         },
         TalkBlock::talkDeclined,
         TalkNotice{QStringLiteral("Talk is closed: the AI partner was not agreed to. You can turn it on in Settings."),
                    QStringLiteral("Open Settings"), false},
         "Talk with the AI partner is off. Turn it on in Settings to talk with Mika."},
        {"speech declined, microphone denied",
         [](AppModel& a) {
             a.setConsent({Answer::declined, Answer::agreed});
             a.setMicStatus(MicStatus::denied);
         },
         TalkBlock::speechChecksOff,
         TalkNotice{
             QStringLiteral(
                 "Talk needs the microphone and speaking checks. Turn on Check my speech in Settings to use Talk."),
             QStringLiteral("Open Settings"), false},
         nullptr},
        {"microphone denied", [](AppModel& a) { a.setMicStatus(MicStatus::denied); }, TalkBlock::microphoneDenied,
         TalkNotice{QStringLiteral("Talk needs the microphone. Allow it in Settings to use Talk."),
                    QStringLiteral("Open Settings"), true},
         nullptr},
        {"no microphone", [](AppModel& a) { a.setNoMicrophone(true); }, TalkBlock::noMicrophone,
         TalkNotice{QStringLiteral("This computer has no microphone to hear you. Connect one to use Talk."),
                    std::nullopt, false},
         "This computer has no microphone to hear you. Connect one to talk with Mika."},
        {"can't talk",
         [](AppModel& a) {
             Settings s = a.settings();
             s.cantTalk = true;
             a.setSettings(s);
         },
         TalkBlock::cantTalk,
         TalkNotice{QStringLiteral(
                        "Can’t talk right now is on, and Talk is spoken. Turn it off in Settings when you can talk."),
                    QStringLiteral("Open Settings"), false},
         nullptr},
        {"resting", [this](AppModel& a) { a.setRestingUntil(clock.addingSeconds(90)); }, TalkBlock::speechResting,
         TalkNotice{QStringLiteral("Speaking checks are resting ") + restEnd
                        + QStringLiteral(", so Talk is too. Lessons keep working."),
                    std::nullopt, false},
         nullptr},
        {"can't talk for now only", [](AppModel& a) { a.setCantTalkForNow(true); }, std::nullopt, std::nullopt,
         nullptr},
    };
    // Each case starts from a fresh model with every persisted key removed, so one case's consent
    // or settings cannot carry into the next. The last case shows that cantTalkForNow alone raises
    // no block, unlike the cantTalk setting.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset per case because the resting case adds 90 seconds to this clock.
        clock = Date::fromSecondsSince1970(60);  // 00:01 UTC: a rest of 90 s ends today, at 00:02:30
        model.reset();
        for (const QString& key : AppModel::persistedKeys())
            defaults.removeObject(key);
        start();
        c.make(app());
        EXPECT_EQ(app().talkBlock(), c.block);
        EXPECT_EQ(app().talkNotice(), c.notice);
        if (c.withName) {
            // Dereferencing is sound here because every case that has a withName sentence also
            // expects a block.
            EXPECT_EQ(app().talkBlockMessage(*c.block, QStringLiteral("Mika")), QString::fromUtf8(c.withName));
        }
    }
}

TEST_F(Talk, RowsOpenWhenTheirUnitIsDone)
{
    // All three are copies of the fixture scene. "one" keeps its unit, whose three lessons are l1a
    // to l1c, and "none" points at unit 9.
    TalkSceneInfo one = scene(), two = scene(), none = scene();
    one.id = QStringLiteral("one");
    two.id = QStringLiteral("two");
    two.unitNumber = 2;
    none.id = QStringLiteral("none");
    none.unitNumber = 9;
    app().setTalkScenes({one, two, none});
    LearnerProgress progress = app().progress();
    for (const char* lesson : {"l1a", "l1b"})
        progress.completeLesson(QString::fromLatin1(lesson), clock, Calendar{});
    app().setProgress(progress);
    EXPECT_FALSE(app().isTalkSceneOpen(QStringLiteral("one")));  // one lesson left
    progress.completeLesson(QStringLiteral("l1c"), clock, Calendar{});
    app().setProgress(progress);
    // "two" is marked done while its unit's lessons are not finished, so its row comes out done
    // but not open.
    app().markTalkSceneDone(QStringLiteral("two"));
    const QList<TalkRow> rows = app().talkRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (TalkRow{one, true, false}));
    EXPECT_EQ(rows[1], (TalkRow{two, false, true}));  // unit 2's lessons are not done
    EXPECT_EQ(rows[2], (TalkRow{none, false, false}));
    EXPECT_FALSE(app().isTalkSceneOpen(QStringLiteral("nowhere")));
    // makeSession fails only for an unknown id. It still makes a session for the closed scene
    // "none".
    EXPECT_FALSE(TalkServices::makeSession(app(), QStringLiteral("nowhere")));
    EXPECT_TRUE(TalkServices::makeSession(app(), QStringLiteral("none")));  // openness is the screens' business
}

TEST_F(Talk, OpeningAScenePassesTheTalkConsentFirst)
{
    TalkSceneInfo open = scene(), closed = scene();
    closed.id = QStringLiteral("closed");
    closed.unitNumber = 2;
    app().setTalkScenes({open, closed});
    LearnerProgress progress = app().progress();
    for (const char* lesson : {"l1a", "l1b", "l1c"})
        progress.completeLesson(QString::fromLatin1(lesson), clock, Calendar{});
    app().setProgress(progress);
    // The Talk consent is left unasked, so opening an open scene has to ask first.
    app().setConsent({Answer::agreed, Answer::unasked});

    // A closed scene is ignored outright: no prompt appears and nothing is left pending.
    app().openTalkScene(QStringLiteral("closed"));
    EXPECT_FALSE(app().showTalkConsent());
    EXPECT_FALSE(app().pendingTalkScene);

    app().openTalkScene(QStringLiteral("cafe"));
    EXPECT_TRUE(app().showTalkConsent());
    EXPECT_EQ(app().pendingTalkScene, QStringLiteral("cafe"));
    // Two unrelated routes are set up front to show that agreeing replaces the whole path with the
    // pending scene's route.
    app().setTalkPath({Route::talk(QStringLiteral("x")), Route::talk(QStringLiteral("y"))});
    app().agreeToTalk();
    EXPECT_FALSE(app().showTalkConsent());
    EXPECT_EQ(app().tab(), AppTab::talk);
    EXPECT_EQ(app().talkPath(), QList<Route>{Route::talk(QStringLiteral("cafe"))});
    EXPECT_FALSE(app().pendingTalkScene);
    // Agreement is written to defaults, not just held in the model.
    EXPECT_EQ(DataConsent::load(defaults).talk, Answer::agreed);

    app().setTab(AppTab::speak);
    app().openTalkScene(QStringLiteral("cafe"));  // agreed: straight there
    EXPECT_EQ(app().tab(), AppTab::talk);

    // The Talk consent goes back to unasked, to test the decline path. Declining leaves the
    // learner on the tab they came from.
    app().setConsent({Answer::agreed, Answer::unasked});
    app().setTab(AppTab::speak);
    app().openTalkScene(QStringLiteral("cafe"));
    app().declineTalk();
    EXPECT_EQ(app().consent().talk, Answer::declined);
    EXPECT_EQ(app().tab(), AppTab::speak);
    EXPECT_FALSE(app().showTalkConsent());
    EXPECT_FALSE(app().pendingTalkScene);
}

TEST_F(Talk, FinishedScenesAreStoredOnceAndSorted)
{
    // The repeated "hotel" is stored once, and the stored array comes out sorted even though
    // "cafe" was added second.
    app().markTalkSceneDone(QStringLiteral("hotel"));
    app().markTalkSceneDone(QStringLiteral("cafe"));
    app().markTalkSceneDone(QStringLiteral("hotel"));
    EXPECT_EQ(defaults.stringArray(QStringLiteral("nalo.talkDone")),
              (QStringList{QStringLiteral("cafe"), QStringLiteral("hotel")}));

    const Phrase thanks = *app().course().phrase(QStringLiteral("p-thanks"));
    // Two copies of the same phrase make one card with one rep, not two reps.
    app().addKeptToReview({thanks, thanks});
    EXPECT_EQ(app().progress().deck.cards.value(ReviewItemID::say(thanks.id)).reps, 1);
}

TEST_F(Talk, ANormalRunTalksThroughTheRelay)
{
    // Default launch options select the live client.
    options = LaunchOptions{};
    start();
    EXPECT_NE(dynamic_cast<LiveTalkClient*>(&TalkServices::client(app())), nullptr);
}

TEST_F(Talk, AScreenshotRunWritesNothing)
{
    // A screenshot run keeps finished scenes in memory but writes none to defaults, and it uses
    // the fake client.
    options.screen = QStringLiteral("talk");
    start();
    app().markTalkSceneDone(QStringLiteral("cafe"));
    app().openTalkScene(QStringLiteral("cafe"));
    EXPECT_TRUE(app().talkDone().contains(QStringLiteral("cafe")));
    EXPECT_FALSE(defaults.object(QStringLiteral("nalo.talkDone")));
    EXPECT_NE(dynamic_cast<FakeTalkClient*>(&TalkServices::client(app())), nullptr);
}

}
