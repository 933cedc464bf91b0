/*
 * Loads the onboarding's QML drawings into a real window and checks what they show: word tiles
 * placed by TileRowLayout, the partner card's header, the wave bars and checking dots, and the
 * steam over the cup. show() wraps a small QML body in a Window, creates it and pumps events once.
 * The tests then find children by objectName and compare their geometry, opacity, colour and
 * properties with the C++ functions that compute them. Two tests save screenshots, and only when
 * NALO_ONBOARDING_SHOTS names a folder; otherwise they are skipped.
 */
#include "OnboardingArt.h"
#include "QmlFixture.h"
#include "TileRowLayout.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The onboarding's drawn pieces in a window of their own.
class DrawnViews : public ::testing::Test {
public:
    // One engine serves every component a test creates, so the import path added to it applies to
    // each later show().
    QQmlEngine engine;
    // Owns the created Window. Resetting it deletes the previous scene, so each show() replaces
    // what was shown before.
    std::unique_ptr<QObject> root;
    // Points into the object root owns, and is valid only while that object lives.
    QQuickWindow* window = nullptr;

    // Width and height fill %1 and %2 and the body fills %3, so the body must be valid QML inside
    // a Window. If creation fails, the assertion reports the component's error text.
    void show(const QString& body, int width = 1000, int height = 600)
    {
        // This path lets the body's import of the Nalo module resolve from the resources.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick\nimport Nalo\n"
                                         "Window { width: %1; height: %2; visible: true; color: \"#F2F4F7\"\n%3\n}\n")
                              .arg(width)
                              .arg(height)
                              .arg(body)
                              .toUtf8(),
                          QUrl());
        root.reset(component.create());
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        window = qobject_cast<QQuickWindow*>(root.get());
        // One event pass lets bindings and the first layout settle before the test reads any
        // geometry.
        QCoreApplication::processEvents();
    }
    // Searches below the window's content item by objectName and gives null when nothing matches,
    // as the tile.3 check relies on.
    QQuickItem* item(const QString& name) const { return findItem(window->contentItem(), name); }
    // Pumps events after setting, so bindings on the property update before the next check; the
    // named item must exist.
    void set(const char* name, const char* property, const QVariant& value)
    {
        item(QString::fromLatin1(name))->setProperty(property, value);
        QCoreApplication::processEvents();
    }
};

}

// Tiles laid out by the row layout, as the stage and the column place them.
const char* const tileRow = "Item { anchors.fill: parent\n"
                            " TileRowLayout { id: rowLayout; text: %1; styleHeight: 72;"
                            "  styleFontSize: 34; padding: 18; canvas: 1000; margin: 80; shrunk: 0.7; scale: %2 }\n"
                            " Repeater { model: rowLayout.count\n"
                            "  WordTile { required property int index; objectName: \"tile.\" + index; y: %3;"
                            "   x: rowLayout.xs[index]; width: rowLayout.widths[index]; height: rowLayout.height;"
                            "   fontSize: rowLayout.fontSize * rowLayout.scale; word: rowLayout.words[index];"
                            "   flash: %4[index] || 0; off: %5.indexOf(index) >= 0 } } }";

