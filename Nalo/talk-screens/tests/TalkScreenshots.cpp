/*
 * Drives the whole app window through the Talk section with real mouse clicks and key events,
 * checking which named items are visible. It saves PNGs only when a folder is set. The TalkWindow
 * fixture routes log messages through a handler that gathers QML warnings, and TearDown fails the
 * test if any were logged. It also seeds defaults, swaps the fixture's scene in for the catalog's
 * cafe entry and completes three lessons. A test calls show() first. After that, click(), space()
 * and sayWithSpace() each pump events and the virtual scheduler through pass(), and shoot()
 * returns at once unless a folder is set.
 */
#include "../../talk/tests/TalkFixture.h"

#include "LearnerProgress.h"
#include "Recorder.h"
#include "AppWindow.h"
#include "TalkDemo.h"
#include "TextStyles.h"
#include "ViewEnvironment.h"

#include <QDir>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// A function-local static, because the message handler is a plain function pointer and can't
// capture state. It is shared by all tests and cleared in SetUp.
QStringList& qmlWarnings()
{
    static QStringList warnings;
    return warnings;
}

void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // A warning counts as a QML warning when its text mentions qml or QML, or when its category is
    // "qml".
    if (type == QtWarningMsg
        && (message.contains(u"qml") || message.contains(u"QML") || QByteArray(context.category) == "qml"))
        qmlWarnings().append(message);
    // The previous handler isn't chained, so every message except debug ones is echoed to stderr
    // here.
    if (type != QtDebugMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

// The whole program's window on the Talk section, the café scene open on unit 1 of the
// test course, the scripted relay and heard text. Pictures are written only when
// NALO_SCREENSHOTS names a folder (run under Xvfb with the xcb platform: offscreen
// draws no shadows or fades).
class TalkWindow : public Talk {
protected:
    void SetUp() override
    {
        // Cleared before the handler goes in, so warnings left from an earlier test can't fail
        // this one.
        qmlWarnings().clear();
        // The previous handler is kept so that TearDown can put it back.
        m_previous = qInstallMessageHandler(collectWarnings);
        folder = qEnvironmentVariable("NALO_SCREENSHOTS");
        if (!folder.isEmpty()) QDir().mkpath(folder);
        defaults.setBool(QStringLiteral("nalo.onboarded"), true);
        defaults.setValue(QStringLiteral("vorsa.section"), QStringLiteral("talk"));  // the window opens on it
        QList<TalkSceneInfo> scenes = TalkSceneInfo::catalog();
        // Only the catalog's cafe entry is replaced by the fixture's scene; the other scenes stay
        // as the catalog has them.
        for (TalkSceneInfo& s : scenes)
            if (s.id == QLatin1String("cafe")) s = scene();
        app().setTalkScenes(scenes);
        LearnerProgress progress = app().progress();
        // Completes the three lessons on the fixture's clock with a default Calendar, then writes
        // the progress back. progress() returns a copy, so the changes take effect only through
        // setProgress.
        for (const char* lesson : {"l1a", "l1b", "l1c"})
            progress.completeLesson(QString::fromLatin1(lesson), clock, Calendar{});
        app().setProgress(progress);
    }
    void TearDown() override
    {
        // Waits for any pending keep task before the handler is restored, so warnings from its
        // late results are still collected.
        if (session()) settle([&] { return session()->keepTask().isFinished(); });
        qInstallMessageHandler(m_previous);
        // Fails the test and prints all collected QML warnings, one per line.
        EXPECT_TRUE(qmlWarnings().isEmpty()) << qmlWarnings().join(u'\n').toStdString();
    }

    void show(int width = 1180, int height = 780)
    {
        // ASSERT_NE returns from show() on failure, so later calls would see a null window.
        window = AppWindow::show(engine, app());
        ASSERT_NE(window, nullptr);
        window->resize(width, height);
        window->requestActivate();
        pass();
    }
    void pass(int rounds = 5)
    {
        // Each round processes the queued events and then steps the virtual scheduler once, so
        // bindings and timers settle together.
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            scheduler.advance();
        }
    }
    QQuickItem* find(const QString& name) const { return find(window->contentItem(), name); }
    static QQuickItem* find(QQuickItem* from, const QString& name)
    {
        // A hidden item is skipped together with everything under it, so shows() is true only for
        // an item the user can actually see.
        if (!from->isVisible()) return nullptr;
        if (from->objectName() == name) return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = find(child, name)) return found;
        return nullptr;
    }
    bool shows(const char* name) const { return find(QString::fromLatin1(name)) != nullptr; }
    void click(const QString& name)
    {
        QQuickItem* target = find(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        // Clicks the centre of the target, mapped into window coordinates. A missing target fails
        // with its name.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
        pass();
    }
    void space(QEvent::Type type)
    {
        // The event is built with the text " " and sent straight to the window, so press and
        // release can be separated in time.
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(window, &event);
        pass();
    }
    // Holds Space for a second of virtual time, then lets the take be heard.
    void sayWithSpace()
    {
        space(QEvent::KeyPress);
        // The one-second hold gives the take some length before the release ends it.
        scheduler.advance(std::chrono::seconds(1));
        space(QEvent::KeyRelease);
    }
    void shoot(const QString& name)
    {
        if (folder.isEmpty()) return;
        // Extra passes and 200 ms of virtual time let the transcript's scroll land. The real 350
        // ms wait covers animations that run on the views' own clock before the window is grabbed.
        pass(10);
        scheduler.advance(std::chrono::milliseconds(200));  // the transcript's scroll
        QTest::qWait(350);
        window->grabWindow().save(folder + u'/' + name + QStringLiteral(".png"));
    }
    // Casts the app's activeTalk. It is null while the fixture's model is unset or when the active
    // talk isn't a TalkSession.
    TalkSession* session() { return model ? qobject_cast<TalkSession*>(app().activeTalk.data()) : nullptr; }

    QString folder;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;

private:
    QtMessageHandler m_previous = nullptr;
};

