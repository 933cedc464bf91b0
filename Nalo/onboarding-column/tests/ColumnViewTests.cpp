/*
 * Drives the real OnboardingColumn QML in a window against the fixture's flow, screen and
 * scheduler on virtual time. ColumnView builds the window from inline QML and connects a
 * LayoutProbe that records every reported name and its latest frame. `frame()` hands the flow's
 * clock to the column and turns the event loop with polishes. `goTo` moves the beat and clears the
 * reported names so the new scene must report afresh. The tests check each beat's scene by probe
 * name, the hidden measuring copies, ColumnFit's size choice and scaling, the controls, and press
 * and release reaching the SpeakingSession. ColumnPictures reuses all of this to save screenshots.
 */
#include "ColumnFixture.h"
#include "QmlFixture.h"

#include "ColumnFit.h"
#include "LayoutProbe.h"
#include "OnboardingColumnModel.h"
#include "ViewEnvironment.h"

#include <QEventLoop>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>

// Imports the statically linked Nalo QML plugin so that "import Nalo" resolves in the inline QML.
Q_IMPORT_QML_PLUGIN(NaloPlugin)

namespace {

// Visits `root` first and then every descendant, depth-first.
void eachItem(QQuickItem* root, const std::function<void(QQuickItem*)>& visit)
{
    visit(root);
    for (QQuickItem* child : root->childItems())
        eachItem(child, visit);
}

}

// The column in a window over the screen's flow, on virtual time, with a layout probe
// that collects every name reported.
class ColumnView : public ColumnTest {
public:
    // Declared before `root`, so the objects this engine creates, which also point at `probe`, are
    // destroyed before the engine and the probe.
    QQmlEngine engine;
    LayoutProbe probe;
    QSet<QString> reported;
    QHash<QString, QRectF> frames;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;

    // The defaults are the narrow design's window; `textScale` goes to ViewEnvironment on the
    // window.
    void show(int width = 393, int height = 852, double textScale = 1)
    {
        flow();
        // The lambda runs in the probe's context, so it stops when the probe goes. It keeps the
        // set of names and the last frame seen for each.
        QObject::connect(&probe, &LayoutProbe::report, &probe, [this](const QString& name, const QRectF& rect) {
            reported.insert(name);
            frames.insert(name, rect);
        });
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.rootContext()->setContextProperty(QStringLiteral("testApp"), &app());
        engine.rootContext()->setContextProperty(QStringLiteral("testScreen"), screen.get());
        engine.rootContext()->setContextProperty(QStringLiteral("testProbe"), &probe);
        QQmlComponent component(&engine);
        // Only the column gets the layout probe, so anything that clears the probe inside it never
        // reports.
        component.setData(QStringLiteral("import QtQuick\nimport Nalo\n"
                                         "Window { width: %1; height: %2; visible: true; color: \"#F4F1EC\"\n"
                                         "  ViewEnvironment.textScale: %3\n"
                                         "  OnboardingColumn { objectName: \"column\"; anchors.fill: parent\n"
                                         "    ViewEnvironment.layoutProbe: testProbe\n"
                                         "    app: testApp; flow: testScreen.flow; actions: testScreen.actions } }\n")
                              .arg(width)
                              .arg(height)
                              .arg(textScale)
                              .toUtf8(),
                          QUrl());
        root.reset(component.create());
        // A failed create prints the component errors and returns from `show` before `window` is
        // set.
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        // The root object is the Window, cast so items can be found and the window grabbed.
        window = qobject_cast<QQuickWindow*>(root.get());
        frame();
    }
    // Draws the frame of the current virtual moment.
    void frame()
    {
        // The column reads time from its `now` property, so every frame hands it the virtual
        // clock.
        item("column")->setProperty("now", flow().clockSeconds());
        // Three rounds let a layout that changes size on one polish settle on the next.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            if (window) window->contentItem()->polish();
        }
        QCoreApplication::processEvents();
    }
    void goTo(Beat beat)
    {
        flow().goTo(beat);
        // Cleared after the beat changes and before the frame, so only the new scene's reports
        // count.
        reported.clear();
        frame();
    }
    QQuickItem* item(const char* name) const { return findItem(window->contentItem(), QString::fromLatin1(name)); }
    bool shows(const char* name) const
    {
        QQuickItem* found = item(name);
        // Faded-out items count as hidden: the item must be visible with opacity above zero.
        return found && found->isVisible() && found->opacity() > 0;
    }
    ColumnFit* fit() const { return item("column")->findChild<ColumnFit*>(); }
    void mouse(QEvent::Type type, QQuickItem* target)
    {
        // Presses at the target's centre in scene coordinates. A release carries no buttons still
        // held.
        const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QMouseEvent event(type, at, at, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // Sent to the window, so the press goes through normal delivery to whatever item lies
        // under the point.
        QCoreApplication::sendEvent(window, &event);
    }
};

