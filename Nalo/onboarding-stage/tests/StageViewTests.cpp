/*
 * Drives the onboarding view in a real QML window on virtual time. It builds an `OnboardingView`
 * from inline QML, with the test app and a layout probe handed in as context properties. Nothing
 * moves until a test calls `frame`: it advances the fixture's scheduler, writes the flow's clock
 * into the view's `now` and processes events, as a display tick would. Tests find items by
 * objectName, send synthetic mouse events or invoke `clicked`, and check the flow, the stage model
 * and what the probe reported. `StagePictures` saves window grabs of each scene into the folder
 * named by `NALO_STAGE_SHOTS` and skips when that variable is unset.
 */
#include "../../onboarding/tests/OnboardingFixture.h"
#include "QmlFixture.h"

#include "LayoutProbe.h"
#include "OnboardingStageModel.h"

#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

// Registers the statically linked plugin, so that `import Nalo` in the inline QML resolves.
Q_IMPORT_QML_PLUGIN(NaloPlugin)

namespace {}

// The onboarding window with the stage, on virtual time: each frame's moment is set by
// hand as the display tick would.
class Stage : public OnboardingTest {
public:
    // Declared before `root`, so the created window is destroyed before the engine that made it.
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    // A cast view of `root` that owns nothing; it is null until a window has been created.
    QQuickWindow* window = nullptr;
    // Every name a layout probe heard, with its last frame (or ink).
    LayoutProbe probe;
    // Keyed by probe name; a later report for the same name replaces the earlier one, and inks
    // come under "ink." plus the name.
    QHash<QString, QRectF> reported;

