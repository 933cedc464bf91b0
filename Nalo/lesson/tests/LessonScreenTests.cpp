/*
 * UI tests that run the whole app window with the QML module linked in statically. The fixture
 * swaps in a message handler that collects QML warnings, and TearDown fails the test if any
 * arrived. settleWindow pumps queued events, deferred deletes and the fixture's scheduler, so
 * state changes reach the views before items are looked up by objectName. The tests cover the side
 * panel's width threshold, leaving during a recording, the step bar of a reopened lesson, a
 * revealed phrase staying above the scroll's fade, the settings sheet holding the keyboard, the
 * done screen's columns and StepHeading's optional parts. A last test saves screenshots on
 * request.
 */
#include "LayoutProbe.h"
#include "LessonFixture.h"
#include "Recorder.h"
#include "RevealFrameStore.h"
#include "TakeStore.h"
#include "ViewEnvironment.h"

#include "AppWindow.h"
#include "CourseLoader.h"
#include "NaloCourse.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Registers the statically linked plugin so that QML can resolve the module, including the "import
// Nalo" in the heading test.
Q_IMPORT_QML_PLUGIN(NaloPlugin)

namespace {

// A function-local static, because the message handler is a plain function pointer and cannot
// capture the fixture. The handler and the fixture share this list.
QStringList& qmlWarnings()
{
    static QStringList warnings;
    return warnings;
}

// A warning counts as a QML warning when its text mentions qml or its category is "qml". Every
// message except debug output is echoed to stderr, because replacing the handler would otherwise
// hide it.
void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg
        && (message.contains(u"qml") || message.contains(u"QML") || QByteArray(context.category) == "qml"))
        qmlWarnings().append(message);
    if (type != QtDebugMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

// The whole window with a lesson open on the Speak stack.
class LessonScreen : public LessonTest {
protected:
    void SetUp() override
    {
        qmlWarnings().clear();
        // The previous handler is kept so TearDown can put it back.
        m_previous = qInstallMessageHandler(collectWarnings);
        // Both flags are stored in the defaults under the keys AppModel reads at construction, so
        // the model starts as already onboarded with the first coffee skipped.
        defaults.setBool(QStringLiteral("nalo.onboarded"), true);
        defaults.setBool(QStringLiteral("nalo.firstCoffeeSkipped"), true);
    }
    void TearDown() override
    {
        // The handler is restored before the check, so the failure message and any later output go
        // through the usual handler.
        qInstallMessageHandler(m_previous);
        EXPECT_TRUE(qmlWarnings().isEmpty()) << qmlWarnings().join(u'\n').toStdString();
        LessonTest::TearDown();
    }

    // Returns false when AppWindow::show gives no window. Callers ASSERT on the result, because
    // every item lookup goes through window.
    bool show(int width = 1180, int height = 780)
    {
        window = AppWindow::show(engine, app());
        if (!window) return false;
        window->resize(width, height);
        settleWindow();
        return true;
    }
    void settleWindow()
    {
        // Five rounds rather than one, because each round can post new work: a scheduler tick can
        // queue a signal, and a route change can queue a delete.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            // A screen popped off its stack goes with the deferred deletes.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            scheduler.advance();
        }
    }
    void openLesson(const char* id)
    {
        app().open(Route::lesson(QString::fromLatin1(id)));
        settleWindow();
    }
    // Depth-first search that includes the starting item itself. It returns the first match in
    // child order, or null.
    static QQuickItem* find(QQuickItem* from, const QString& name)
    {
        if (from->objectName() == name) return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = find(child, name)) return found;
        return nullptr;
    }
    QQuickItem* item(const char* name) const { return find(window->contentItem(), QString::fromUtf8(name)); }
    // True only when an item with that name exists and is visible.
    bool shows(const char* name) const
    {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    // Null when no lesson screen is present, for instance after goBack has deleted it.
    LessonModel* lesson() const
    {
        QQuickItem* screen = item("lessonScreen");
        return screen ? screen->property("lesson").value<LessonModel*>() : nullptr;
    }

    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    QtMessageHandler m_previous = nullptr;
};

