/*
 * Drives the QML speaking scene from the test data folder over one session that accepts "ありがとう",
 * with a SpaceToTalk bound to that session and the fixture's virtual-time scheduler. Space key
 * events go to the window or to the session directly, and the tests wait on the session's phase as
 * it moves through listening, checking and result. Each step can be saved as a PNG through shot.
 * open must run before key, shot or captionOf, since they all dereference window.
 */
#include "SpaceKeys.h"
#include "SpaceToTalk.h"
#include "SpeakingFixture.h"
#include "TestData.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

using Kind = SpeakingSession::PhaseKind;

// The test scene of one speaking item: every view of the speaking controls and
// feedback, on the scripted recorder and recogniser. With NALO_SCENE_SHOTS set to a
// folder, each step is also saved there as a picture.
class Scene : public Speaking {
public:
    QQmlEngine engine;
    std::unique_ptr<SpeakingSession> current;
    std::unique_ptr<SpaceToTalk> space;
    std::unique_ptr<QQuickWindow> window;

    void open()
    {
        current = session({QStringLiteral("ありがとう")});
        // The first lambda tracks whichever session is current; the others make SpaceToTalk accept
        // every key and swallow none.
        space = std::make_unique<SpaceToTalk>(
            scheduler, [this] { return current.get(); }, [] { return true; }, [] { return false; });
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine,
                                QUrl::fromLocalFile(TestData::folder() + QStringLiteral("/SpeakingScene.qml")));
        QObject* made = component.createWithInitialProperties({
            {QStringLiteral("app"), QVariant::fromValue(&app())},
            {QStringLiteral("session"), QVariant::fromValue(current.get())},
            {QStringLiteral("space"), QVariant::fromValue(space.get())},
        });
        // ASSERT_TRUE here only returns from open, so each test must check window itself before
        // going on.
        ASSERT_TRUE(made) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow*>(made));
        window->requestActivate();
        // The result is ignored: if activation takes longer than one second, the test still goes
        // on.
        settle([&] { return window->isActive(); }, 1s);
        // The condition is never true, so this just runs 300 ms of virtual time and events so the
        // scene can settle.
        settle([&] { return false; }, 300ms);
    }
    void TearDown() override
    {
        // The window goes first because its QML holds raw pointers to space and the session, which
        // were passed in as initial properties.
        window.reset();
        space.reset();
        current.reset();
    }
    void key(QEvent::Type type)
    {
        // Sent straight to the window, so no platform key repeat or autorepeat flag is involved.
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(window.get(), &event);
    }
    void shot(const char* name)
    {
        const QByteArray folder = qgetenv("NALO_SCENE_SHOTS");
        // With no folder set, nothing is grabbed and no time passes, so test timing differs only
        // when pictures are taken.
        if (folder.isEmpty()) return;
        settle([&] { return false; }, 200ms);
        window->grabWindow().save(QString::fromLocal8Bit(folder) + u'/' + QString::fromUtf8(name)
                                  + QStringLiteral(".png"));
    }
    QString captionOf(const char* objectName)
    {
        QObject* talk = window->findChild<QObject*>(QString::fromUtf8(objectName));
        // Gives an empty string when no object has that name, but it expects a talkCaption child
        // under any object it finds.
        return talk ? talk->findChild<QObject*>(QStringLiteral("talkCaption"))->property("text").toString() : QString();
    }
};

TEST_F(Scene, SpaceHeldGoesListeningCheckingThenAVerdict)
{
    open();
    ASSERT_TRUE(window);
    shot("idle");
    key(QEvent::KeyPress);
    ASSERT_TRUE(settle([&] { return kind(*current) == Kind::listening; }));
    shot("listening");
    key(QEvent::KeyRelease);
    ASSERT_TRUE(settle([&] { return kind(*current) == Kind::checking; }));
    shot("checking");
    // The checking phase passes with no further input: settle keeps advancing virtual time until
    // the scripted recogniser's verdict arrives.
    ASSERT_TRUE(settle([&] { return kind(*current) == Kind::result; }));
    shot("understood");
    EXPECT_EQ(current->outcomeName(), QStringLiteral("understood"));
}