    void show(int width = 1180, int height = 780)
    {
        // Connected before the component is created, so the probes' first reports are caught too;
        // with the probe as context, the connection ends with it.
        QObject::connect(&probe, &LayoutProbe::report, &probe,
                         [this](const QString& name, const QRectF& rect) { reported.insert(name, rect); });
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Context properties are set before `create` so the first evaluation of the bindings
        // already sees them.
        engine.rootContext()->setContextProperty(QStringLiteral("testApp"), &app());
        engine.rootContext()->setContextProperty(QStringLiteral("testProbe"), &probe);
        QQmlComponent component(&engine);
        component.setData(
            QStringLiteral("import QtQuick\nimport Nalo\n"
                           "Window { width: %1; height: %2; visible: true\n"
                           "  OnboardingView { objectName: \"view\"; anchors.fill: parent; app: testApp\n"
                           "    ViewEnvironment.layoutProbe: testProbe } }\n")
                .arg(width)
                .arg(height)
                .toUtf8(),
            QUrl());
        root.reset(component.create());
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        // `qobject_cast` gives null if the root object is not a `QQuickWindow`.
        window = qobject_cast<QQuickWindow*>(root.get());
        // Lets the first bindings, layout and probe reports run before the test starts driving
        // frames.
        QCoreApplication::processEvents();
    }
    QQuickItem* item(const char* name) const { return findItem(window->contentItem(), QString::fromLatin1(name)); }
    // Read through the view's `flow` property each time, so it follows whichever flow the view
    // holds at that moment.
    OnboardingFlow* viewFlow() const { return item("view")->property("flow").value<OnboardingFlow*>(); }
    OnboardingStageModel* stageModel() const
    {
        return item("onboarding.stage")->property("model").value<OnboardingStageModel*>();
    }
    // A frame `later` on.
    void frame(Duration later = {})
    {
        // Only a positive duration advances time; `frame()` with no argument re-reads the clock
        // and repaints at the same moment.
        if (later.count() > 0) scheduler.advance(later);
        item("view")->setProperty("now", viewFlow()->clockSeconds());
        QCoreApplication::processEvents();
    }
    bool waitFor(const std::function<bool()>& done, Duration limit = 30s)
    {
        // A frame follows even when `settle` times out, so the view shows the state the flow
        // reached and the caller still gets the result.
        const bool ok = settle(done, limit);
        frame();
        return ok;
    }
    void mouse(QEvent::Type type, QQuickItem* target)
    {
        // Aims at the target's centre, mapped into scene coordinates, so the event reaches the
        // item under that point.
        const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        // On a release no button is still held, so the button state is `NoButton`; on a press it
        // is the left button.
        QMouseEvent event(type, at, at, window->mapToGlobal(at.toPoint()), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    }
    // Says the order beat's line as the beat runner leaves it to the learner.
    void toOrderBeat()
    {
        // Waits first for the line to be heard and then for the hold to be unblocked, then lets 2
        // s pass so the controls finish coming in.
        viewFlow()->goTo(Beat::yourOrder);
        ASSERT_TRUE(waitFor([&] { return viewFlow()->lineHeard(); }));
        ASSERT_TRUE(waitFor([&] { return !viewFlow()->holdBlocked(); }));
        frame(2s);
    }
};

TEST_F(Stage, BeginIsRefusedBeforeSixSeconds)
{
    show();
    QQuickItem* begin = item("onboarding.begin");
    ASSERT_NE(begin, nullptr);
    // At 5.9 s the click is turned away; after 200 ms more (6.1 s) the button is enabled and the
    // same click moves the flow on.
    frame(5900ms);
    // Invoking `clicked` emits the signal directly and bypasses the enabled state, so the refusal
    // at 5.9 s comes from the view's handling, not from a disabled button.
    QMetaObject::invokeMethod(begin, "clicked");
    EXPECT_EQ(viewFlow()->beat(), Beat::name);
    frame(200ms);
    EXPECT_TRUE(begin->isEnabled());
    QMetaObject::invokeMethod(begin, "clicked");
    EXPECT_EQ(viewFlow()->beat(), Beat::promise);
    // The fading button takes no more clicks once the beat has moved on.
    frame(100ms);
    EXPECT_FALSE(begin->isEnabled());
    // The title leaves; the promise comes, then the partner's card.
    frame(1500ms);
    EXPECT_FALSE(item("onboarding.wordmark")->isVisible());
    EXPECT_TRUE(item("ob.promise")->isVisible());
    EXPECT_TRUE(item("ob.partnerCard")->isVisible());
}

TEST_F(Stage, HoldPressAndReleaseReachTheSpeakingSession)
{
    show();
    toOrderBeat();
    QQuickItem* button = item("ob.holdButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    ASSERT_TRUE(button->isEnabled());
    QPointer<SpeakingSession> session = viewFlow()->speaking();
    // A real press event, not an invoked signal, so the button's own press handling is what starts
    // the session.
    mouse(QEvent::MouseButtonPress, button);
    ASSERT_TRUE(waitFor([&] { return session->phase().kind == SpeakingSession::PhaseKind::listening; }, 5s));
    EXPECT_TRUE(stageModel()->listening());
    EXPECT_TRUE(stageModel()->liveWave().present);
    // Holds the button for 1.4 s of virtual time before releasing.
    frame(1400ms);
    mouse(QEvent::MouseButtonRelease, button);
    ASSERT_TRUE(waitFor([&] { return viewFlow()->outcome().has_value(); }, 10s));
    EXPECT_EQ(viewFlow()->outcome()->kind, SpeechOutcome::Kind::understood);
    // The tiles fly out of the button and land in the row under the card.
    frame(3s);
    // One tile on the stage for each tile the flow gives the order beat's line.
    EXPECT_EQ(stageModel()->orderTiles().size(), viewFlow()->tilesOf(int(Beat::yourOrder)).size());
    EXPECT_TRUE(stageModel()->badge().present);
    QQuickItem* tile = item("ob.tile.0");
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->isVisible());
}

TEST_F(Stage, KeepTogglesItsLabel)
{
    show();
    toOrderBeat();
    ASSERT_TRUE(say(viewFlow()));
    ASSERT_FALSE(viewFlow()->yourTakes().isEmpty());
    viewFlow()->goTo(Beat::hearYourself);
    frame(3s);
    QQuickItem* keep = item("ob.keep");
    ASSERT_NE(keep, nullptr);
    EXPECT_TRUE(keep->isVisible());
    EXPECT_EQ(keep->property("text").toString(), QStringLiteral("Keep"));
    // The same button toggles back and forth; `waitFor` is needed because the flow's `kept`
    // changes only after the click has been handled.
    QMetaObject::invokeMethod(keep, "clicked");
    ASSERT_TRUE(waitFor([&] { return viewFlow()->kept(); }, 5s));
    EXPECT_EQ(keep->property("text").toString(), QStringLiteral("Kept"));
    EXPECT_EQ(stageModel()->takesText(), QStringLiteral("Kept in Review, as Your first words."));
    QMetaObject::invokeMethod(keep, "clicked");
    ASSERT_TRUE(waitFor([&] { return !viewFlow()->kept(); }, 5s));
    EXPECT_EQ(keep->property("text").toString(), QStringLiteral("Keep"));
}

// Pictures of every scene to look at: NALO_STAGE_SHOTS names a folder for them (run under
// Xvfb with the xcb platform to see the shadows and the greyed card).
class StagePictures : public Stage {
public:
    // Empty when the variable is unset, and every picture test then skips.
    QString folder = qEnvironmentVariable("NALO_STAGE_SHOTS");