// Tiles for the phrase: %2 is the scale 1, %3 is y 0, %4 is each tile's flash and %5 lists the
// tiles heard differently. Tile 2's outline is fully opaque despite flashing at 0.2, tile 1's is
// hidden, and only tile 2's text takes the second colour. The phrase gives exactly three tiles,
// and tile 2 shows its braced part only by the text before the bar.
TEST_F(DrawnViews, TilesShowTheirWordOutlinedWhenFlashedOrHeardDifferently)
{
    // Tile 0 flashes at 0.4, tile 1 not at all, tile 2 was heard differently (and flashes
    // at 0.2, which being heard differently outshines).
    show(QString::fromLatin1(tileRow)
             .arg(QStringLiteral("\"コーヒー を お{願|ねが}いします\""), QStringLiteral("1"), QStringLiteral("0"),
                  QStringLiteral("[0.4, 0, 0.2]"), QStringLiteral("[2]")));
    EXPECT_EQ(item(QStringLiteral("tile.3")), nullptr);
    for (int k = 0; k < 3; ++k) {
        QQuickItem* tile = item(QStringLiteral("tile.%1").arg(k));
        ASSERT_NE(tile, nullptr) << k;
        QQuickItem* outline = findItem(tile, QStringLiteral("onboarding.tile.outline"));
        QQuickItem* text = findItem(tile, QStringLiteral("onboarding.tile.text"));
        ASSERT_TRUE(outline && text);
        EXPECT_DOUBLE_EQ(outline->opacity(), (QList<double>{0.4, 0, 1})[k]) << k;
        EXPECT_EQ(outline->isVisible(), k != 1);
        EXPECT_EQ(text->property("color").value<QColor>().name(), k == 2 ? "#1c4ed8" : "#1d1d1f") << k;
        // The word fits its tile.
        EXPECT_LE(text->width() * text->scale(), tile->width()) << k;
    }
    EXPECT_EQ(findItem(item(QStringLiteral("tile.2")), QStringLiteral("onboarding.tile.text"))->property("text").toString(),
              QStringLiteral("お願いします"));
}

TEST_F(DrawnViews, ThePartnerCardStacksItsHeaderWhenAgainDoesNotFitBeside)
{
    // Each case gives a card width and whether the card has grown, with whether ob.again is shown
    // and whether it sits below ob.who. At 440 it fits beside in both states; at 100 it is hidden
    // until grown, then placed below.
    const struct {
        int width;
        bool grown, againShown, againBelow;
    } cases[] = {
        {440, false, true, false},  // beside who speaks, grown or not
        {440, true, true, false},
        {100, false, false, false},  // stacked: only once the card has grown
        {100, true, true, true},
    };
    // Each round's show() replaces the previous card.
    for (const auto& c : cases) {
        show(QStringLiteral("OnboardingPartnerCard { objectName: \"card\"; width: %1; grown: %2; reduce: true }")
                 .arg(c.width)
                 .arg(c.grown ? "true" : "false"));
        QQuickItem* again = item(QStringLiteral("ob.again"));
        QQuickItem* who = item(QStringLiteral("ob.who"));
        ASSERT_TRUE(again && who);
        EXPECT_EQ(again->isVisible(), c.againShown) << c.width << c.grown;
        // Below means its top is at or under who's bottom edge.
        if (c.againShown) { EXPECT_EQ(again->y() >= who->y() + who->height(), c.againBelow) << c.width << c.grown; }
    }
}

TEST_F(DrawnViews, WavesAndDotsFollowTheirTime)
{
    // The line wave gets 40 heights at t 1 of 2 seconds, in rows 36 high. Each bar is twice its
    // height value tall and coloured by lineWaveColor, and the last bar's right edge reaches the
    // full width of 300.
    show(QStringLiteral("Column {\n"
                        " LineWave { objectName: \"line\"; width: 300; heights: OnboardingArt.lineWaveHeights(40, 3);"
                        "  t: 1; seconds: 2; rowHeight: 36 }\n"
                        " LiveWave { objectName: \"live\"; level: 0.5; t: 0.3 }\n"
                        " CheckingDots { objectName: \"dots\"; t: 0.2 } }"));
    const QList<double> heights = OnboardingArt::lineWaveHeights(40, 3);
    double right = 0;
    for (int i = 0; i < 40; ++i) {
        QQuickItem* bar = item(QStringLiteral("onboarding.wave.%1").arg(i));
        ASSERT_NE(bar, nullptr) << i;
        EXPECT_NEAR(bar->height(), heights[i] * 2, 1e-9);
        EXPECT_EQ(bar->property("color").value<QColor>(), OnboardingArt::lineWaveColor(i, 40, 1, 2)) << i;
        right = bar->x() + bar->width();
    }
    EXPECT_NEAR(right, 300, 1e-6);
    set("line", "t", -0.5);
    // With t before the start, bar 0 takes one fixed colour.
    EXPECT_EQ(item(QStringLiteral("onboarding.wave.0"))->property("color").value<QColor>().name(), "#dce0e7");

    // The live wave has 26 bars and there are three dots, each matching the OnboardingArt function
    // for the same level and time.
    for (int i = 0; i < 26; ++i)
        EXPECT_DOUBLE_EQ(item(QStringLiteral("onboarding.live.%1").arg(i))->height(),
                         OnboardingArt::liveWaveHeight(i, 26, 0.5, 0.3));
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(item(QStringLiteral("onboarding.dot.%1").arg(i))->opacity(),
                         OnboardingArt::checkingDotOpacity(i, 0.2));
}

