/*
 * Tests the talk list screen in three ways: the pure TalkListContent mappings by table,
 * TalkListModel following changes to the fixture's app model, and the real TalkListView loaded in
 * a QML engine. The TalkList fixture installs two copies of the fixture scene, the second renamed
 * closed and tied to unit 2. finishUnitOne completes lessons l1a, l1b and l1c, after which the
 * first scene shows as open.
 */
#include "../../talk/tests/TalkFixture.h"

#include "LearnerProgress.h"
#include "TalkListContent.h"
#include "TalkListModel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>

// Links the Nalo QML plugin so that import Nalo resolves in the engine below.
Q_IMPORT_QML_PLUGIN(NaloPlugin)

namespace {

// Through the visual tree: repeaters, loaders and stack views don't own their items.
QQuickItem* findItem(QQuickItem* from, const QString& name)
{
    // Searches depth-first, starting item included. The first match by objectName wins, and null
    // is returned when no item has the name.
    if (from->objectName() == name) return from;
    for (QQuickItem* child : from->childItems())
        if (QQuickItem* found = findItem(child, name)) return found;
    return nullptr;
}

TEST(TalkListContent, NoticeActionTabByBlock)
{
    // No microphone and speech resting map to no tab, so their notice has no action to open.
    const struct {
        std::optional<TalkBlock> block;
        std::optional<SettingsTab> tab;
    } cases[] = {
        {TalkBlock::talkDeclined, SettingsTab::privacy},
        {TalkBlock::speechChecksOff, SettingsTab::privacy},
        {TalkBlock::microphoneDenied, SettingsTab::microphone},
        {TalkBlock::noMicrophone, std::nullopt},
        {TalkBlock::cantTalk, SettingsTab::general},
        {TalkBlock::speechResting, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TalkListContent::settingsTab(c.block), c.tab);
}

TEST(TalkListContent, StatusLineFollowsOpennessFirst)
{
    const struct {
        bool open, done;
        const char* line;
    } cases[] = {
        {false, false, "Opens when Unit 3 is done"},
        {false, true, "Opens when Unit 3 is done"},  // done but closed again: the unit speaks
        {true, false, "Talk with Mika"},
        {true, true, "Done. Talk with Mika again"},
    };
    // The unit number and the partner name fill in the line.
    for (const auto& c : cases)
        EXPECT_EQ(TalkListContent::statusLine(c.open, c.done, 3, QStringLiteral("Mika")), QString::fromUtf8(c.line));
}

class TalkList : public Talk {
public:
    // Both start as the fixture scene; SetUp renames the second and moves it to unit 2 before
    // handing both to the app.
    TalkSceneInfo open = scene(), closed = scene();

    void SetUp() override
    {
        closed.id = QStringLiteral("closed");
        closed.unitNumber = 2;
        app().setTalkScenes({open, closed});
    }
    void finishUnitOne()
    {
        LearnerProgress progress = app().progress();
        // The progress is edited as a local copy, so setProgress is what lets the app model see
        // the completed lessons.
        for (const char* lesson : {"l1a", "l1b", "l1c"})
            progress.completeLesson(QString::fromLatin1(lesson), clock, Calendar{});
        app().setProgress(progress);
    }
};

TEST_F(TalkList, RowsContinueCardAndNoticeFollowTheAppModel)
{
    TalkListModel list;
    list.setApp(&app());
    ASSERT_EQ(list.rows().size(), 2);
    EXPECT_FALSE(list.rows()[0].toMap()[QStringLiteral("isOpen")].toBool());
    EXPECT_EQ(list.rows()[1].toMap()[QStringLiteral("status")].toString(), QStringLiteral("Opens when Unit 2 is done"));
    EXPECT_EQ(list.current()[QStringLiteral("lessonID")].toString(),
              QStringLiteral("l1a"));  // nothing open: back to the lesson
    EXPECT_TRUE(list.notice().isEmpty());

    finishUnitOne();
    app().markTalkSceneDone(QStringLiteral("cafe"));
    const QVariantMap cafe = list.rows()[0].toMap();
    EXPECT_TRUE(cafe[QStringLiteral("isOpen")].toBool());
    EXPECT_TRUE(cafe[QStringLiteral("isDone")].toBool());
    EXPECT_TRUE(cafe[QStringLiteral("status")].toString().startsWith(QStringLiteral("Done. Talk with ")));
    EXPECT_TRUE(list.current().isEmpty());  // a scene is open

    // A denied microphone gives the notice an action, and noticeAction opens settings at the
    // microphone tab, as settingsTab maps it above.
    app().setMicStatus(MicStatus::denied);
    EXPECT_EQ(list.notice()[QStringLiteral("action")].toString(), QStringLiteral("Open Settings"));
    list.noticeAction();
    EXPECT_TRUE(app().showSettings());
    EXPECT_EQ(app().settingsTab(), SettingsTab::microphone);

    app().setMicStatus(MicStatus::granted);
    // No microphone has no settings tab, so the notice shows but carries no action.
    app().setNoMicrophone(true);
    EXPECT_FALSE(list.notice().isEmpty());
    EXPECT_TRUE(list.notice()[QStringLiteral("action")].toString().isEmpty());  // nothing to open
}

TEST_F(TalkList, TheViewLoadsAndAClosedCardIsDisabled)
{
    finishUnitOne();
    QQmlEngine engine;
    // The plugin's QML files are looked up under qrc:/qt/qml.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Nalo\nTalkListView { width: 1180; height: 780 }",
                      QUrl(QStringLiteral("qrc:/TalkScreenTest.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // app is passed as an initial property so the view has it from creation. The unique_ptr,
    // declared after the engine, deletes the view before the engine goes.
    std::unique_ptr<QObject> made(
        component.createWithInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&app())}}));
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto* view = qobject_cast<QQuickItem*>(made.get());
    auto* closedCard = findItem(view, QStringLiteral("talk.row.closed"));
    auto* openCard = findItem(view, QStringLiteral("talk.row.cafe"));
    ASSERT_TRUE(closedCard && openCard);
    EXPECT_FALSE(closedCard->isEnabled());
    EXPECT_TRUE(openCard->isEnabled());
    EXPECT_NE(findItem(view, QStringLiteral("talk.intro")), nullptr);
    // Clicking the open card makes its scene the only route in the talk path.
    QMetaObject::invokeMethod(openCard, "clicked");
    EXPECT_EQ(app().talkPath(), QList<Route>{Route::talk(QStringLiteral("cafe"))});
}

}