TEST_F(ColumnView, EachBeatShowsItsSceneByProbeName)
{
    show();
    // Each beat with the probe names its scene must report. The name beat is the one `show`
    // already drew.
    const QList<std::pair<Beat, QStringList>> beats{
        {Beat::name, {"ob.tagline", "ob.page", "ob.scroll", "ob.controls", "ob.primary"}},
        {Beat::promise, {"ob.page"}},
        {Beat::microphone, {"ob.micHeading", "ob.consent", "ob.allow", "ob.notNow"}},
        {Beat::yourOrder,
         {"ob.yourCard", "ob.nowYou", "ob.yourAgain", "ob.yourJapanese", "ob.yourTranslation", "ob.instruction",
          "ob.sayLike", "ob.talk", "ob.hold"}},
        {Beat::yourAnswer, {"ob.yourCard", "ob.yourJapanese"}},
        {Beat::coffee, {"ob.ordered"}},
        {Beat::hearYourself, {"ob.hearNextTo"}},
    };
    for (const auto& [beat, names] : beats) {
        // Marks report when their frames change: a beat's new scene reports afresh.
        if (beat != Beat::name) goTo(beat);
        // A busy machine may take a few more turns of the event loop to lay a new scene out.
        const auto allReported = [&] {
            return std::all_of(names.cbegin(), names.cend(), [&](const QString& n) { return reported.contains(n); });
        };
        // Waits up to 100 turns of about 5 ms each, drawing a frame after each, and stops as soon
        // as every name has reported.
        for (int turn = 0; turn < 100 && !allReported(); ++turn) {
            QEventLoop wait;
            QTimer::singleShot(5, &wait, &QEventLoop::quit);
            wait.exec();
            frame();
        }
        for (const QString& name : names)
            EXPECT_TRUE(reported.contains(name)) << int(beat) << " " << name.toStdString();
    }
    // Never the instruction on the answer beat.
    goTo(Beat::yourAnswer);
    EXPECT_FALSE(shows("ob.instructionLayer"));
}

TEST_F(ColumnView, HiddenCopiesMeasureTheCandidatesButAreNeitherSeenNorProbed)
{
    // Text scale 1.35 so that the fit measures several candidate sizes.
    show(393, 852, 1.35);
    goTo(Beat::yourOrder);
    QQuickItem* measure = item("ob.measure");
    ASSERT_NE(measure, nullptr);
    // The measuring copies are laid out but never shown.
    EXPECT_FALSE(measure->isVisible());
    qint64 copies = 0;
    eachItem(measure, [&](QQuickItem* each) {
        if (each->objectName() == QLatin1String("ob.page")) ++copies;
        // No item under the measuring copies has a layout probe, so the copies never report.
        EXPECT_EQ(ViewEnvironment::of(each)->layoutProbe(), nullptr);
    });
    // Extra extra extra large down to the standard size: four copies, each measured.
    EXPECT_EQ(fit()->candidateList().size(), 4);
    for (const int size : fit()->candidateList())
        EXPECT_GT(fit()->heights().value(size), 0) << size;
    // The visible page is probed and laid out at the size chosen.
    EXPECT_NE(ViewEnvironment::of(item("ob.pageView"))->layoutProbe(), nullptr);
    // The visible page is laid out at the chosen size's scale.
    EXPECT_DOUBLE_EQ(ViewEnvironment::of(item("ob.pageView"))->textScale(), fit()->sizeScale());
}

TEST_F(ColumnView, TheShownPageIsAsTallAsItsMeasuredCopy)
{
    show();
    goTo(Beat::yourOrder);
    SpeechOutcome close;
    close.kind = SpeechOutcome::Kind::close;
    // A close take on the order beat brings tiles and Go on, which change the page's height.
    flow().handleOutcome(close);
    frame();
    ASSERT_FALSE(flow().currentTiles().isEmpty());
    ASSERT_TRUE(flow().showsGoOn());
    QQuickItem* page = item("ob.pageView");
    ASSERT_EQ(fit()->size(), ColumnFit::large);
    // The measured copy at large and the shown page agree within half a point.
    EXPECT_NEAR(fit()->heights().value(ColumnFit::large), page->implicitHeight(), 0.5);
}

TEST_F(ColumnView, SkipOnlyWhileTheFlowCanSkip)
{
    show();
    EXPECT_FALSE(shows("ob.skip"));
    // Skip shows on these beats, but on neither the first beat nor hearYourself.
    for (const Beat beat : {Beat::promise, Beat::hearHer, Beat::yourOrder, Beat::coffee}) {
        goTo(beat);
        EXPECT_TRUE(shows("ob.skip")) << int(beat);
    }
    goTo(Beat::hearYourself);
    EXPECT_FALSE(shows("ob.skip"));
}