TEST_F(DrawnViews, SteamStartsUnseenAndRisesOverTheCup)
{
    // The stage binds ViewEnvironment.stageScale to its own scale, so changing the stage's scale
    // reaches the cup's painting.
    show(QStringLiteral("Item { id: stage; objectName: \"stage\"; ViewEnvironment.stageScale: scale\n"
                        " PorcelainCup { objectName: \"cup\"; x: 100; y: 200; width: 300; height: 225 }\n"
                        " Steam { objectName: \"steam\"; x: 190; y: 17; width: 120; height: 120; t: 0 } }"));
    // At t 0 all three wisps are hidden. At t 1, wisp 0 shows trimmed to 0.42 and raised by 1.5
    // times its rise; reduce motion then puts it back at y 0 and untrimmed.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(item(QStringLiteral("onboarding.wisp.%1").arg(i))->isVisible()) << i;
    set("steam", "t", 1.0);
    QQuickItem* wisp = item(QStringLiteral("onboarding.wisp.0"));
    EXPECT_TRUE(wisp->isVisible());
    EXPECT_NEAR(wisp->y(), -OnboardingArt::wispRise(0, 1.0, false) * 1.5, 1e-9);
    EXPECT_NEAR(wisp->property("trimEnd").toDouble(), 0.42, 1e-9);
    set("steam", "reduce", true);
    EXPECT_EQ(wisp->y(), 0);
    EXPECT_EQ(wisp->property("trimEnd").toDouble(), 1);
    // At stage scale 1 with default detail, the painting and its texture both take the cup's 300
    // by 225.
    QQuickItem* painting = item(QStringLiteral("onboarding.cup.painting"));
    ASSERT_NE(painting, nullptr);
    EXPECT_EQ(painting->size(), QSizeF(300, 225));
    // Painted at the size it is shown at: the stage's scale times the caller's.
    EXPECT_EQ(painting->property("textureSize").toSize(), QSize(300, 225));
    set("cup", "detail", 1.2);
    // With detail 1.2 and stage scale 1.5 the texture grows to 300·1.2·1.5 = 540 by 225·1.2·1.5 =
    // 405.
    item(QStringLiteral("stage"))->setProperty("scale", 1.5);
    QCoreApplication::processEvents();
    EXPECT_EQ(painting->property("textureSize").toSize(), QSize(540, 405));
}