TEST_F(TalkWindow, TheCafeFromItsCardToTheSummaryAndBack)
{
    // The walk goes list, preparation, skip, conversation, help, one spoken turn, end, summary,
    // and back to the list.
    show();
    EXPECT_TRUE(shows("talkList"));
    shoot(QStringLiteral("walk-1-list"));
    click(QStringLiteral("talk.row.cafe"));
    ASSERT_NE(session(), nullptr);
    EXPECT_TRUE(shows("talk.prep"));
    EXPECT_TRUE(shows("talk.skip"));
    EXPECT_TRUE(shows("toolbar.back"));
    // The phrase is heard a moment after it shows.
    scheduler.advance(std::chrono::milliseconds(400));
    pass();
    EXPECT_TRUE(app().player().playingID().has_value());
    shoot(QStringLiteral("walk-2-prep"));

    click(QStringLiteral("talk.skip"));
    EXPECT_TRUE(shows("talk.conversation"));
    EXPECT_TRUE(shows("talk.end"));
    EXPECT_FALSE(shows("talk.skip"));
    // Waits until the opening partner line has been voiced and has stopped playing, before the
    // learner speaks.
    ASSERT_TRUE(settle([&] { return !session()->voiced().isEmpty() && !app().player().playingID(); }));
    pass();

    // Help beside the conversation, then back to talking.
    click(QStringLiteral("talk.help"));
    EXPECT_TRUE(shows("talk.help.sheet"));
    shoot(QStringLiteral("walk-3-help"));
    click(QStringLiteral("talk.help.done"));
    EXPECT_FALSE(shows("talk.help.sheet"));

    // One spoken turn that meets a goal, corrects the line and ends the scene.
    queueTurn(TalkTurnReply{TalkLine{QStringLiteral("はい、どうぞ。"), QStringLiteral("Here you are.")},
                            {TalkCorrection{QStringLiteral("みず ください"), QStringLiteral("{水|みず} を ください"),
                                            QStringLiteral("Add を before the verb.")}},
                            {{session()->scene().goals.first().id, true}},
                            true,
                            {}});
    // Sets the text that the next take is heard as.
    hear("みずください");
    sayWithSpace();
    // Waits until the entries include the turn's lines and no answer is still pending.
    ASSERT_TRUE(settle([&] { return session()->entries().size() >= 3 && !session()->answering(); }));
    pass();
    EXPECT_TRUE(shows("talk.goalMet"));
    EXPECT_TRUE(shows("talk.seeHow"));
    shoot(QStringLiteral("walk-4-turn"));

    click(QStringLiteral("talk.end"));
    // The summary needs the keep task's results, so the test waits for it before checking the
    // summary's title.
    ASSERT_TRUE(settle([&] { return session()->keepTask().isFinished(); }));
    pass();
    EXPECT_TRUE(shows("talk.end.title"));
    EXPECT_FALSE(shows("toolbar.back"));  // the summary is left through its own "Done"
    shoot(QStringLiteral("walk-5-summary"));
    click(QStringLiteral("talk.end.doneButton"));
    EXPECT_TRUE(shows("talkList"));
    // Done records the scene in talkDone as it returns to the list.
    EXPECT_TRUE(app().talkDone().contains(QStringLiteral("cafe")));
    shoot(QStringLiteral("walk-6-list-done"));
}