TEST_F(ColumnView, ControlsFollowTheBeat)
{
    show();
    // The first beat's button only needs to be visible; it may still be at zero opacity. It reads
    // Begin and starts disabled.
    EXPECT_TRUE(shows("ob.primaryButton") || item("ob.primaryButton")->isVisible());
    EXPECT_EQ(item("ob.primaryButton")->property("text").toString(), QStringLiteral("Begin"));
    EXPECT_FALSE(item("ob.primaryButton")->isEnabled());

    goTo(Beat::promise);
    for (const char* name : {"ob.primaryButton", "ob.allow", "ob.notNow", "ob.reveal", "ob.holdButton"})
        EXPECT_FALSE(shows(name)) << name;

    goTo(Beat::microphone);
    EXPECT_TRUE(shows("ob.allow"));
    EXPECT_EQ(item("ob.allow")->property("text").toString(), QStringLiteral("Agree"));
    EXPECT_TRUE(shows("ob.notNow"));

    goTo(Beat::yourOrder);
    EXPECT_TRUE(shows("ob.holdButton"));
    EXPECT_FALSE(shows("ob.reveal"));
}

TEST_F(ColumnView, SayingItInTheHeadRevealsThenSelfChecks)
{
    show();
    // Going from hearHer with Not now lands on yourOrder in the said-in-head path, which offers
    // Reveal instead of the hold button.
    flow().setBeat(Beat::hearHer);
    flow().notNow();
    frame();
    ASSERT_EQ(flow().beat(), Beat::yourOrder);
    EXPECT_TRUE(shows("ob.reveal"));
    EXPECT_FALSE(shows("ob.holdButton"));
    // Emits the button's clicked signal directly rather than sending mouse events.
    QMetaObject::invokeMethod(item("ob.reveal"), "clicked");
    frame();
    EXPECT_TRUE(flow().revealed());
    EXPECT_FALSE(shows("ob.reveal"));
    EXPECT_TRUE(shows("ob.yes"));
    QMetaObject::invokeMethod(item("ob.yes"), "clicked");
    frame();
    // Yes records the self-check as true, and its button goes away.
    EXPECT_EQ(flow().marked(), std::optional<bool>(true));
    EXPECT_FALSE(shows("ob.yes"));
}

TEST_F(ColumnView, PressAndReleaseReachTheSpeakingSession)
{
    show();
    flow().goTo(Beat::yourOrder);
    screen->appear();
    // Pressing is only meaningful once the line has been heard and hold is no longer blocked.
    ASSERT_TRUE(settle([&] { return flow().lineHeard() && !flow().holdBlocked(); }));
    frame();
    QQuickItem* button = item("ob.holdButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    mouse(QEvent::MouseButtonPress, button);
    ASSERT_TRUE(settle([&] { return flow().speaking()->phase().kind == SpeakingSession::PhaseKind::listening; }));
    frame();
    EXPECT_EQ(item("column")->findChild<OnboardingColumnModel*>()->holdLabel(), QStringLiteral("Listening"));
    // Holds for 1400 ms of virtual time before releasing; the take is expected to come back
    // understood.
    scheduler.advance(1400ms);
    mouse(QEvent::MouseButtonRelease, button);
    ASSERT_TRUE(settle([&] { return flow().speaking()->phase().kind == SpeakingSession::PhaseKind::result; }));
    EXPECT_EQ(flow().outcomeName(), QStringLiteral("understood"));
    screen->disappear();
}

TEST_F(ColumnView, AShortWindowScalesTheStandardSizeToTheRoom)
{
    // A 420-point window is too short for the large size, so the page is scaled down to the room.
    show(393, 420);
    goTo(Beat::yourOrder);
    frame();
    ColumnFit* f = fit();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->size(), ColumnFit::large);
    ASSERT_TRUE(f->scaled());
    QQuickItem* page = item("ob.pageView");
    EXPECT_NEAR(page->scale(), f->scale(), 1e-9);
    // The scaled page fills the room's height within a point. Its width is divided by the scale so
    // that it fills the room's width once scaled.
    EXPECT_NEAR(page->height() * page->scale(), f->room().height(), 1.0);
    EXPECT_NEAR(page->width(), f->room().width() / f->scale(), 1e-6);
    // The same scale is passed down as the page's draw scale.
    EXPECT_DOUBLE_EQ(ViewEnvironment::of(page)->drawScale(), f->scale());
}