// Pictures to look at: NALO_ONBOARDING_SHOTS names a folder for them.
TEST_F(DrawnViews, PicturesOfTheDrawings)
{
    // The folder comes from the environment; without it the test is skipped and writes nothing.
    const QString folder = qEnvironmentVariable("NALO_ONBOARDING_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "no folder for pictures";
    show(QStringLiteral(
             "Item { anchors.fill: parent\n"
             " Wordmark { x: 40; y: 210; width: 420; height: 180; t: 10 }\n"
             " PorcelainCup { x: 620; y: 280; width: 320; height: 240 }\n"
             " Steam { x: 716; y: 197; width: 128; height: 128; t: 1.4 }\n"
             " LineWave { x: 60; y: 430; width: 400; heights: OnboardingArt.lineWaveHeights(40, 3);"
             "  t: 1.2; seconds: 2; rowHeight: 18 }\n"
             " LiveWave { x: 60; y: 470; width: 260; height: 44; level: 0.7; t: 0.4 }\n"
             " CheckingDots { x: 400; y: 488; t: 0.1 } }"),
         1000, 560);
    // Six rounds of events, 30 ms apart, before the window is grabbed.
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(30);
    }
    // The drawings are saved first; the tile row then replaces them and is saved on its own.
    window->grabWindow().save(folder + QStringLiteral("/drawings.png"));
    // A longer phrase at scale 0.7 and y 30, with tile 2 flashing at 0.55 and tile 1 heard
    // differently.
    show(QString::fromLatin1(tileRow)
             .arg(QStringLiteral("\"すみません、ホット コーヒー を ひとつ お{願|ねが}いします\""), QStringLiteral("0.7"),
                  QStringLiteral("30"), QStringLiteral("[0, 0, 0.55]"), QStringLiteral("[1]")),
         1000, 160);
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(30);
    }
    window->grabWindow().save(folder + QStringLiteral("/tiles.png"));
}

// The drawn cup where the stage stands it, on the café photograph's saucer, with and
// without the cup (NALO_ONBOARDING_SHOTS).
TEST_F(DrawnViews, PicturesOfTheCupOnTheCafePhotograph)
{
    const QString folder = qEnvironmentVariable("NALO_ONBOARDING_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "no folder for pictures";
    // Two window sizes, each shot with the photograph alone and with the cup on it, make four
    // files named by size and by cup or photo.
    for (const auto& [w, h] : {std::pair{900, 588}, std::pair{1180, 780}}) {
        for (const bool cup : {false, true}) {
            // The 1000×680 stage is centred and scaled by k, the smaller of the two window ratios;
            // at 900×588 that is 588/680 ≈ 0.865 against 0.9. The scene's cupSaucer and cupScale,
            // given in stage units, then land on the photograph drawn at photoRect. The cup holder
            // is lifted 78 scaled units above the saucer point.
            show(QStringLiteral(
                     "Item { id: view; anchors.fill: parent\n"
                     " readonly property real k: Math.min(height / 680, width / 1000)\n"
                     " OnboardingScene { id: scene; size: Qt.size(view.width, view.height); photograph: true }\n"
                     " Image { x: scene.photoRect.x; y: scene.photoRect.y; width: scene.photoRect.width;"
                     "  height: scene.photoRect.height; source: ImageAssets.source(scene.photoName) }\n"
                     " Item { width: 1000; height: 680; anchors.centerIn: parent; scale: view.k; visible: %1\n"
                     "  Item { width: 200; height: 200; x: scene.cupSaucer.x - 100;"
                     "   y: scene.cupSaucer.y - 100 - 78 * scene.cupScale; scale: scene.cupScale\n"
                     "   PorcelainCup { y: 50; width: 200; height: 150; detail: scene.cupScale }\n"
                     "   Steam { x: 60; y: -2; width: 80; height: 80; t: 1.5; detail: scene.cupScale } } } }")
                     .arg(cup ? QStringLiteral("true") : QStringLiteral("false")),
                 w, h);
            // Ten rounds of events, 30 ms apart, before the grab.
            for (int i = 0; i < 10; ++i) {
                QCoreApplication::processEvents();
                QThread::msleep(30);
            }
            window->grabWindow().save(
                QStringLiteral("%1/cafe-cup-%2x%3-%4.png").arg(folder).arg(w).arg(h).arg(cup ? "cup" : "photo"));
            // Destroys this window before the next case creates its own.
            root.reset();
        }
    }
}
