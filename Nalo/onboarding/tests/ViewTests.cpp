/*
 * Loads OnboardingView in a QML window built from inline source and checks its title, stage size
 * and scale, when Begin and Skip are shown and usable, and that the café fades in with the
 * promise. Two tests only save pictures of the window, and only when NALO_ONBOARDING_SHOTS names a
 * folder. The View fixture gives the test app to QML as testApp, finds items by objectName and
 * reads the view's flow property. Time moves only through the scheduler, and the view's now
 * property is set by hand to the flow's clock in place of a display frame.
 */
#include "OnboardingFixture.h"
#include "QmlFixture.h"

#include "OnboardingScreen.h"
#include "ViewEnvironment.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

// Imports the statically linked Nalo QML plugin so that "import Nalo" in the inline source
// resolves.
Q_IMPORT_QML_PLUGIN(NaloPlugin)

namespace {}

class View : public OnboardingTest {
public:
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;

    void show(int width, int height)
    {
        // qrc:/qt/qml is where Qt's CMake QML modules place their files in resources.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.rootContext()->setContextProperty(QStringLiteral("testApp"), &app());
        QQmlComponent component(&engine);
        // The empty URL gives the source no base location, so it may use module imports only.
        component.setData(
            QStringLiteral("import QtQuick\nimport Nalo\n"
                           "Window { width: %1; height: %2; visible: true\n"
                           "  OnboardingView { objectName: \"view\"; anchors.fill: parent; app: testApp } }\n")
                .arg(width)
                .arg(height)
                .toUtf8(),
            QUrl());
        root.reset(component.create());
        // The component's error text is shown when creation fails.
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        window = qobject_cast<QQuickWindow*>(root.get());
        // One pass of the event loop so the window's items exist before the test looks them up.
        QCoreApplication::processEvents();
    }
    QQuickItem* item(const char* name) const { return findItem(window->contentItem(), QString::fromLatin1(name)); }
    // Reads the flow through the view's flow property; value() gives nullptr if that property does
    // not hold an OnboardingFlow pointer.
    OnboardingFlow* viewFlow() const { return item("view")->property("flow").value<OnboardingFlow*>(); }
};

TEST_F(View, TitleStageAndBeginOnTheFirstBeat)
{
    show(900, 588);
    QQuickItem* view = item("view");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->property("title").toString(), QStringLiteral("Welcome to Amvi"));
    // 0.865 matches OnboardingScreen::stageScale for 900 × 588, and the stage itself stays at 1000
    // × 680.
    EXPECT_NEAR(view->property("stageScale").toDouble(), 0.865, 0.0005);
    QQuickItem* stage = item("onboarding.stage");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->width(), 1000);
    EXPECT_EQ(stage->height(), 680);
    ASSERT_NE(viewFlow(), nullptr);
    // The app's active onboarding is the very flow the view holds.
    EXPECT_EQ(app().activeOnboarding.data(), viewFlow());
    QQuickItem* begin = item("onboarding.begin");
    ASSERT_NE(begin, nullptr);
    // "Begin" rises once the name has written itself, and takes clicks from 6 s on.
    const auto frameAt = [&](Duration later) {
        scheduler.advance(later);
        item("view")->setProperty("now", viewFlow()->clockSeconds());
    };
    // 7 s is past the 6 s from which Begin takes clicks.
    frameAt(std::chrono::milliseconds(7000));
    EXPECT_TRUE(begin->isVisible());
    QMetaObject::invokeMethod(begin, "clicked");
    EXPECT_EQ(viewFlow()->beat(), Beat::promise);
    // One second after the click the button has gone.
    frameAt(std::chrono::seconds(1));
    EXPECT_FALSE(begin->isVisible());
}

TEST_F(View, SkipShowsOnlyFromThePromiseToTheCoffee)
{
    show(1180, 780);
    QQuickItem* skip = item("onboarding.skip");
    ASSERT_NE(skip, nullptr);
    OnboardingFlow* flow = viewFlow();
    ASSERT_NE(flow, nullptr);
    for (const Beat beat : {Beat::name, Beat::promise, Beat::coffee, Beat::hearYourself}) {
        flow->setBeat(beat);
        QCoreApplication::processEvents();
        // Of the four beats tried, Skip is offered only on promise and coffee, and it is enabled
        // exactly when it is fully opaque.
        const bool offered = beat == Beat::promise || beat == Beat::coffee;
        EXPECT_EQ(skip->opacity(), offered ? 1.0 : 0.0) << int(beat);
        EXPECT_EQ(skip->isEnabled(), offered);
    }
    flow->setBeat(Beat::promise);
    QMetaObject::invokeMethod(skip, "clicked");
    EXPECT_TRUE(flow->finished());
    // Skipping from the promise counts as skipping the first coffee.
    EXPECT_TRUE(app().firstCoffeeSkipped());
    EXPECT_FALSE(skip->isEnabled());
}

