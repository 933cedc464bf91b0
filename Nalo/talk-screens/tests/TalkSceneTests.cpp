/*
 * Tests the Talk scene screen at three levels: the static TalkSceneContent functions, the
 * TalkSceneModel, and the QML TalkSceneHost. The TalkSceneContent functions take a stage and an
 * optional block and return the content, the toolbar action, the Space token and the wording. The
 * TalkSceneModel ties a scene ID to a session in the app and drives skip, end and done. The
 * TalkSceneHost is built in a QQmlEngine with the app passed in. Every test works on the fixture's
 * app(), its single "cafe" scene() and its virtual scheduler, so timing is stepped by hand rather
 * than waited for.
 */
#include "../../talk/tests/TalkFixture.h"

#include "TalkSceneContent.h"
#include "TalkSceneModel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

// Through the visual tree: repeaters, loaders and stack views don't own their items.
QQuickItem* findItem(QQuickItem* from, const QString& name)
{
    // Searches depth-first in pre-order and returns the first match. It does no visibility check,
    // so an item on a stage that is currently hidden is still found.
    if (from->objectName() == name) return from;
    for (QQuickItem* child : from->childItems())
        if (QQuickItem* found = findItem(child, name)) return found;
    return nullptr;
}

using Stage = TalkSession::Stage;
using Content = TalkSceneContent::Content;
using Action = TalkSceneContent::Action;

TEST(TalkSceneContent, StageContentAndToolbarByStageAndBlock)
{
    // Each row gives a stage and an optional block, with the content and toolbar action expected
    // for them. A block replaces the content in prep and scene but not in end. Under a block, prep
    // keeps "skip" while scene loses its "end".
    const struct {
        Stage stage;
        std::optional<TalkBlock> block;
        Content content;
        Action action;
    } cases[] = {
        {Stage::prep, std::nullopt, Content::prep, Action::skip},
        {Stage::prep, TalkBlock::noMicrophone, Content::blocked, Action::skip},  // "Skip" stays under a block
        {Stage::scene, std::nullopt, Content::scene, Action::end},
        {Stage::scene, TalkBlock::talkDeclined, Content::blocked, Action::none},
        {Stage::end, std::nullopt, Content::end, Action::none},
        {Stage::end, TalkBlock::microphoneDenied, Content::end, Action::none},  // the summary wins
    };
    // Both functions are static and pure, so the same row checks content and action independently.
    for (const auto& c : cases) {
        EXPECT_EQ(TalkSceneContent::content(c.stage, c.block), c.content);
        EXPECT_EQ(TalkSceneContent::action(c.stage, c.block), c.action);
    }
}

TEST(TalkSceneContent, WordsAndCounts)
{
    // The token joins the stage name and two numbers with dashes: scene, 2, 5 gives "scene-2-5".
    EXPECT_EQ(TalkSceneContent::spaceToken(Stage::prep, 0, 0), QStringLiteral("prep-0-0"));
    EXPECT_EQ(TalkSceneContent::spaceToken(Stage::scene, 2, 5), QStringLiteral("scene-2-5"));
    // The counter is one-based (index 1 of 3 reads "Phrase 2 of 3"). The next title becomes "Start
    // the scene" only at index count-1, which covers a single-phrase preparation at index 0.
    const struct {
        qint64 index, count;
        const char* counter;
        const char* next;
    } prep[] = {
        {0, 1, "Phrase 1 of 1", "Start the scene"},
        {0, 3, "Phrase 1 of 3", "Next"},
        {1, 3, "Phrase 2 of 3", "Next"},
        {2, 3, "Phrase 3 of 3", "Start the scene"},
    };
    for (const auto& c : prep) {
        EXPECT_EQ(TalkSceneContent::prepCounter(c.index, c.count), QString::fromUtf8(c.counter));
        EXPECT_EQ(TalkSceneContent::prepNextTitle(c.index, c.count), QString::fromUtf8(c.next));
    }
    // When met equals total the line reads "All N goals met", and that includes 0 of 0. Otherwise
    // it reads "met of total".
    const struct {
        qint64 met, total;
        const char* line;
    } goals[] = {
        {4, 4, "All 4 goals met"}, {2, 4, "2 of 4 goals met"}, {0, 4, "0 of 4 goals met"}, {0, 0, "All 0 goals met"}};
    for (const auto& c : goals)
        EXPECT_EQ(TalkSceneContent::goalsLine(c.met, c.total), QString::fromUtf8(c.line));
}