// The narrowest window at a large text size: a prepared phrase's verdict, under its
// card, scrolls into view above the fading foot of the preparation.
TEST_F(TalkWindow, APreparedPhrasesVerdictScrollsIntoView)
{
    show(900, 588);
    // A 1.35 text scale in the narrowest window, with motion reduced, pushes the verdict towards
    // the fading foot.
    ViewEnvironment::of(window->contentItem())->setTextScale(1.35);
    ViewEnvironment::of(window->contentItem())->setReduceMotion(true);
    pass();
    click(QStringLiteral("talk.row.cafe"));
    ASSERT_NE(session(), nullptr);
    hear("いいえ");
    sayWithSpace();
    // Waits for the preparation's speaking session to reach its result phase, which is when the
    // verdict shows.
    ASSERT_TRUE(settle([&] { return session()->prepSpeaking()->phaseName() == QLatin1String("result"); }));
    pass();
    // How far the verdict stays inside the scroll's visible part, fade included.
    const auto clearance = [&] {
        QQuickItem* scroll = find(QStringLiteral("talk.prep.scroll"));
        QQuickItem* result = find(QStringLiteral("talk.prep.result"));
        // Returns -1000 when either item is missing, so the wait keeps going and the final check
        // fails.
        if (!scroll || !result) return -1000.0;
        const QRectF shown = scroll->mapRectToScene(QRectF(0, 0, scroll->width(), scroll->height()));
        const QRectF verdict = result->mapRectToScene(QRectF(0, 0, result->width(), result->height()));
        // The clearance is the smaller of the top gap and the bottom gap, with 22 px kept back for
        // the fade. For example, a scroll spanning 0–500 with the verdict at 400–490 gives
        // min(400, 500−22−490) = −12, so the verdict is not yet clear.
        return std::min(verdict.top() - shown.top(), shown.bottom() - 22 - verdict.bottom());
    };
    // The scroll lands over several frames, on the views' own clock.
    for (int i = 0; i < 150 && clearance() < 0; ++i)
        QTest::qWait(20);
    // The loop waits at most 150 × 20 ms, which is 3 s of real time.
    EXPECT_GE(clearance(), 0);
}