    // The file name carries the window size, for example "02-title-1180x780.png" at 1180×780.
    void shot(const QString& name)
    {
        // Twice: measured heights reach the placements one frame late.
        for (int pass = 0; pass < 2; ++pass) {
            // The first pass advances 0 ms and the second 1 ms; the six 25 ms sleeps give the
            // scene graph real time to render before the grab.
            frame(std::chrono::milliseconds(pass));
            for (int i = 0; i < 6; ++i) {
                QCoreApplication::processEvents();
                QThread::msleep(25);
            }
        }
        window->grabWindow().save(
            QStringLiteral("%1/%2-%3x%4.png").arg(folder, name).arg(window->width()).arg(window->height()));
    }
    // Unlike `show`, no layout probe is attached; `extra` is spliced into the view's QML body, for
    // example "ViewEnvironment.reduceTransparency: true".
    void showWith(int width, int height, const char* extra)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.rootContext()->setContextProperty(QStringLiteral("testApp"), &app());
        QQmlComponent component(&engine);
        component.setData(
            QStringLiteral("import QtQuick\nimport Nalo\n"
                           "Window { width: %1; height: %2; visible: true\n"
                           "  OnboardingView { objectName: \"view\"; anchors.fill: parent; app: testApp; %3 } }\n")
                .arg(width)
                .arg(height)
                .arg(QString::fromLatin1(extra))
                .toUtf8(),
            QUrl());
        root.reset(component.create());
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        window = qobject_cast<QQuickWindow*>(root.get());
        QCoreApplication::processEvents();
        viewFlow()->holdsBeats = true;
    }
    void enterBeat(Beat beat, Duration after)
    {
        viewFlow()->goTo(beat);
        // The predicate is never true, so this waits out the whole `after` before the frame.
        settle([] { return false; }, after);
        frame();
    }
};

TEST_F(StagePictures, EveryScene)
{
    if (folder.isEmpty()) GTEST_SKIP() << "no folder for pictures";
    showWith(1180, 780, "");
    frame(2s);
    shot(QStringLiteral("01-title-writing"));
    frame(7s);
    shot(QStringLiteral("02-title"));
    QMetaObject::invokeMethod(item("onboarding.begin"), "clicked");
    frame(2500ms);
    shot(QStringLiteral("03-promise"));
    enterBeat(Beat::hearHer, 8s);
    shot(QStringLiteral("04-welcome"));
    enterBeat(Beat::microphone, 2s);
    shot(QStringLiteral("05-consent"));
    // Sets the `micDone` mark by hand instead of answering the consent card, then goes to the
    // order beat.
    viewFlow()->marks().set(QStringLiteral("micDone"));
    viewFlow()->goTo(Beat::yourOrder);
    frame(1500ms);
    shot(QStringLiteral("06-order-before-line"));
    ASSERT_TRUE(waitFor([&] { return viewFlow()->lineHeard() && !viewFlow()->holdBlocked(); }));
    frame(1500ms);
    shot(QStringLiteral("07-order-ready"));
    QPointer<SpeakingSession> session = viewFlow()->speaking();
    mouse(QEvent::MouseButtonPress, item("ob.holdButton"));
    ASSERT_TRUE(waitFor([&] { return session->phase().kind == SpeakingSession::PhaseKind::listening; }, 5s));
    frame(700ms);
    shot(QStringLiteral("08-listening"));
    mouse(QEvent::MouseButtonRelease, item("ob.holdButton"));
    frame(50ms);
    // The checking phase may already be over 50 ms after release, so this picture is taken only
    // when it is still showing.
    if (session->phase().kind == SpeakingSession::PhaseKind::checking) shot(QStringLiteral("09-checking"));
    ASSERT_TRUE(waitFor([&] { return viewFlow()->outcome().has_value(); }, 10s));
    frame(3s);
    shot(QStringLiteral("10-understood"));
    // A close take: one word heard differently, and "Go on anyway".
    viewFlow()->goTo(Beat::yourOrder);
    viewFlow()->handleOutcome(verdict(SpeechOutcome::Kind::close, {1}));
    settle([] { return false; }, 3s);
    frame();
    shot(QStringLiteral("11-close-take"));
    viewFlow()->goOn();
    frame(3s);
    shot(QStringLiteral("12-she-asks"));
    enterBeat(Beat::yourAnswer, 4s);
    shot(QStringLiteral("13-answer"));
    enterBeat(Beat::coffee, 6s);
    shot(QStringLiteral("14-coffee"));
    enterBeat(Beat::hearYourself, 3s);
    shot(QStringLiteral("15-hear-yourself"));
    // The kept picture is taken only when the keep button is there and visible.
    if (QQuickItem* keep = item("ob.keep"); keep && keep->isVisible()) {
        QMetaObject::invokeMethod(keep, "clicked");
        waitFor([&] { return viewFlow()->kept(); }, 5s);
        shot(QStringLiteral("16-kept"));
    }
    enterBeat(Beat::howItContinues, 3s);
    shot(QStringLiteral("17-closing"));
    root.reset();
}