TEST_F(Talk, TheSceneModelSkipsEndsAndGoesBack)
{
    app().setTalkScenes({scene()});
    TalkSceneModel model;
    model.setApp(&app());
    // An ID absent from the catalog leaves session() null rather than making an empty session.
    model.setSceneID(QStringLiteral("nowhere"));
    EXPECT_EQ(model.session(), nullptr);  // not in the catalog: nothing to show

    TalkSceneModel cafe;
    cafe.setApp(&app());
    cafe.setSceneID(QStringLiteral("cafe"));
    ASSERT_NE(cafe.session(), nullptr);
    // appeared() makes this model's session the app's activeTalk.
    cafe.appeared();
    EXPECT_EQ(app().activeTalk, cafe.session());
    EXPECT_EQ(cafe.content(), QStringLiteral("prep"));
    EXPECT_EQ(cafe.token(), QStringLiteral("prep-0-0"));
    EXPECT_EQ(cafe.prepCounter(), QStringLiteral("Phrase 1 of 3"));
    EXPECT_FALSE(cafe.prepPhrase().isEmpty());

    // The model reads the block from the app live, so content and action change without any call
    // on the model.
    app().setNoMicrophone(true);
    EXPECT_EQ(cafe.content(), QStringLiteral("blocked"));
    EXPECT_EQ(cafe.action(), QStringLiteral("skip"));
    // Under a block, skip still moves prep to scene. The token then changes from "prep-0-0" to
    // "scene-0-1", so the Space token follows the stage.
    cafe.skip();
    EXPECT_EQ(cafe.session()->stage(), Stage::scene);
    EXPECT_EQ(cafe.token(), QStringLiteral("scene-0-1"));  // Space finds its way back to the new stage
    EXPECT_EQ(cafe.action(), QString());                   // no "End" under the block
    cafe.skip();                                           // past the preparation: nothing
    EXPECT_EQ(cafe.session()->stage(), Stage::scene);
    // Lifting the block brings the "end" action back in the same stage.
    app().setNoMicrophone(false);
    EXPECT_EQ(cafe.action(), QStringLiteral("end"));

    cafe.end();
    // turn() lets the end take effect before the content is read.
    turn();
    EXPECT_EQ(cafe.content(), QStringLiteral("end"));
    // The path holds the cafe route so that done() can be seen emptying it.
    app().setTalkPath({Route::talk(QStringLiteral("cafe"))});
    cafe.done();
    EXPECT_TRUE(app().talkPath().isEmpty());
}

TEST_F(Talk, TheSceneHostLoadsEachStage)
{
    app().setTalkScenes({scene()});
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // The QML is given inline. The qrc URL only names the component, for errors and relative
    // lookups.
    component.setData("import QtQuick\nimport Nalo\nTalkSceneHost { width: 1180; height: 780; sceneID: \"cafe\" }",
                      QUrl(QStringLiteral("qrc:/TalkScreenTest.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // The app property is set during creation, so the host has it before any binding reads it. The
    // unique_ptr owns the created root.
    std::unique_ptr<QObject> made(
        component.createWithInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&app())}}));
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto* host = qobject_cast<QQuickItem*>(made.get());
    EXPECT_EQ(host->property("title").toString(), QStringLiteral("At the café"));
    EXPECT_NE(findItem(host, QStringLiteral("talk.prep.count")), nullptr);
    EXPECT_EQ(host->property("toolbarText").toString(), QStringLiteral("Skip"));
    EXPECT_EQ(host->property("toolbarProbe").toString(), QStringLiteral("talk.skip"));
    // In prep the toolbar action is Skip, so triggering it moves to the scene. processEvents lets
    // the host swap in the conversation before the lookup.
    QMetaObject::invokeMethod(host, "toolbarTriggered");
    QCoreApplication::processEvents();
    EXPECT_NE(findItem(host, QStringLiteral("talk.conversation")), nullptr);
}

}

// Each case starts phrase one. At 0.2 s it either advances to the next phrase or leaves. At 0.5 s
// nothing may have played yet, and afterwards only the newest phrase's play may arrive: "p-two"
// when it advances, nothing when it leaves.
TEST_F(Talk, OnlyTheNewestPhraseIsPlayedAfterItsPause)
{
    app().setTalkScenes({scene()});
    const struct {
        const char* what;
        bool advances;  // moves on to the next phrase 0.2 s in; otherwise leaves then
        QStringList played;
    } cases[] = {
        {"a newer phrase", true, {QStringLiteral("p-two")}},
        {"leaving", false, {}},
    };
    for (const auto& c : cases) {
        TalkSceneModel model;
        model.setApp(&app());
        model.setSceneID(QStringLiteral("cafe"));
        ASSERT_NE(model.session(), nullptr);
        QStringList played;
        // The model is the connection's context, so the lambda is disconnected when the model is
        // destroyed at the end of each iteration.
        QObject::connect(&app().player(), &Player::playingIDChanged, &model, [&] {
            if (app().player().playingID()) played.append(*app().player().playingID());
        });
        model.appeared();
        scheduler.advance(200ms);
        if (c.advances)
            model.session()->advancePrep();
        else
            model.disappeared();
        scheduler.advance(300ms);  // the first phrase's pause is over
        EXPECT_TRUE(played.isEmpty()) << c.what;
        // Gives a delayed play up to 2 s to show up. In the leaving case nothing is expected to
        // arrive at all.
        settle([&] { return !played.isEmpty(); }, 2s);
        EXPECT_EQ(played, c.played) << c.what;
        // Stops playback so the next case starts with no playing ID.
        app().player().stop();
    }
}