// Pictures to look at: NALO_ONBOARDING_SHOTS names a folder for them.
TEST_F(View, PicturesOfTheTitleWhileTheNameWritesItself)
{
    const QString folder = qEnvironmentVariable("NALO_ONBOARDING_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "no folder for pictures";
    for (const auto& [w, h] : {std::pair{900, 588}, std::pair{1180, 780}}) {
        show(w, h);
        const Instant shown = scheduler.now();
        for (const double t : {2.0, 4.2, 10.0}) {
            // Advances by the target time less the time already passed since show, so the pictures
            // land at 2, 4.2 and 10 s after the window appeared.
            scheduler.advance(std::chrono::round<Duration>(std::chrono::duration<double>(t))
                              - (scheduler.now() - shown));
            QCoreApplication::processEvents();
            // Short real sleeps between event passes give the window time to render before it is
            // grabbed.
            for (int i = 0; i < 5; ++i) {
                QCoreApplication::processEvents();
                QThread::msleep(20);
            }
            window->grabWindow().save(QStringLiteral("%1/title-%2x%3-%4.png").arg(folder).arg(w).arg(h).arg(t));
        }
        // The window is destroyed before the next size is shown.
        root.reset();
    }
}

// The café comes in with the promise; NALO_ONBOARDING_SHOTS also keeps pictures of it.
TEST_F(View, CafeComesInWithThePromise)
{
    const QString folder = qEnvironmentVariable("NALO_ONBOARDING_SHOTS");
    for (const auto& [w, h] : {std::pair{900, 588}, std::pair{1180, 780}}) {
        show(w, h);
        QQuickItem* cafe = item("onboarding.cafe");
        ASSERT_NE(cafe, nullptr);
        // The frame's moment as the display tick would set it.
        const auto frame = [&] { item("view")->setProperty("now", viewFlow()->clockSeconds()); };
        // At 7 s, before Begin is clicked, the café is still fully transparent.
        scheduler.advance(std::chrono::seconds(7));
        frame();
        EXPECT_EQ(cafe->opacity(), 0);
        QMetaObject::invokeMethod(item("onboarding.begin"), "clicked");
        scheduler.advance(std::chrono::seconds(1));
        frame();
        // The real sleeps happen only when pictures are saved; otherwise the events are processed
        // without waiting.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            if (!folder.isEmpty()) QThread::msleep(40);
        }
        EXPECT_DOUBLE_EQ(cafe->opacity(), 1);
        EXPECT_TRUE(cafe->isVisible());
        if (!folder.isEmpty()) window->grabWindow().save(QStringLiteral("%1/cafe-%2x%3.png").arg(folder).arg(w).arg(h));
        root.reset();
    }
}

// The café behind the stage as the story moves on: sharp with the promise, softened from
// the welcome, dimmed while the microphone is asked for, receded for the hear-yourself
// beat, and left out under Reduce Transparency (NALO_ONBOARDING_SHOTS).
TEST_F(View, PicturesOfTheCafeAsTheStoryMovesOn)
{
    const QString folder = qEnvironmentVariable("NALO_ONBOARDING_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "no folder for pictures";
    struct Shot {
        const char* name;
        std::optional<Beat> beat;
        bool reduceTransparency;
    };
    const Shot shots[] = {{"sharp", std::nullopt, false},
                          {"soft", Beat::hearHer, false},
                          {"scrim", Beat::microphone, false},
                          {"recede", Beat::hearYourself, false},
                          {"none", Beat::hearHer, true}};
    for (const auto& [w, h] : {std::pair{900, 588}, std::pair{1180, 780}}) {
        for (const Shot& shot : shots) {
            show(w, h);
            // The "none" shot turns on Reduce Transparency for this window.
            ViewEnvironment::of(window)->setReduceTransparency(shot.reduceTransparency);
            // "Begin" takes clicks once the name has written itself.
            scheduler.advance(std::chrono::seconds(7));
            item("view")->setProperty("now", viewFlow()->clockSeconds());
            QMetaObject::invokeMethod(item("onboarding.begin"), "clicked");
            scheduler.advance(std::chrono::seconds(1));
            // The sharp shot sets no beat and stays on the promise.
            if (shot.beat) viewFlow()->setBeat(*shot.beat);
            scheduler.advance(std::chrono::seconds(1));
            item("view")->setProperty("now", viewFlow()->clockSeconds());
            for (int i = 0; i < 10; ++i) {
                QCoreApplication::processEvents();
                QThread::msleep(30);
            }
            // arg(folder, shot.name) fills %1 and %2 together, and the size then fills %3 and %4.
            window->grabWindow().save(QStringLiteral("%1/cafe-%2-%3x%4.png").arg(folder, shot.name).arg(w).arg(h));
            root.reset();
        }
    }
}