TEST_F(StagePictures, WithoutThePhotographInTheHeadAndOtherWindows)
{
    if (folder.isEmpty()) GTEST_SKIP() << "no folder for pictures";
    options.volume = 0;
    showWith(1180, 780, "ViewEnvironment.reduceTransparency: true");
    frame(7s);
    QMetaObject::invokeMethod(item("onboarding.begin"), "clicked");
    frame(3s);
    enterBeat(Beat::hearHer, 1500ms);
    shot(QStringLiteral("20-welcome-sound-off"));
    viewFlow()->notNow();
    frame(3s);
    shot(QStringLiteral("21-in-the-head"));
    viewFlow()->reveal();
    frame(3s);
    shot(QStringLiteral("22-revealed"));
    enterBeat(Beat::sheAsks, 3s);
    enterBeat(Beat::yourAnswer, 3s);
    enterBeat(Beat::coffee, 6s);
    shot(QStringLiteral("23-coffee-plain"));
    enterBeat(Beat::hearYourself, 3s);
    shot(QStringLiteral("24-hear-in-the-head"));
    root.reset();
    // Each size gets a new window on the same engine; both pictures are named "30-order" but
    // differ by the size suffix.
    for (const auto& [w, h] : {std::pair{900, 588}, std::pair{1600, 700}}) {
        showWith(w, h, "");
        frame(7s);
        QMetaObject::invokeMethod(item("onboarding.begin"), "clicked");
        frame(2s);
        enterBeat(Beat::hearHer, 1s);
        viewFlow()->goTo(Beat::yourOrder);
        waitFor([&] { return viewFlow()->lineHeard(); });
        frame(2s);
        shot(QStringLiteral("30-order"));
        root.reset();
    }
}

// The container's demo walk with the scripted recogniser: to the order beat, where it
// says the line, and on to the end.
TEST_F(StagePictures, TheDemoWalk)
{
    if (folder.isEmpty()) GTEST_SKIP() << "no folder for pictures";
    for (const char* target : {"5", "10"}) {
        options.screen = QStringLiteral("onboarding");
        options.demo = QString::fromLatin1(target);
        // The model is reset and the component cache cleared so that each pass loads afresh with
        // the new screen and demo options.
        model.reset();
        engine.clearComponentCache();
        show();
        // Target "5" should stop at the order beat, where the test also waits for the outcome; any
        // other target runs to the closing beat.
        const Beat last = QString::fromLatin1(target) == QStringLiteral("5") ? Beat::yourOrder : Beat::howItContinues;
        waitFor([&] { return viewFlow()->beat() == last; }, 20s);
        if (last == Beat::yourOrder) waitFor([&] { return viewFlow()->outcome().has_value(); }, 20s);
        frame(3s);
        shot(QStringLiteral("40-demo-walk-to-%1").arg(QString::fromLatin1(target)));
        root.reset();
    }
}