TEST_F(LessonScreen, ShowsTheSidePanelFrom860PointsAndNotOnceDone)
{
    ASSERT_TRUE(show());
    openLesson("full");
    ASSERT_NE(lesson(), nullptr);
    EXPECT_EQ(app().activeLesson.data(), lesson());
    EXPECT_TRUE(shows("step.listen"));
    struct Case {
        int width;
        bool panel;
    };
    // The cases straddle the threshold: 860 still shows the panel and 859 does not.
    for (const Case c : {Case{1180, true}, Case{860, true}, Case{859, false}}) {
        window->resize(c.width, 780);
        settleWindow();
        EXPECT_EQ(shows("lessonSidePanel"), c.panel) << c.width;
    }
    // The window returns to full width before the done screen, so the panel's absence there comes
    // from the done state and not from a narrow window.
    window->resize(1180, 780);
    settleWindow();
    lesson()->advance();
    settleWindow();
    EXPECT_TRUE(shows("step.sayIt"));
    lesson()->finish();
    settleWindow();
    EXPECT_TRUE(shows("lessonDone"));
    EXPECT_FALSE(shows("lessonSidePanel"));
    EXPECT_TRUE(shows("stepSegments"));
}

TEST_F(LessonScreen, LeavingLeavesTheRecorderIdleAndTheTakeFolderEmpty)
{
    ASSERT_TRUE(show());
    openLesson("full");
    LessonModel* model = lesson();
    ASSERT_NE(model, nullptr);
    model->advance();
    ASSERT_TRUE(speak(*model, "さようなら"));
    ASSERT_TRUE(model->speaking().take());
    hear("こんにちは");
    // The step's views keep timers of their own pending: step time by hand, or the
    // recording would reach its longest length before the press is seen through.
    auto press = startTask(scheduler, model->speaking().press());
    // At most 100 rounds of 5 ms of scheduler time each, 500 ms in all, before the press must have
    // finished.
    for (int i = 0; i < 100 && !press.isFinished(); ++i) {
        QCoreApplication::processEvents();
        scheduler.advance(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(press.isFinished());
    ASSERT_TRUE(app().recorder().isRecording());
    app().goBack();
    settleWindow();
    // The screen is gone only because settleWindow flushed the deferred delete of the popped
    // screen.
    EXPECT_EQ(item("lessonScreen"), nullptr);
    EXPECT_FALSE(app().recorder().isRecording());
    // No take may stay on disk after the lesson is left mid-recording.
    EXPECT_TRUE(QDir(app().takes().directory()).entryList(QDir::Files).isEmpty());
    // Reopening continues at the same item.
    openLesson("full");
    ASSERT_NE(lesson(), nullptr);
    // The step survives leaving, so the position must have been stored on the way out.
    EXPECT_EQ(lesson()->step(), LessonStep::sayIt);
}

TEST_F(LessonScreen, AReopenedLessonShowsItsStepInTheBar)
{
    ASSERT_TRUE(show());
    openLesson("full");
    ASSERT_NE(lesson(), nullptr);
    lesson()->advance();
    settleWindow();
    ASSERT_EQ(lesson()->step(), LessonStep::sayIt);
    app().goBack();
    settleWindow();
    openLesson("full");
    ASSERT_NE(lesson(), nullptr);
    ASSERT_TRUE(shows("step.sayIt"));

    QQuickItem* segments = item("stepSegments");
    ASSERT_NE(segments, nullptr);
    // The segments' choice (a type of the shell, read through its properties).
    auto* choice = segments->property("choice").value<QObject*>();
    ASSERT_NE(choice, nullptr);
    const auto selected = [&] { return choice->property("selected").toInt(); };
    const auto usable = [&] { return choice->property("usable").value<QList<bool>>(); };
    EXPECT_EQ(selected(), int(LessonStep::sayIt));
    // Listen and Say it are usable; the two later steps are not, because the position has only
    // reached Say it.
    EXPECT_EQ(usable(), (QList<bool>{true, true, false, false}));

    // A click on Listen goes back to the conversation; Say it stays within reach.
    const auto click = [&](const char* name) {
        QQuickItem* segment = item(name);
        ASSERT_NE(segment, nullptr) << name;
        // QTest clicks in window coordinates, so the segment's centre is mapped to the scene,
        // whose origin is the window's content item.
        const QPointF centre = segment->mapToScene(QPointF(segment->width() / 2, segment->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        settleWindow();
    };
    ASSERT_NO_FATAL_FAILURE(click("segment.Listen"));
    EXPECT_EQ(lesson()->step(), LessonStep::listen);
    EXPECT_EQ(lesson()->position().listenPhase, 2);
    EXPECT_EQ(selected(), int(LessonStep::listen));
    // Going back to Listen lowers the selected step but not how far the lesson has reached, so the
    // usable list stays the same.
    EXPECT_EQ(usable(), (QList<bool>{true, true, false, false}));
    ASSERT_NO_FATAL_FAILURE(click("segment.Say it"));
    EXPECT_EQ(lesson()->step(), LessonStep::sayIt);
    EXPECT_EQ(lesson()->itemNumber(), 1);
    EXPECT_EQ(selected(), int(LessonStep::sayIt));
}

// The narrowest window at a large text size, the course's own phrases said in the head:
// revealing one brings the whole card, Play and Slow under it, above the scroll's
// fading foot.
TEST_F(LessonScreen, APhraseRevealedInTheHeadShowsItsButtonsAboveTheFade)
{
    auto loaded = CourseLoader::load(NaloCourse::bundle());
    ASSERT_TRUE(loaded.has_value());
    course = *loaded;
    // Cant-talk-for-now is one of the flags AppModel::saysInHead checks, so the say-it item opens
    // in the head, as asserted below.
    app().setCantTalkForNow(true);
    ASSERT_TRUE(show(900, 588));
    ViewEnvironment::of(window)->setTextScale(1.35);
    ViewEnvironment::of(window)->setReduceMotion(true);
    // openLesson takes a C string, so the course's own id is passed through Latin-1 and read back
    // the same way.
    openLesson(course.units().first().lessons.first().id.toLatin1().constData());
    ASSERT_NE(lesson(), nullptr);
    lesson()->advance();
    settleWindow();
    ASSERT_EQ(lesson()->step(), LessonStep::sayIt);
    ASSERT_TRUE(lesson()->inHead());
    lesson()->reveal();
    settleWindow();
    QQuickItem* step = item("stepArea");
    ASSERT_NE(step, nullptr);
    ASSERT_NE(find(step, QStringLiteral("phrase.japanese")), nullptr);
    ASSERT_TRUE(find(step, QStringLiteral("phrase.japanese"))->isVisible());
    // How far the buttons' foot stays above the scroll's visible foot, fade included.
    const auto clearance = [&] {
        QQuickItem* scroll = find(step, QStringLiteral("scroll"));
        QQuickItem* card = find(step, QStringLiteral("phrase.card"));
        if (!scroll || !card) return -1000.0;
        // The card's shown buttons (each arrangement has its own).
        qreal foot = 0;
        // The lambda calls itself, so it is held in a std::function. A hidden child is skipped
        // together with its whole subtree, so only the shown arrangement's buttons count.
        const std::function<void(QQuickItem*)> measure = [&](QQuickItem* from) {
            for (QQuickItem* child : from->childItems()) {
                if (!child->isVisible()) continue;
                if (child->objectName() == u"phrase.play" || child->objectName() == u"phrase.slow")
                    foot = std::max(foot, child->mapRectToScene(QRectF(0, 0, child->width(), child->height())).bottom());
                measure(child);
            }
        };
        measure(card);
        if (foot == 0) return -1000.0;
        return scroll->mapRectToScene(QRectF(0, 0, scroll->width(), scroll->height())).bottom() - 22 - foot;
    };
    // The scroll lands over several frames, on the views' own clock.
    for (int i = 0; i < 150 && clearance() < 0; ++i)
        QTest::qWait(20);
    // Reached after at most 150 real waits of 20 ms, about 3 s, for the scroll to settle.
    EXPECT_GE(clearance(), 0);
}

// Settings opened by their shortcut over a say-it item take the keyboard: Tab moves
// inside the sheet, Space starts no take, and the Lesson menu's shortcuts wait until the
// sheet is gone; then Space talks again.
TEST_F(LessonScreen, ASheetOpenedByItsShortcutTakesTheKeyboard)
{
    ASSERT_TRUE(show());
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The stored position starts and has reached Say it, so the lesson opens straight on a say-it
    // item with no listen step to get through.
    auto positions = app().positions();
    LessonPosition position;
    position.step = position.reached = LessonStep::sayIt;
    positions.insert(QStringLiteral("full"), position);
    app().setPositions(positions);
    openLesson("full");
    LessonModel* model = lesson();
    ASSERT_NE(model, nullptr);
    // The Space checks below only mean something once the lesson can talk, so the test waits for
    // canTalk first.
    ASSERT_TRUE(settle([&] { return model->property("canTalk").toBool(); }));
    QQuickItem* content = window->activeFocusItem();
    ASSERT_NE(content, nullptr);
    // Focus starts inside the lesson screen, so any later focus inside the sheet was moved there
    // by the sheet.
    ASSERT_TRUE(item("lessonScreen")->isAncestorOf(content));

    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    settleWindow();
    ASSERT_TRUE(shows("settings.sheet"));
    QQuickItem* sheet = item("sheet.content");
    ASSERT_NE(sheet, nullptr);
    const auto inSheet = [&] {
        QQuickItem* focus = window->activeFocusItem();
        return focus && (focus == sheet || sheet->isAncestorOf(focus));
    };
    EXPECT_TRUE(inSheet());

    // The flag ORs every change, so even a recording that starts and stops at once is caught.
    bool recorded = false;
    QObject::connect(&app().recorder(), &Recorder::isRecordingChanged, window,
                     [&] { recorded |= app().recorder().isRecording(); });
    const QString phase = model->speaking().phaseName();
    // Space is held for 1.5 s and then released. With the sheet open, no recording may start, the
    // speaking phase may not move, and no take may appear.
    QTest::keyPress(window, Qt::Key_Space);
    wait(1500ms);
    QTest::keyRelease(window, Qt::Key_Space);
    wait(500ms);
    EXPECT_FALSE(recorded);
    EXPECT_EQ(model->speaking().phaseName(), phase);
    EXPECT_FALSE(model->speaking().take());

    // The Lesson menu's two shortcuts are checked against their visible effects: the cant-talk
    // flag and playback started for the learner. Neither may change while the sheet is open.
    const bool cantTalk = app().cantTalkForNow();
    bool playedForTheLearner = false;
    QObject::connect(&app().player(), &Player::startedByLearnerChanged, window,
                     [&] { playedForTheLearner |= app().player().startedByLearner(); });
    QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    settleWindow();
    EXPECT_EQ(app().cantTalkForNow(), cantTalk);
    EXPECT_FALSE(playedForTheLearner);
    // Tab must cycle within the sheet rather than escape to the lesson behind it.
    QTest::keyClick(window, Qt::Key_Tab);
    settleWindow();
    ASSERT_NE(window->activeFocusItem(), nullptr);
    EXPECT_TRUE(item("settings.sheet")->isAncestorOf(window->activeFocusItem()));

    QTest::keyClick(window, Qt::Key_Escape);
    settleWindow();
    EXPECT_FALSE(app().showSettings());
    // Focus returns to the lesson screen only after the sheet has closed, so the test waits for it
    // before pressing Space.
    ASSERT_TRUE(settle([&] {
        return window->activeFocusItem() && item("lessonScreen")->isAncestorOf(window->activeFocusItem());
    }));
    QTest::keyPress(window, Qt::Key_Space);
    wait(300ms);
    EXPECT_TRUE(recorded);
    // The release ends the take before the test ends.
    QTest::keyRelease(window, Qt::Key_Space);
    settleWindow();
}

TEST_F(LessonScreen, DoneScreenListsUpToFivePhrasesInOneOrTwoColumns)
{
    ASSERT_TRUE(show());
    for (const int count : {3, 4, 7}) {
        openLesson("full");
        LessonModel* model = lesson();
        ASSERT_NE(model, nullptr);
        const QStringList ids = {QStringLiteral("p-hello"), QStringLiteral("p-thanks"), QStringLiteral("p-no"),
                                 QStringLiteral("p-yes")};
        // Ids cycle through the four known phrases; from the fifth note on, an "x" is appended.
        // For count 7 the notes are p-hello, p-thanks, p-no, p-yes, p-hellox, p-thanksx and p-nox.
        // Only four are in the course, so two columns are expected. Count 3 gives one column and
        // count 4 gives two.
        for (int i = 0; i < count; ++i)
            model->noteSaidWell(ids.at(i % ids.size()) + (i >= 4 ? QStringLiteral("x") : QString()));
        model->finish();
        settleWindow();
        ASSERT_TRUE(shows("lessonDone"));
        QQuickItem* grid = item("done.phrases");
        ASSERT_NE(grid, nullptr);
        const int shown = std::min(count, 4);  // ids beyond the fourth are not in the course
        EXPECT_EQ(grid->property("columns").toInt(), shown > 3 ? 2 : 1) << count;
        EXPECT_TRUE(shows("done.next"));
        // Going back is needed between rounds, because AppModel::open ignores a route that is
        // already on top, so a second openLesson would do nothing.
        app().goBack();
        settleWindow();
    }
}

TEST_F(LessonScreen, HeadingShowsOnlyThePartsItIsGiven)
{
    struct Case {
        const char* properties;
        bool title;
        bool note;
        bool symbol;
    };
    // Each case builds StepHeading from a QML snippet with only the listed properties. The flags
    // say which optional parts should show.
    for (const Case& c :
         {Case{"label: \"Say it\"", false, false, false},
          Case{"label: \"Say it\"; title: \"Say *ありがとう*\"", true, false, false},
          Case{"label: \"Say it\"; note: \"A note\"", false, true, false},
          Case{"label: \"Say it\"; title: \"T\"; note: \"N\"; noteSymbol: \"speaker\"; alignment: Qt.AlignHCenter",
               true, true, true}}) {
        // qrc:/qt/qml is the resource prefix Qt 6 places QML modules under, so the snippet's
        // "import Nalo" resolves.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(QByteArray("import QtQuick\nimport Nalo\nStepHeading { width: 400; ") + c.properties + " }",
                          QUrl(QStringLiteral("qrc:/heading.qml")));
        // The unique_ptr deletes the heading at the end of each case. A failed create returns
        // null, and the component's error text becomes the failure message.
        std::unique_ptr<QObject> object(component.create());
        ASSERT_TRUE(object) << component.errorString().toStdString();
        auto* heading = qobject_cast<QQuickItem*>(object.get());
        // Each shown part reports its frame to a probe and keeps a reveal row.
        LayoutProbe probe;
        QStringList reported;
        // Each name is recorded once, so repeated layout reports of the same item do not break the
        // comparison.
        QObject::connect(&probe, &LayoutProbe::report, [&](const QString& name, const QRectF&) {
            if (!reported.contains(name)) reported.append(name);
        });
        RevealFrameStore store;
        ViewEnvironment::of(heading)->setLayoutProbe(&probe);
        ViewEnvironment::of(heading)->setRevealFrameStore(&store);
        // No window exists here; settleWindow only needs the event loop and the scheduler.
        settleWindow();
        QStringList expected{"heading.label"};
        if (c.title) expected.append("heading.title");
        // A note reports two frames, its own and its text's.
        if (c.note) expected.append({"heading.note", "heading.note.text"});
        reported.sort();
        expected.sort();
        EXPECT_EQ(reported, expected) << c.properties;
        // One reveal row for the label and one for each shown title or note. Worked: the last case
        // gives 1 + 1 + 1 = 3.
        EXPECT_EQ(store.rows.size(), 1 + int(c.title) + int(c.note)) << c.properties;
        const auto visible = [&](const char* name) {
            QQuickItem* found = find(heading, QString::fromLatin1(name));
            return found && found->isVisible() && found->height() > 0;
        };
        EXPECT_TRUE(visible("heading.label")) << c.properties;
        EXPECT_EQ(visible("heading.title"), c.title) << c.properties;
        EXPECT_EQ(visible("heading.note"), c.note) << c.properties;
        QQuickItem* text = find(heading, QStringLiteral("heading.note.text"));
        // The note's text item exists in every case, shown or not, so its x can always be read.
        ASSERT_NE(text, nullptr);
        // The symbol and its 7-point gap come only with a symbol.
        EXPECT_EQ(text->x() > 0, c.symbol) << c.properties;
    }
}

TEST_F(LessonScreen, Screenshots)
{
    const QString folder = qEnvironmentVariable("NALO_SCREENSHOTS");
    // The test is skipped unless NALO_SCREENSHOTS names a folder. The folder is created if needed.
    if (folder.isEmpty()) GTEST_SKIP() << "NALO_SCREENSHOTS names no folder";
    QDir().mkpath(folder);
    auto loaded = CourseLoader::load(NaloCourse::bundle());
    ASSERT_TRUE(loaded.has_value());
    course = *loaded;
    ASSERT_TRUE(show());
    const auto shoot = [&](const QString& name) {
        // Twenty rounds of a 20 ms real wait plus a settle, so animations and scrolls finish
        // before the grab.
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(20);
            settleWindow();
        }
        window->grabWindow().save(folder + u'/' + name + QStringLiteral(".png"));
    };
    const QString first = course.units().first().lessons.first().id;
    openLesson(first.toLatin1().constData());
    LessonModel* model = lesson();
    ASSERT_NE(model, nullptr);
    for (const auto& [w, h] : {std::pair(1180, 780), std::pair(900, 588)}) {
        window->resize(w, h);
        shoot(QStringLiteral("lesson-listen-%1x%2").arg(w).arg(h));
    }
    window->resize(1180, 780);
    // The listen step is worked through with the model's own calls: the first listen, the right
    // answer taken from the lesson's own question, and two nexts.
    model->finishFirstListen();
    model->answerQuestion(int(model->lesson().question.answer));
    model->next();
    model->next();
    shoot(QStringLiteral("lesson-sayit"));
    model->sayInHead();
    shoot(QStringLiteral("lesson-sayit-inhead"));
    // Revealed, and then the lesson left and opened again on the same item: its bar shows
    // Say it. At each window size and at the larger text size.
    model->reveal();
    for (const auto& [w, h] : {std::pair(1180, 780), std::pair(900, 588), std::pair(1600, 1000)})
        for (const qreal scale : {1.0, 1.35}) {
            window->resize(w, h);
            ViewEnvironment::of(window)->setTextScale(scale);
            // The scale goes into the file name as a percentage, so 1.35 gives "135".
            shoot(QStringLiteral("lesson-sayit-revealed-%1x%2-%3").arg(w).arg(h).arg(scale * 100));
        }
    app().goBack();
    settleWindow();
    openLesson(first.toLatin1().constData());
    model = lesson();
    ASSERT_NE(model, nullptr);
    for (const auto& [w, h] : {std::pair(1180, 780), std::pair(900, 588), std::pair(1600, 1000)})
        for (const qreal scale : {1.0, 1.35}) {
            window->resize(w, h);
            ViewEnvironment::of(window)->setTextScale(scale);
            shoot(QStringLiteral("lesson-reopened-%1x%2-%3").arg(w).arg(h).arg(scale * 100));
        }
    ViewEnvironment::of(window)->setTextScale(1);
    window->resize(1180, 780);
    // Every say-it phrase is noted as said well, so the done screen shows its full list.
    for (const QString& id : model->lesson().sayIt)
        model->noteSaidWell(id);
    model->finish();
    shoot(QStringLiteral("lesson-done"));
    window->resize(900, 588);
    shoot(QStringLiteral("lesson-done-900x588"));
}

}