// Settings opened by their shortcut over the preparation take the keyboard: holding
// Space records nothing for the phrase until the sheet is gone.
TEST_F(TalkWindow, ASheetOpenedByItsShortcutOverThePreparationTakesTheKeyboard)
{
    show();
    // The Ctrl+Comma shortcut and the focus checks need the window to be the active one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    click(QStringLiteral("talk.row.cafe"));
    ASSERT_NE(session(), nullptr);
    ASSERT_TRUE(shows("talk.prep"));
    SpeakingSession* speaking = session()->prepSpeaking();
    ASSERT_NE(speaking, nullptr);
    // Waits until the session accepts Space, so a refusal later comes from the sheet and not from
    // loading.
    ASSERT_TRUE(settle([&] { return session()->spaceAccepts(); }));
    QQuickItem* scene = find(QStringLiteral("talkScene"));
    ASSERT_NE(scene, nullptr);
    // True when focus is on the item itself or on anything inside it.
    const auto focusIn = [&](QQuickItem* item) {
        QQuickItem* focus = window->activeFocusItem();
        return focus && (focus == item || item->isAncestorOf(focus));
    };
    ASSERT_TRUE(focusIn(scene));

    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    pass();
    ASSERT_TRUE(shows("settings.sheet"));
    QQuickItem* sheet = find(QStringLiteral("sheet.content"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(focusIn(sheet));
    bool recorded = false;
    // The flag latches any switch into recording for the rest of the test. The window is the
    // connection's context.
    QObject::connect(&app().recorder(), &Recorder::isRecordingChanged, window,
                     [&] { recorded |= app().recorder().isRecording(); });
    // Holds Space while the sheet is open, then lets 500 ms more pass in case a take would start
    // late.
    sayWithSpace();
    scheduler.advance(std::chrono::milliseconds(500));
    pass();
    EXPECT_FALSE(recorded);
    EXPECT_EQ(kind(*speaking), SpeakingSession::PhaseKind::idle);
    EXPECT_FALSE(speaking->take());
    // Tab moves focus but keeps it inside the sheet.
    QTest::keyClick(window, Qt::Key_Tab);
    pass();
    EXPECT_TRUE(focusIn(find(QStringLiteral("settings.sheet"))));

    QTest::keyClick(window, Qt::Key_Escape);
    pass();
    EXPECT_FALSE(app().showSettings());
    // Escape closes the sheet, and focus has to come back to the scene before Space can work
    // again.
    ASSERT_TRUE(settle([&] { return focusIn(scene); }));
    space(QEvent::KeyPress);
    // The same Space press now starts a recording. The release afterwards leaves no key held.
    EXPECT_TRUE(recorded);
    space(QEvent::KeyRelease);
}

// Every state of the screens, at each window size, at a larger and at a large text size.
TEST_F(TalkWindow, Screenshots)
{
    // Only pictures are produced here, so the test is skipped without a folder.
    if (folder.isEmpty()) GTEST_SKIP() << "NALO_SCREENSHOTS names no folder";
    // Three window sizes at scales 1 and 1.35, plus the accessibility text size at the default
    // size. Each name becomes the suffix of that size's files.
    const struct {
        int width, height;
        qreal scale;
        const char* name;
    } sizes[] = {{1180, 780, 1, "1180"},
                 {900, 588, 1, "900"},
                 {1600, 1000, 1, "1600"},
                 {1180, 780, 1.35, "135"},
                 {900, 588, 1.35, "900-135"},
                 {1600, 1000, 1.35, "1600-135"},
                 {1180, 780, TextStyles::accessibility1(), "large"}};
    show();
    for (const auto& size : sizes) {
        window->resize(size.width, size.height);
        ViewEnvironment::of(window->contentItem())->setTextScale(size.scale);
        const QString suffix = QStringLiteral("-") + QString::fromLatin1(size.name);
        // An empty path returns to the list at the start of every size.
        app().setTalkPath({});
        pass();
        shoot(QStringLiteral("list") + suffix);
        // The list is shot once with the microphone denied for its notice, then the microphone is
        // granted again before entering the scene.
        app().setMicStatus(MicStatus::denied);
        shoot(QStringLiteral("list-notice") + suffix);
        app().setMicStatus(MicStatus::granted);

        click(QStringLiteral("talk.row.cafe"));
        // The phrase's own text is heard, so the verdict shot shows the phrase being said.
        hear(session()->prepPhrase()->text.toUtf8().constData());
        sayWithSpace();
        settle([&] { return session()->prepSpeaking()->phaseName() == QLatin1String("result"); });
        shoot(QStringLiteral("prep-verdict") + suffix);
        for (const char* demo :
             {"talk-mid", "talk-waiting", "talk-help", "talk-failed", "talk-offline", "talk-resting", "talk-off"}) {
            TalkDemo::apply(QString::fromLatin1(demo), *session());
            shoot(QString::fromLatin1(demo) + suffix);
            // Help is closed after each demo, so the help sheet from "talk-help" doesn't carry
            // into the next shot.
            session()->setHelpShown(false);
        }
        app().setNoMicrophone(true);
        shoot(QStringLiteral("blocked") + suffix);
        app().setNoMicrophone(false);
        TalkDemo::apply(QStringLiteral("talk-end"), *session());
        // The summary depends on the keep task, so the test waits for it before the "talk-end"
        // shot.
        settle([&] { return session()->keepTask().isFinished(); });
        shoot(QStringLiteral("talk-end") + suffix);
    }
}

}