TEST_F(Stage, ProbesReportTheStageElementsAndTheirInks)
{
    show();
    const auto heard = [&](const QStringList& names, const char* when) {
        for (const QString& name : names)
            EXPECT_TRUE(reported.contains(name)) << when << ": " << name.toStdString();
    };
    viewFlow()->goTo(Beat::promise);
    frame(1500ms);
    heard({"ob.promise", "ob.partnerCard"}, "promise");
    viewFlow()->goTo(Beat::microphone);
    frame(1s);
    heard({"ob.micCard", "ob.allow", "ob.notNow"}, "microphone");
    toOrderBeat();
    heard({"ob.talk", "ob.spaceHint"}, "order");
    // Inks are reported as the colour's components in the frame's place.
    const auto ink = [&](const char* name) {
        // An ink report packs red, green, blue and alpha into the rectangle's x, y, width and
        // height.
        const QRectF c = reported.value(QStringLiteral("ink.") + QLatin1String(name));
        // `name()` gives "#rrggbb" and drops the alpha.
        return QColor::fromRgbF(c.x(), c.y(), c.width(), c.height()).name();
    };
    EXPECT_EQ(ink("ob.talk"), "#000000");
    EXPECT_EQ(ink("ob.spaceHint"), "#4d4d52");
    ASSERT_TRUE(say(viewFlow()));
    frame(1s);
    heard({"ob.youSaid"}, "said");
    EXPECT_EQ(ink("ob.youSaid"), "#4d4d52");
    EXPECT_FALSE(reported.contains("ink.ob.promise")) << "text probes report no ink unless asked";
    viewFlow()->goTo(Beat::hearYourself);
    frame(3s);
    heard({"ob.hearRow0", "ob.hearRow1"}, "hear yourself");
}

TEST_F(Stage, SkipIsAProbeOnTheNarrowDesign)
{
    // A narrow 393×852 window selects the narrow design, where skip is a probed element.
    show(393, 852);
    viewFlow()->goTo(Beat::promise);
    frame(2s);
    EXPECT_TRUE(reported.contains("ob.skip"));
}


// Only a real display draws shader effects (offscreen, the greyed card is drawn plain):
// this runs on an X display of its own (a ctest entry of the display cases).
TEST_F(StagePictures, TheGreyedPartnerCardKeepsItsWholeShadow)
{
    // Offscreen the greyed card is drawn plain, so only an xcb display can show the shader shadow.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "shader effects need a display";
    // Her welcome, then the learner's order, when her card greys.
    showWith(1180, 780, "");
    frame(7s);
    QMetaObject::invokeMethod(item("onboarding.begin"), "clicked");
    frame(2500ms);
    enterBeat(Beat::hearHer, 8s);
    enterBeat(Beat::microphone, 2s);
    viewFlow()->marks().set(QStringLiteral("micDone"));
    viewFlow()->goTo(Beat::yourOrder);
    ASSERT_TRUE(waitFor([&] { return viewFlow()->lineHeard() && !viewFlow()->holdBlocked(); }));
    frame(1500ms);
    QQuickItem* card = item("ob.partnerCard");
    ASSERT_NE(card, nullptr);
    ASSERT_LT(stageModel()->partnerCard().saturation, 1) << "the card is not greyed on the order beat";
    // The card's height follows its content with an animation of its own (on real time).
    for (int steady = 0, round = 0; steady < 10 && round < 400; ++round) {
        const qreal height = card->height();
        QCoreApplication::processEvents();
        QThread::msleep(10);
        steady = card->height() == height ? steady + 1 : 0;
    }
    const auto grab = [&] {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        return window->grabWindow();
    };
    // The card's rectangle in scene points; this local name hides the `frame` method for the rest
    // of the test.
    const QRectF frame = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    const QImage greyed = grab();
    // The same window without the card: what lies behind it.
    card->parentItem()->setVisible(false);
    const QImage behind = grab();
    // Converts points to grab pixels: a 2360-pixel-wide grab of a 1180-point window gives 2.
    const qreal scale = greyed.width() / qreal(window->width());
    const auto darkening = [&](qreal x, qreal y) {
        const QPoint at(qRound(x * scale), qRound(y * scale));

        // Positive when the greyed grab is darker at that point than the one without the card.
        return qGray(behind.pixel(at)) - qGray(greyed.pixel(at));
    };
    // The card's shadow shows below its frame, under the rounded corners as under the
    // middle (an effect the size of the frame cuts it off there, or draws the card and its
    // shadow squeezed into the frame).
    for (const qreal x : {frame.left() + 10, frame.center().x(), frame.right() - 10})
        for (const qreal below : {2.0, 8.0})
            EXPECT_GE(darkening(x, frame.bottom() + below), 2)
                << "no shadow " << below << " points below the frame at x " << x - frame.left();
}