TEST_F(Scene, EachVerdictAndBanner)
{
    open();
    ASSERT_TRUE(window);
    const std::pair<const char*, Heard> outcomes[] = {
        {"almost", Heard::text(HeardTake::fromText(QStringLiteral("ありがと")))},
        {"notQuite", Heard::text(HeardTake::fromText(QStringLiteral("さようなら")))},
        {"resting", Heard::resting(600)},
        {"noSpeech", Heard::noSpeech()},
        {"offline", Heard::offline()},
        {"unavailable", Heard::unavailable()},
    };
    for (const auto& [name, heard] : outcomes) {
        SCOPED_TRACE(name);
        // Cleared before every case so a rest left by an earlier outcome, such as "resting",
        // cannot shape the next one.
        app().setRestingUntil(std::nullopt);
        hear(heard);
        // press and release go to the session directly and bypass the key handling; the fixed
        // Heard decides each verdict.
        ASSERT_TRUE(run(current->press()));
        ASSERT_TRUE(run(current->release()));
        ASSERT_EQ(kind(*current), Kind::result);
        shot(name);
    }
    app().setCantTalkForNow(true);
    shot("selfcheck");
}

}

#include <QElapsedTimer>
#include <QProcess>

namespace {

// Under an X server (xcb) with xdotool, run with NALO_XDOTOOL=1: the X server's own key
// repeat holds Space, then the pointer holds the talk button. Skipped otherwise.
TEST_F(Scene, HeldThroughTheXServer)
{
    if (qgetenv("NALO_XDOTOOL").isEmpty() || QGuiApplication::platformName() != u"xcb") GTEST_SKIP();
    open();
    ASSERT_TRUE(window);
    window->setTitle(QStringLiteral("SpeakingScene"));
    QStringList phases;
    // Records every phase change in order, so any extra change caused by key repeat shows up in
    // the list.
    QObject::connect(current.get(), &SpeakingSession::phaseChanged, [&] { phases.append(current->phaseName()); });
    // Virtual time follows the wall clock here: the X server sends keys in real time.
    const auto runFor = [&](std::chrono::milliseconds length, const std::function<bool()>& until = {}) {
        QElapsedTimer timer;
        timer.start();
        qint64 last = 0;
        // Each pass advances virtual time by the wall-clock time that has passed; for example, 7
        // ms between passes moves the scheduler 7 ms.
        while (timer.elapsed() < length.count() && !(until && until())) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const qint64 now = timer.elapsed();
            scheduler.advance(std::chrono::milliseconds(now - last));
            last = now;
        }
    };
    const auto xdotool = [&](const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral("xdotool"), arguments);
        // Waits up to 300 × 10 ms = 3 s for xdotool while still pumping events, so the window gets
        // the X input as it arrives.
        for (int i = 0; i < 300 && !process.waitForFinished(10); ++i)
            runFor(10ms);
        if (process.state() != QProcess::NotRunning) process.kill();
    };
    const QString id = QString::number(window->winId());
    xdotool({QStringLiteral("windowfocus"), id});
    runFor(300ms);

    xdotool({QStringLiteral("keydown"), QStringLiteral("space")});
    // Holding for 1.5 s lets the X server's key repeat send release and press pairs, which must
    // not end the take.
    runFor(1500ms);
    shot("x-listening");
    xdotool({QStringLiteral("keyup"), QStringLiteral("space")});
    runFor(200ms);
    shot("x-checking");
    runFor(5s, [&] { return kind(*current) == Kind::result; });
    shot("x-verdict");
    // Exactly three changes show that the repeats during the hold neither ended nor restarted the
    // take.
    EXPECT_EQ(phases, (QStringList{QStringLiteral("listening"), QStringLiteral("checking"), QStringLiteral("result")}));
    EXPECT_EQ(current->outcomeName(), QStringLiteral("understood"));

    // The talk button, held with the pointer: hear something close so it shows again.
    hear(Heard::text(HeardTake::fromText(QStringLiteral("ありがと"))));
    phases.clear();
    QQuickItem* controls = window->findChild<QQuickItem*>(QStringLiteral("controls"));
    ASSERT_TRUE(controls);
    QQuickItem* talk = nullptr;
    for (QQuickItem* item : controls->findChildren<QQuickItem*>())
        if (item->inherits("QQuickMouseArea")) talk = item;
    ASSERT_TRUE(talk);
    // After "understood" the controls show the advance button: go back to a fresh take.
    current->cancel();
    runFor(300ms);
    // The point is in scene coordinates, which xdotool takes relative to the window because of
    // --window.
    const QPointF centre = talk->mapToScene(QPointF(talk->width() / 2, talk->height() / 2));
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id, QString::number(int(centre.x())),
             QString::number(int(centre.y()))});
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    runFor(1500ms);
    shot("x-button-listening");
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    runFor(5s, [&] { return kind(*current) == Kind::result; });
    shot("x-button-verdict");
    // "idle" comes first because the cancel happened after phases was cleared.
    EXPECT_EQ(phases, (QStringList{QStringLiteral("idle"), QStringLiteral("listening"), QStringLiteral("checking"),
                                   QStringLiteral("result")}));
    EXPECT_EQ(current->outcomeName(), QStringLiteral("close"));
}

}