TEST_F(ColumnView, ALargerTextSizeIsUsedWhenItFits)
{
    // A 1400-point window with text scale 1.24 leaves room for xxLarge without scaling.
    show(393, 1400, 1.24);
    goTo(Beat::promise);
    frame();
    EXPECT_EQ(fit()->size(), ColumnFit::xxLarge);
    EXPECT_FALSE(fit()->scaled());
    // The fit's probes: the scale and the size's place among all sizes.
    EXPECT_EQ(frames.value(QStringLiteral("pt.ob.fit")).width(), 1);
    EXPECT_EQ(frames.value(QStringLiteral("pt.ob.fitText")).width(), 5);
}

TEST_F(ColumnView, TheStandardSizeReportsThree)
{
    show();
    // The standard size reports its place among the sizes as 3; xxLarge reports 5.
    EXPECT_EQ(frames.value(QStringLiteral("pt.ob.fitText")).width(), 3);
}

// Pictures to look at: every beat at the narrow design's size, the order beat after a
// close take, a short window where the page is scaled and a larger text size. Written
// only when NALO_COLUMN_SHOTS names a folder (run under Xvfb with the xcb platform).
class ColumnPictures : public ColumnView {
public:
    // Empty when the variable is unset, and then each picture test skips.
    QString folder = qEnvironmentVariable("NALO_COLUMN_SHOTS");
    // Advances virtual time, 8 s by default, so timed transitions finish before the grab.
    void shoot(const QString& name, Duration after = 8s)
    {
        scheduler.advance(after);
        // Real time too, only for pictures: the controls' own animators (the spinner's
        // fade) run on the wall clock.
        for (int i = 0; i < 16; ++i) {
            frame();
            QThread::msleep(25);
        }
        // Saves a PNG named after the shot in the chosen folder.
        window->grabWindow().save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
    }
};

TEST_F(ColumnPictures, EveryBeatAndTheFittedPage)
{
    if (folder.isEmpty()) GTEST_SKIP() << "set NALO_COLUMN_SHOTS to a folder to write the pictures";
    show();
    shoot(QStringLiteral("0-name"));
    // Starts at 1 because the name beat was shot first. Each file is named by the beat's number
    // and enum key.
    for (int beat = 1; beat < OnboardingFlow::beatCount; ++beat) {
        flow().goTo(Beat(beat));
        // sheAsks is pictured after an understood order: the flow visits yourOrder, takes the
        // outcome there, then returns.
        if (Beat(beat) == Beat::sheAsks) {
            flow().goTo(Beat::yourOrder);
            SpeechOutcome understood;
            understood.kind = SpeechOutcome::Kind::understood;
            flow().handleOutcome(understood);
            flow().goTo(Beat::sheAsks);
        }
        shoot(QString::number(beat) + QStringLiteral("-")
              + QString::fromLatin1(QMetaEnum::fromType<Beat>().valueToKey(beat)));
    }

    flow().goTo(Beat::yourOrder);
    screen->appear();
    settle([&] { return flow().lineHeard(); });
    // The learner spoke a while ago: the instruction has gone.
    flow().marks().mark(QStringLiteral("pressedOnce"));
    scheduler.advance(1s);
    SpeechOutcome close;
    close.kind = SpeechOutcome::Kind::close;
    flow().handleOutcome(close);
    shoot(QStringLiteral("order-close"), 3s);

    // A take being checked: the dots and the spinner in the disc.
    flow().goTo(Beat::yourAnswer);
    settle([&] { return flow().lineHeard() && !flow().holdBlocked(); });
    QPointer<SpeakingSession> session = flow().speaking();
    // The press is awaited, but the release runs as a task so the checking phase can be caught and
    // shot mid-way. It is then awaited afterwards.
    run(session->press());
    scheduler.advance(1400ms);
    auto release = startTask(scheduler, session->release());
    settle([&] { return session->phase().kind == SpeakingSession::PhaseKind::checking; }, 2s);
    shoot(QStringLiteral("answer-checking"), 300ms);
    settle([&] { return release.isFinished(); });

    // With a take: the note, Keep and Share.
    flow().goTo(Beat::hearYourself);
    shoot(QStringLiteral("hear-with-takes"));
    flow().keep();
    shoot(QStringLiteral("hear-kept"), 1s);
    screen->disappear();
}

TEST_F(ColumnPictures, AShortWindowAndALargerTextSize)
{
    if (folder.isEmpty()) GTEST_SKIP() << "set NALO_COLUMN_SHOTS to a folder to write the pictures";
    show(393, 560);
    flow().goTo(Beat::yourOrder);
    shoot(QStringLiteral("short-order"));
    // The first window is destroyed before `show` builds one at a new size and text scale.
    root.reset();
    window = nullptr;
    show(393, 852, 1.35);
    flow().goTo(Beat::promise);
    shoot(QStringLiteral("large-text-promise"));
    flow().goTo(Beat::yourAnswer);
    shoot(QStringLiteral("large-text-answer"));
}
