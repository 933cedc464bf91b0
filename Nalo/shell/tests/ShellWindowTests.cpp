#include "ShellFixture.h"

#include "DesktopAccessibility.h"
#include "MenuCommands.h"
#include "FakeDesktopSettings.h"
#include "LearnerProgress.h"
#include "AppServices.h"
#include "AppWindow.h"
#include "NaloCourse.h"
#include "UpdateController.h"
#include "UpdatesModel.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QImage>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>

Q_IMPORT_QML_PLUGIN(NaloPlugin)

namespace {

// Warnings from QML while a window test runs: a binding that fails is a fault.
QStringList& qmlWarnings()
{
    static QStringList warnings;
    return warnings;
}

void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg
        && (message.contains(u"qml") || message.contains(u"QML") || QByteArray(context.category) == "qml"))
        qmlWarnings().append(message);
    if (type != QtDebugMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

// Found through the visual tree: stack views and loaders don't own their items.
QQuickItem* findItem(QQuickItem* from, const QString& name)
{
    if (from->objectName() == name) return from;
    for (QQuickItem* child : from->childItems())
        if (QQuickItem* found = findItem(child, name)) return found;
    return nullptr;
}

class ShellWindow : public ShellTest {
protected:
    void SetUp() override
    {
        qmlWarnings().clear();
        m_previous = qInstallMessageHandler(collectWarnings);
    }
    void TearDown() override
    {
        // What the window let go of goes now, while the clock its tasks wait on is still
        // here, and not in the next test's event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qInstallMessageHandler(m_previous);
        EXPECT_TRUE(qmlWarnings().isEmpty()) << qmlWarnings().join(u'\n').toStdString();
    }

    // The app model of a release build: its update checker finds `updateFound`.
    std::unique_ptr<AppModel> startWithUpdates(const Course& course = testCourse())
    {
        defaults.setBool(QStringLiteral("nalo.onboarded"), true);
        AppServices services =
            makeAppServices(options, defaults, TakeStore(dir.path() + QStringLiteral("/run/takes")),
                            AppModel::Platform{scheduler, audio, output,
                                               CourseAudio(QUrl::fromLocalFile(dir.path() + QStringLiteral("/audio")))});
        UpdateController::Actions actions;
        actions.check = [this]() -> Async<UpdateResult> { co_return updateFound; };
        actions.now = [] { return Date{700000000}; };
        actions.schedule = [](Date, std::function<void()>) {};
        actions.open = [this](const QString&) { return updateOpens; };
        actions.verify = [](const QString&, const AppcastItem&) { return true; };
        services.updates =
            std::make_unique<UpdatesModel>(std::make_unique<UpdateController>(std::move(actions), defaults, scheduler));
        return std::make_unique<AppModel>(options, course, defaults,
                                          ProgressStore{dir.path() + QStringLiteral("/data/progress.json"), {}},
                                          Calendar{}, [] { return Date{700000000}; }, std::move(services));
    }

    QQuickWindow* show(AppModel& app)
    {
        window = AppWindow::show(engine, app);
        if (!window) return nullptr;
        window->requestActivate();
        settle();
        return window;
    }
    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            scheduler.advance();
        }
    }
    QQuickItem* item(const char* name) const { return findItem(window->contentItem(), QString::fromUtf8(name)); }
    bool shows(const char* name) const
    {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    void click(const char* name)
    {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name;
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
        settle();
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window, Qt::Key(key), modifiers);
        settle();
    }
    // The folder that NALO_SCREENSHOTS names, made; empty when it names none. Pictures go
    // there only then (run under Xvfb with the xcb platform: offscreen draws no shadows).
    static QString screenshotFolder()
    {
        const QString folder = qEnvironmentVariable("NALO_SCREENSHOTS");
        if (!folder.isEmpty()) QDir().mkpath(folder);
        return folder;
    }
    // The window once what it animates has come to rest, saved as `name`.png in `folder`.
    void shoot(const QString& folder, const QString& name)
    {
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(20);
            settle();
        }
        window->grabWindow().save(folder + u'/' + name + QStringLiteral(".png"));
    }

    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    // What the update checker of `startWithUpdates` finds, and whether the desktop opens it.
    UpdateResult updateFound = UpdateResult::upToDate();
    bool updateOpens = true;

private:
    QtMessageHandler m_previous = nullptr;
};

TEST_F(ShellWindow, SectionsAndTheirShortcuts)
{
    defaults.setValue(QStringLiteral("vorsa.section"), QStringLiteral("talk"));
    auto app = start();
    ASSERT_NE(show(*app), nullptr);
    EXPECT_TRUE(shows("talkList"));  // opens on the section shown last
    EXPECT_EQ(item("toolbar.title")->property("text").toString(), QStringLiteral("Amvi"));
    EXPECT_TRUE(shows("switcher"));
    key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(app->tab(), AppTab::speak);
    EXPECT_TRUE(shows("speakHome"));
    key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_TRUE(shows("review"));
    EXPECT_EQ(defaults.value(QStringLiteral("vorsa.section")).toString(), QStringLiteral("review"));
}

TEST_F(ShellWindow, TheOnboardingUntilTheLearnerIsOnboarded)
{
    auto app = start(false);
    ASSERT_NE(show(*app), nullptr);
    EXPECT_TRUE(shows("onboarding"));
    EXPECT_EQ(item("sections"), nullptr);
    EXPECT_EQ(window->title(), QStringLiteral("Welcome to Amvi"));
    app->finishOnboarding(true, false);
    settle();
    EXPECT_TRUE(shows("speakHome"));
    EXPECT_EQ(window->title(), QStringLiteral("Amvi"));
}

TEST_F(ShellWindow, UnitPageLessonAndBack)
{
    auto app = start();
    ASSERT_NE(show(*app), nullptr);
    EXPECT_TRUE(shows("speakHome"));
    click("home.unit.0");
    EXPECT_EQ(app->speakPath(), QList<Route>{Route::unit(0)});
    EXPECT_TRUE(shows("unitPage"));
    EXPECT_TRUE(shows("toolbar.back"));
    EXPECT_EQ(item("toolbar.title")->property("text").toString(), QStringLiteral("Greetings"));
    EXPECT_TRUE(shows("switcher"));
    QQuickItem* column = item("unit.column");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->width(), 760);  // the padded column at its widest, centred
    EXPECT_EQ(column->x(), (window->width() - 760) / 2.0);
    click("lesson.l1a");
    EXPECT_TRUE(shows("lessonScreen"));
    EXPECT_FALSE(shows("switcher"));  // the lesson's step control stands in the bar below
    click("toolbar.back");
    EXPECT_TRUE(shows("unitPage"));
    EXPECT_TRUE(shows("switcher"));
    // A unit that opened meanwhile is recorded when the home shows again.
    LearnerProgress progress = app->progress();
    progress.completedLessons.unite({QStringLiteral("l1a"), QStringLiteral("l1b"), QStringLiteral("l1c")});
    app->setProgress(progress);
    EXPECT_FALSE(app->progress().openedUnits.contains(QStringLiteral("u-cafe")));
    click("toolbar.back");
    EXPECT_TRUE(app->progress().openedUnits.contains(QStringLiteral("u-cafe")));
    EXPECT_TRUE(shows("speakHome"));
    EXPECT_FALSE(shows("toolbar.back"));
    // An unknown lesson shows an empty screen that the back control leaves.
    app->open(Route::lesson(QStringLiteral("nope")));
    settle();
    EXPECT_EQ(item("lessonScreen"), nullptr);
    EXPECT_TRUE(shows("toolbar.back"));
}

TEST_F(ShellWindow, SettingsOpenOnCtrlCommaAndCloseOnEscape)
{
    auto app = start();
    ASSERT_NE(show(*app), nullptr);
    key(Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_TRUE(app->showSettings());
    EXPECT_TRUE(shows("settings.sheet"));
    EXPECT_TRUE(app->sheetOrMenuOpen());
    key(Qt::Key_Escape);
    EXPECT_FALSE(app->showSettings());
    EXPECT_FALSE(app->sheetOrMenuOpen());
    EXPECT_EQ(item("settings.sheet"), nullptr);
}

TEST_F(ShellWindow, ReturnAgreesAndEscapeDeclinesOnAConsentSheet)
{
    auto app = start();
    ASSERT_NE(show(*app), nullptr);
    app->setShowConsentSheet(true);
    settle();
    EXPECT_TRUE(shows("consentSheet"));
    const QFont title = item("consent.title")->property("font").value<QFont>();
    EXPECT_NEAR(title.letterSpacing(), -0.4, 0.01);  // titles are tracked in (in 1/64 steps)
    EXPECT_EQ(title.letterSpacingType(), QFont::AbsoluteSpacing);
    key(Qt::Key_Return);
    EXPECT_EQ(app->consent().speech, DataConsent::Answer::agreed);
    EXPECT_FALSE(app->showConsentSheet());

    app->pendingTalkScene = QStringLiteral("cafe");
    app->setShowTalkConsent(true);
    settle();
    EXPECT_TRUE(shows("talkConsentSheet"));
    key(Qt::Key_Escape);
    EXPECT_EQ(app->consent().talk, DataConsent::Answer::declined);
    EXPECT_FALSE(app->pendingTalkScene);
    EXPECT_EQ(item("talkConsentSheet"), nullptr);
}
TEST_F(ShellWindow, AnOpenMenuCountsAsNotTheLearnersWindowAndLessonItemsWaitForALesson)
{
    auto app = start();
    ASSERT_NE(show(*app), nullptr);
    QQuickItem* bar = item("menuBar");
    ASSERT_NE(bar, nullptr);
    QObject* lessonMenu = bar->findChild<QObject*>(QStringLiteral("menu.lesson"));
    ASSERT_NE(lessonMenu, nullptr);
    QMetaObject::invokeMethod(lessonMenu, "open");
    settle();
    EXPECT_TRUE(app->sheetOrMenuOpen());
    QMetaObject::invokeMethod(lessonMenu, "close");
    settle();
    EXPECT_FALSE(app->sheetOrMenuOpen());

    // No lesson on screen: the lesson shortcuts do nothing.
    key(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(app->cantTalkForNow());
}

// With a menu open, one click on another title opens that title's menu; a click on the
// title of a menu that a click opened closes it.
TEST_F(ShellWindow, WithAMenuOpenOneClickOnAnotherTitleOpensItsMenu)
{
    auto app = start();
    ASSERT_NE(show(*app), nullptr);
    const auto showing = [&] {
        QStringList open;
        for (const char* name : {"Amvi", "View", "Lesson"}) {
            QQuickItem* title = item((std::string("menuTitle.") + name).c_str());
            if (title && qvariant_cast<QObject*>(title->property("menu"))->property("visible").toBool())
                open.append(QString::fromUtf8(name));
        }
        return open;
    };
    click("menuTitle.Amvi");
    EXPECT_EQ(showing(), QStringList{QStringLiteral("Amvi")});
    click("menuTitle.View");
    EXPECT_EQ(showing(), QStringList{QStringLiteral("View")});
    click("menuTitle.Lesson");
    EXPECT_EQ(showing(), QStringList{QStringLiteral("Lesson")});
    click("menuTitle.Amvi");
    EXPECT_EQ(showing(), QStringList{QStringLiteral("Amvi")});
    click("menuTitle.Amvi");
    EXPECT_EQ(showing(), QStringList{});
}

// Every menu is as wide as its widest item (no title runs into its shortcut, which
// keeps room from the edge); a title is lit only while its menu shows; Ctrl+Q ends the
// program as closing the window does.
TEST_F(ShellWindow, MenusFitTheirItemsLightOnlyWhileOpenAndQuitClosesTheWindow)
{
    auto app = start();
    ASSERT_NE(show(*app), nullptr);
    QQuickItem* bar = item("menuBar");
    ASSERT_NE(bar, nullptr);
    const QStringList lit = {QStringLiteral("menu.amvi"), QStringLiteral("menu.view"), QStringLiteral("menu.lesson")};
    for (const QString& name : lit) {
        QObject* menu = bar->findChild<QObject*>(name);
        ASSERT_NE(menu, nullptr) << name.toStdString();
        QMetaObject::invokeMethod(menu, "open");
        settle();
        const int count = menu->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem* entry = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
            ASSERT_NE(entry, nullptr);
            if (!entry->isVisible() || entry->property("text").toString().isEmpty()) continue;
            EXPECT_GE(entry->width(), entry->implicitWidth()) << entry->property("text").toString().toStdString();
            EXPECT_GE(entry->property("rightPadding").toReal(), 12);
        }
        QMetaObject::invokeMethod(menu, "close");
        settle();
    }
    QObject* amvi = bar->findChild<QObject*>(QStringLiteral("menu.amvi"));
    QObject* quit = bar->findChild<QObject*>(QStringLiteral("menu.quit"));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->property("text").toString(), QStringLiteral("Quit Amvi"));
    EXPECT_EQ(quit->property("keys").toString(), QStringLiteral("Ctrl+Q"));

    // Escape closes the View menu; its title is not left lit.
    QQuickItem* viewTitle = item("menuTitle.View");
    ASSERT_NE(viewTitle, nullptr);
    const auto titleFill = [&] {
        return qvariant_cast<QObject*>(viewTitle->property("background"))->property("color").value<QColor>();
    };
    QMetaObject::invokeMethod(bar->findChild<QObject*>(QStringLiteral("menu.view")), "open");
    settle();
    EXPECT_NE(titleFill().alpha(), 0);
    key(Qt::Key_Escape);
    EXPECT_FALSE(bar->findChild<QObject*>(QStringLiteral("menu.view"))->property("visible").toBool());
    EXPECT_EQ(titleFill().alpha(), 0);
    EXPECT_FALSE(amvi->property("visible").toBool());

    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

// The menu bar under an X server's pointer and focus (offscreen delivers no hover), run
// by testing/on-display-with-dpi: every title reads in every state, and one click opens a
// menu, also after a menu closed by Escape under a resting pointer.
class MenuBarOnDisplay : public ShellWindow {
protected:
    QPoint middle(QQuickItem* target) const
    {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    // The contrast between the darkest and the lightest pixel of the title as drawn: its
    // ink against its fill (or the bar's).
    double titleContrast(QQuickItem* title) const
    {
        const QImage drawn = window->grabWindow();
        const qreal scale = drawn.devicePixelRatio();
        const QRectF area = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
        const QRect pixels = QRectF(area.topLeft() * scale, area.bottomRight() * scale).toAlignedRect() & drawn.rect();
        const auto luminance = [](QRgb rgb) {
            const auto channel = [](int value) {
                const double c = value / 255.0;
                return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
        };
        double darkest = 1;
        double lightest = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const double l = luminance(drawn.pixel(x, y));
                darkest = std::min(darkest, l);
                lightest = std::max(lightest, l);
            }
        return (lightest + 0.05) / (darkest + 0.05);
    }
    bool shows(QObject* menu) const { return menu->property("visible").toBool(); }
};

TEST_F(MenuBarOnDisplay, TitlesReadInEveryStateAndOneClickOpensAMenuAfterEscape)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under testing/on-display-with-dpi";
    auto app = start();
    ASSERT_NE(show(*app), nullptr);
    // Escape reaches a menu only in the active window.
    ASSERT_TRUE(scheduler.pumpUntil([&] { return window->isActive(); }, std::chrono::seconds(2)));
    QQuickItem* bar = item("menuBar");
    ASSERT_NE(bar, nullptr);
    const QStringList titles = {QStringLiteral("Amvi"), QStringLiteral("View"), QStringLiteral("Lesson")};
    const auto title = [&](const QString& name) { return item(("menuTitle." + name).toUtf8().constData()); };
    const auto menu = [&](const QString& name) { return qvariant_cast<QObject*>(title(name)->property("menu")); };
    for (const QString& name : titles)
        ASSERT_NE(title(name), nullptr) << name.toStdString();
    const auto pointAt = [&](const QString& name) {
        QTest::mouseMove(window, middle(title(name)));
        settle();
    };
    const auto clickOn = [&](const QString& name) {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, middle(title(name)));
        settle();
    };
    constexpr double readable = 4.5;

    for (qsizetype i = 0; i < titles.size(); ++i) {
        const QString& name = titles[i];
        const std::string label = name.toStdString();
        EXPECT_GE(titleContrast(title(name)), readable) << label << " closed";
        pointAt(name);
        EXPECT_GE(titleContrast(title(name)), readable) << label << " under the pointer";
        // One click opens the menu, the first title's and each one after an Escape.
        clickOn(name);
        ASSERT_TRUE(shows(menu(name))) << label << " opens on one click";
        EXPECT_GE(titleContrast(title(name)), readable) << label << " open";
        key(Qt::Key_Escape);
        ASSERT_FALSE(shows(menu(name))) << label;
        EXPECT_GE(titleContrast(title(name)), readable) << label << " after Escape, under the pointer";
        QTest::mouseMove(window, window->contentItem()->mapToScene(QPointF(window->width() / 2, window->height() / 2)).toPoint());
        settle();
        EXPECT_GE(titleContrast(title(name)), readable) << label << " after Escape";
        for (const QString& other : titles)
            EXPECT_FALSE(shows(menu(other))) << other.toStdString() << " after " << label << "'s Escape";
    }

    // With a menu open, pointing at another title shows its menu instead, and the click
    // that follows leaves it open; a click on the title of a menu a click opened closes
    // it. A click on another title opens that title's menu, whether the pointer's coming
    // (a move ahead of the click) showed it already or not.
    clickOn(QStringLiteral("Amvi"));
    pointAt(QStringLiteral("View"));
    EXPECT_TRUE(shows(menu(QStringLiteral("View"))));
    EXPECT_FALSE(shows(menu(QStringLiteral("Amvi"))));
    clickOn(QStringLiteral("View"));
    EXPECT_TRUE(shows(menu(QStringLiteral("View")))) << "after the pointer showed it";
    clickOn(QStringLiteral("View"));
    EXPECT_FALSE(shows(menu(QStringLiteral("View"))));
    pointAt(QStringLiteral("Lesson"));
    EXPECT_FALSE(shows(menu(QStringLiteral("Lesson"))));
    clickOn(QStringLiteral("Lesson"));
    EXPECT_TRUE(shows(menu(QStringLiteral("Lesson"))));
    clickOn(QStringLiteral("Amvi"));
    EXPECT_TRUE(shows(menu(QStringLiteral("Amvi")))) << "one click from the Lesson menu";
    EXPECT_FALSE(shows(menu(QStringLiteral("Lesson"))));
    key(Qt::Key_Escape);
}

// "Install Update…" from the menu with a package the desktop can't open: the settings
// show the Updates tab, whose status says so and where the package waits.
TEST_F(ShellWindow, AnUpdateTheDesktopCannotOpenShowsWhereItWaits)
{
    AppcastItem offered;
    offered.build = 57;
    offered.shortVersion = QStringLiteral("1.4.2");
    const QString package = dir.path() + QStringLiteral("/Updates/Amvi-1.4.2.deb");
    updateFound = UpdateResult::ready(offered, package);
    updateOpens = false;
    auto app = startWithUpdates();
    ASSERT_NE(show(*app), nullptr);
    auto* updates = qobject_cast<UpdatesModel*>(app->updates());
    ASSERT_NE(updates, nullptr);
    updates->startCheckNow();
    settle();
    ASSERT_TRUE(updates->canInstall());
    MenuCommands commands;
    commands.setApp(app.get());
    commands.checkForUpdates();
    settle();
    EXPECT_TRUE(app->showSettings());
    EXPECT_EQ(app->settingsTab(), SettingsTab::updates);
    ASSERT_TRUE(shows("updates.status"));
    EXPECT_TRUE(item("updates.status")->property("text").toString().contains(package));
    EXPECT_TRUE(shows("updates.checkNow"));
    EXPECT_FALSE(updates->canInstall());
    key(Qt::Key_Escape);
}

// The settings' own switches and picker work from the keyboard and keep the names that
// assistive technologies read; Done closes the sheet.
TEST_F(ShellWindow, SettingsControlsTakeTheKeyboardAndKeepTheirNames)
{
    auto app = start();
    ASSERT_NE(show(*app), nullptr);
    app->openSettings(SettingsTab::general);
    settle();
    const auto name = [](QQuickItem* control) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };

    QQuickItem* romaji = item("settings.showRomaji");
    ASSERT_NE(romaji, nullptr);
    EXPECT_EQ(name(romaji), QStringLiteral("Show romaji"));
    const bool shown = app->showRomaji();
    romaji->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    EXPECT_NE(app->showRomaji(), shown);

    QQuickItem* picker = item("settings.textMode");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(name(picker), QStringLiteral("Show text"));
    picker->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Down);
    EXPECT_EQ(app->settings().textMode, TextMode::afterFirstListen);
    EXPECT_EQ(name(picker), QStringLiteral("After first listen"));

    click("settings.done");
    EXPECT_FALSE(app->showSettings());
}

// The keyboard through the settings: Tab goes from the tab row through the shown tab's
// controls to Done and round again (Shift+Tab the other way), each stop with its focus
// ring; Left and Right on the tab row change the tab; Space, Return and Enter work the
// control that has the keyboard.
TEST_F(ShellWindow, SettingsGoFromTheTabRowThroughEveryTabsControlsToDone)
{
    options.mic = QStringLiteral("undetermined");  // the microphone row has its button
    auto app = startWithUpdates();
    ASSERT_NE(show(*app), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    key(Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(shows("settings.sheet"));
    const auto focus = [&] { return window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString(); };
    const auto ringShown = [&] {
        QQuickItem* control = window->activeFocusItem();
        std::function<bool(QQuickItem*)> shown = [&](QQuickItem* from) {
            if (from->objectName() == u"focusRing" && from->isVisible()) return true;
            const QList<QQuickItem*> children = from->childItems();
            return std::any_of(children.begin(), children.end(), shown);
        };
        return control && shown(control);
    };

    struct Tab {
        SettingsTab tab;
        QStringList controls;
    };
    const Tab tabs[] = {
        {SettingsTab::general,
         {"settings.textMode", "settings.showRomaji", "settings.cantTalk", "settings.tapToTalk"}},
        {SettingsTab::microphone, {"settings.micButton"}},
        {SettingsTab::talk, {"settings.talkLevel"}},
        {SettingsTab::privacy, {"settings.checkMySpeech", "settings.talkWithPartner", "privacy.link"}},
        {SettingsTab::updates, {"updates.automatic", "updates.checkNow"}},
    };
    key(Qt::Key_Tab);
    for (const Tab& t : tabs) {
        const std::string name = SettingsTabs::rawValue(t.tab).toStdString();
        ASSERT_EQ(focus(), QStringLiteral("settings.tabs")) << name;
        EXPECT_TRUE(ringShown()) << name;
        if (t.tab != SettingsTab::general) key(Qt::Key_Right);
        EXPECT_EQ(app->settingsTab(), t.tab);
        for (const QString& control : t.controls) {
            key(Qt::Key_Tab);
            EXPECT_EQ(focus(), control) << name;
            EXPECT_TRUE(ringShown()) << control.toStdString();
        }
        key(Qt::Key_Tab);
        EXPECT_EQ(focus(), QStringLiteral("settings.done")) << name;
        EXPECT_TRUE(ringShown()) << name;
        key(Qt::Key_Tab);
    }
    // The last tab: Right stays, Shift+Tab goes back through Done to its last control.
    key(Qt::Key_Right);
    EXPECT_EQ(app->settingsTab(), SettingsTab::updates);
    key(Qt::Key_Backtab);
    EXPECT_EQ(focus(), QStringLiteral("settings.done"));
    key(Qt::Key_Backtab);
    EXPECT_EQ(focus(), QStringLiteral("updates.checkNow"));
    for (int i = 0; i < 2; ++i)
        key(Qt::Key_Backtab);
    EXPECT_EQ(focus(), QStringLiteral("settings.tabs"));
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Left);
    EXPECT_EQ(app->settingsTab(), SettingsTab::general);

    // Space, Return and Enter on a switch, Return on the picker, Return on Done.
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    ASSERT_EQ(focus(), QStringLiteral("settings.showRomaji"));
    const bool romaji = app->showRomaji();
    key(Qt::Key_Return);
    EXPECT_NE(app->showRomaji(), romaji);
    key(Qt::Key_Enter);
    EXPECT_EQ(app->showRomaji(), romaji);
    key(Qt::Key_Space);
    EXPECT_NE(app->showRomaji(), romaji);
    key(Qt::Key_Backtab);
    ASSERT_EQ(focus(), QStringLiteral("settings.textMode"));
    key(Qt::Key_Return);
    QObject* list = qvariant_cast<QObject*>(item("settings.textMode")->property("popup"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->property("visible").toBool());
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_FALSE(list->property("visible").toBool());
    EXPECT_EQ(app->settings().textMode, TextMode::afterFirstListen);
    EXPECT_TRUE(app->showSettings());
    key(Qt::Key_Backtab);
    key(Qt::Key_Backtab);
    ASSERT_EQ(focus(), QStringLiteral("settings.done"));
    key(Qt::Key_Return);
    EXPECT_FALSE(app->showSettings());
}

// A tab that opens under a pointer resting since before the sheet came (opened by its
// shortcut) is not lit; it lights once the pointer moves over it.
TEST_F(ShellWindow, ATabLightsUnderThePointerOnlyOnceThePointerMoves)
{
    auto app = start();
    ASSERT_NE(show(*app), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    app->setShowSettings(true);
    settle();
    QQuickItem* talk = item("segment.Talk");
    ASSERT_NE(talk, nullptr);
    const QPoint at = talk->mapToScene(QPointF(talk->width() / 2, talk->height() / 2)).toPoint();
    app->setShowSettings(false);
    settle();
    QTest::mouseMove(window, at);
    settle();
    const auto frames = [&] {
        for (int i = 0; i < 10; ++i) {
            QTest::qWait(20);
            settle();
        }
    };
    const auto lit = [&] { return item("segment.Talk")->property("color").value<QColor>().alpha() > 0; };
    key(Qt::Key_Comma, Qt::ControlModifier);
    frames();
    EXPECT_FALSE(lit());
    QTest::mouseMove(window, at + QPoint(3, 0));
    frames();
    EXPECT_TRUE(lit());
    key(Qt::Key_Escape);
}

// At the smallest window and the largest text every sheet stays below the menu bar and
// the toolbar and inside the window with its answers in view; the settings' pane
// scrolls, and brings the control that the keyboard reaches into view.
TEST_F(ShellWindow, AtTheLargestTextTheSheetsStayBelowTheBarsAndScroll)
{
    auto app = start();
    ASSERT_NE(show(*app), nullptr);
    auto* accessibility = window->findChild<DesktopAccessibility*>(QStringLiteral("desktopAccessibility"));
    ASSERT_NE(accessibility, nullptr);
    FakeDesktopSettings desktop;
    desktop.set(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("text-scaling-factor"), 1.5);
    accessibility->setSource(&desktop);
    window->resize(900, 588);
    settle();
    const auto inScene = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    const double bars = inScene(item("toolbar")).bottom();
    ASSERT_GT(bars, inScene(item("menuBar")).bottom());

    struct Sheet {
        const char* name;
        const char* answer;
        void (AppModel::*raise)(bool);
    };
    const Sheet sheets[] = {
        {"settings.sheet", "settings.done", &AppModel::setShowSettings},
        {"consentSheet", "consent.agree", &AppModel::setShowConsentSheet},
        {"talkConsentSheet", "talkConsent.agree", &AppModel::setShowTalkConsent},
        {"microphoneSheet", "microphone.notNow", &AppModel::setShowMicSheet},
    };
    for (const Sheet& s : sheets) {
        (app.get()->*s.raise)(true);
        settle();
        QQuickItem* sheet = item(s.name);
        ASSERT_NE(sheet, nullptr) << s.name;
        const QRectF frame = inScene(sheet);
        EXPECT_GE(frame.top(), bars + 12) << s.name;
        EXPECT_LE(frame.bottom(), window->height() - 12) << s.name;
        EXPECT_TRUE(frame.contains(inScene(item(s.answer)))) << s.name;
        key(Qt::Key_Escape);
    }

    app->openSettings(SettingsTab::privacy);
    settle();
    QQuickItem* pane = item("settings.pane");
    ASSERT_NE(pane, nullptr);
    EXPECT_GT(pane->property("contentHeight").toReal(), pane->height());
    for (int i = 0; i < 4; ++i)  // the tab row, the two switches, the link at the foot
        key(Qt::Key_Tab);
    ASSERT_EQ(window->activeFocusItem(), item("privacy.link"));
    EXPECT_TRUE(inScene(pane).contains(inScene(item("privacy.link"))));
    key(Qt::Key_Escape);
    accessibility->setSource(nullptr);
}

TEST_F(ShellWindow, UnitCardsBelowTheFoldAreMadeAsTheyComeNear)
{
    auto loaded = CourseLoader::load(NaloCourse::bundle());
    ASSERT_TRUE(loaded.has_value());
    defaults.setBool(QStringLiteral("nalo.onboarded"), true);
    auto app = startWith(*loaded);
    ASSERT_NE(show(*app), nullptr);
    const auto card = [&](qsizetype index) { return item(("home.unit." + std::to_string(index)).c_str()); };
    const qsizetype last = loaded->units().size() - 1;
    ASSERT_GT(last, 8);  // three rows of four in the window's first size
    EXPECT_NE(card(0), nullptr);
    EXPECT_EQ(card(last), nullptr);
    auto* scroller = qobject_cast<QQuickItem*>(item("home.scroller"));
    ASSERT_NE(scroller, nullptr);
    scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
    settle();
    for (qsizetype i = 0; i <= last; ++i)
        EXPECT_NE(card(i), nullptr) << i;
    EXPECT_EQ(card(last)->height(), card(0)->height());
    // A cell held its card's height before the card was made: the end stays in reach.
    EXPECT_EQ(scroller->property("contentY").toReal() + scroller->height(),
              scroller->property("contentHeight").toReal());
}
}

namespace {

// Pictures of the screens to look at, written only when NALO_SCREENSHOTS names a folder.
TEST_F(ShellWindow, Screenshots)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty()) GTEST_SKIP() << "NALO_SCREENSHOTS names no folder";
    auto loaded = CourseLoader::load(NaloCourse::bundle());
    ASSERT_TRUE(loaded.has_value());
    defaults.setBool(QStringLiteral("nalo.onboarded"), true);
    defaults.setBool(QStringLiteral("nalo.firstCoffeeSkipped"), true);
    options.mic = QStringLiteral("denied");
    auto app = startWith(*loaded);
    LearnerProgress progress;
    progress.completedLessons.insert(loaded->units()[0].lessons[0].id);
    progress.completedLessons.insert(loaded->units()[0].lessons[1].id);
    // Phrases met ten days ago are due again: the Review badge shows their count.
    for (qsizetype i = 0; i < 7 && i < loaded->phrases().size(); ++i)
        progress.recordSay(loaded->phrases()[i].id, 2, Date{700000000 - 864000}, Calendar{});
    app->setProgress(progress);
    ASSERT_NE(show(*app), nullptr);
    const auto shoot = [&](const QString& name) { ShellWindow::shoot(folder, name); };
    const auto size = [&](int w, int h) {
        window->resize(w, h);
        shoot(QStringLiteral("home-%1x%2").arg(w).arg(h));
    };
    // Each menu as the pointer opens it, and its title after Escape under the resting pointer.
    const auto shootMenus = [&](const QString& suffix) {
        app->open(Route::lesson(loaded->units()[0].lessons[2].id));
        for (const char* name : {"Amvi", "View", "Lesson"}) {
            QQuickItem* title = item((std::string("menuTitle.") + name).c_str());
            ASSERT_NE(title, nullptr) << name;
            const QPoint middle = title->mapToScene(QPointF(title->width() / 2, title->height() / 2)).toPoint();
            QTest::mouseMove(window, middle);
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, middle);
            const QString picture = QStringLiteral("menu-") + QString::fromUtf8(name).toLower() + suffix;
            shoot(picture);
            QTest::keyClick(window, Qt::Key_Escape);
            shoot(picture + QStringLiteral("-after-escape"));
        }
        app->setSpeakPath({});
    };
    for (const QSize s : {QSize(900, 588), QSize(1600, 1000), QSize(1180, 780)}) {
        size(s.width(), s.height());
        const QString suffix = QStringLiteral("-%1x%2").arg(s.width()).arg(s.height());
        app->open(Route::unit(0));
        shoot(QStringLiteral("unit-page") + suffix);
        app->open(Route::lesson(loaded->units()[0].lessons[2].id));
        shoot(QStringLiteral("lesson") + suffix);
        app->setSpeakPath({});
        shootMenus(suffix);
    }
    app->setTab(AppTab::speak);
    app->setSpeakPath({});
    for (const SettingsTab tab : SettingsTabs::allCases()) {
        app->openSettings(tab);
        shoot(QStringLiteral("settings-") + SettingsTabs::rawValue(tab));
    }
    app->openSettings(SettingsTab::general);
    settle();
    QQuickItem* picker = item("settings.textMode");
    ASSERT_NE(picker, nullptr);
    QMetaObject::invokeMethod(qvariant_cast<QObject*>(picker->property("popup")), "open");
    shoot(QStringLiteral("settings-general-picker"));
    QMetaObject::invokeMethod(qvariant_cast<QObject*>(picker->property("popup")), "close");
    app->setShowSettings(false);
    app->setShowMicSheet(true);
    shoot(QStringLiteral("sheet-microphone"));
    app->markMicSheetSeen();
    app->setShowConsentSheet(true);
    shoot(QStringLiteral("sheet-consent"));
    app->setShowConsentSheet(false);
    app->setShowTalkConsent(true);
    shoot(QStringLiteral("sheet-talk-consent"));
    app->setShowTalkConsent(false);
    QQuickItem* talk = item("switcher.Talk");
    ASSERT_NE(talk, nullptr);
    QTest::mouseMove(window, talk->mapToScene(QPointF(talk->width() / 2, talk->height() / 2)).toPoint());
    shoot(QStringLiteral("switcher-hover"));
    // The desktop asks for larger text and no animations.
    auto* accessibility = window->findChild<DesktopAccessibility*>(QStringLiteral("desktopAccessibility"));
    ASSERT_NE(accessibility, nullptr);
    FakeDesktopSettings desktop;
    desktop.set(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("text-scaling-factor"), 1.35);
    desktop.set(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), false);
    accessibility->setSource(&desktop);
    for (const QSize s : {QSize(900, 588), QSize(1600, 1000), QSize(1180, 780)}) {
        window->resize(s.width(), s.height());
        const QString suffix = QStringLiteral("-%1x%2-text135").arg(s.width()).arg(s.height());
        app->setTab(AppTab::speak);
        app->setSpeakPath({});
        shoot(QStringLiteral("home") + suffix);
        app->open(Route::unit(0));
        shoot(QStringLiteral("unit-page") + suffix);
        app->open(Route::lesson(loaded->units()[0].lessons[2].id));
        shoot(QStringLiteral("lesson") + suffix);
        app->setSpeakPath({});
        if (!app->talkScenes().isEmpty()) {
            app->setTab(AppTab::talk);
            app->setTalkPath({Route::talk(app->talkScenes().first().id)});
            shoot(QStringLiteral("talk-scene") + suffix);
            app->setTalkPath({});
        }
        app->openSettings(SettingsTab::general);
        shoot(QStringLiteral("settings-general") + suffix);
        app->setShowSettings(false);
        shootMenus(suffix);
    }
}

}

namespace {

// Pictures of the settings sheet, every tab with the keyboard on its last control, at
// the three window sizes and two text sizes (and the largest at the smallest window),
// over a lesson; written only when NALO_SCREENSHOTS names a folder.
TEST_F(ShellWindow, SettingsScreenshots)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty()) GTEST_SKIP() << "NALO_SCREENSHOTS names no folder";
    auto loaded = CourseLoader::load(NaloCourse::bundle());
    ASSERT_TRUE(loaded.has_value());
    defaults.setBool(QStringLiteral("nalo.firstCoffeeSkipped"), true);
    options.mic = QStringLiteral("undetermined");  // the microphone row has its button
    auto app = startWithUpdates(*loaded);
    ASSERT_NE(show(*app), nullptr);
    const auto shoot = [&](const QString& name) { ShellWindow::shoot(folder, name); };
    auto* accessibility = window->findChild<DesktopAccessibility*>(QStringLiteral("desktopAccessibility"));
    ASSERT_NE(accessibility, nullptr);
    FakeDesktopSettings desktop;
    accessibility->setSource(&desktop);
    struct Look {
        QSize size;
        double scale;
    };
    const Look looks[] = {{{1180, 780}, 1}, {{900, 588}, 1},    {{1600, 1000}, 1},
                          {{1180, 780}, 1.35}, {{900, 588}, 1.35}, {{1600, 1000}, 1.35}, {{900, 588}, 1.5}};
    app->open(Route::lesson(loaded->units()[0].lessons[0].id));
    for (const Look& look : looks) {
        desktop.set(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("text-scaling-factor"), look.scale);
        window->resize(look.size);
        const QString suffix =
            QStringLiteral("-%1x%2-text%3").arg(look.size.width()).arg(look.size.height()).arg(qRound(look.scale * 100));
        for (const SettingsTab tab : SettingsTabs::allCases()) {
            app->openSettings(tab);
            settle();
            if (tab == SettingsTab::general) {
                key(Qt::Key_Tab);  // the tab row
                shoot(QStringLiteral("settings-tabs") + suffix);
            }
            key(Qt::Key_Backtab);  // Done
            key(Qt::Key_Backtab);  // the tab's last control
            shoot(QStringLiteral("settings-") + SettingsTabs::rawValue(tab) + suffix);
            app->setShowSettings(false);
            settle();
        }
        if (look.size.width() != 900) continue;
        app->setShowMicSheet(true);
        shoot(QStringLiteral("sheet-microphone") + suffix);
        app->markMicSheetSeen();
        app->setShowConsentSheet(true);
        shoot(QStringLiteral("sheet-consent") + suffix);
        app->setShowConsentSheet(false);
        app->setShowTalkConsent(true);
        shoot(QStringLiteral("sheet-talk-consent") + suffix);
        app->setShowTalkConsent(false);
        settle();
    }
    // The lesson screen goes with the deferred deletes, before the app model and the clock.
    app->setSpeakPath({});
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The Updates tab telling where a package the desktop could not open waits, at the
// window and text sizes; written only when NALO_SCREENSHOTS names a folder.
TEST_F(ShellWindow, UnopenedUpdateScreenshots)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty()) GTEST_SKIP() << "NALO_SCREENSHOTS names no folder";
    AppcastItem offered;
    offered.build = 57;
    offered.shortVersion = QStringLiteral("1.4.2");
    updateFound = UpdateResult::ready(offered, QDir::homePath() + QStringLiteral("/.local/share/Amvi/Updates/Amvi-1.4.2.deb"));
    updateOpens = false;
    auto app = startWithUpdates();
    ASSERT_NE(show(*app), nullptr);
    auto* accessibility = window->findChild<DesktopAccessibility*>(QStringLiteral("desktopAccessibility"));
    ASSERT_NE(accessibility, nullptr);
    FakeDesktopSettings desktop;
    accessibility->setSource(&desktop);
    auto* updates = qobject_cast<UpdatesModel*>(app->updates());
    ASSERT_NE(updates, nullptr);
    updates->startCheckNow();
    settle();
    updates->install();
    for (const double scale : {1.0, 1.35})
        for (const QSize size : {QSize(1180, 780), QSize(900, 588), QSize(1600, 1000)}) {
            desktop.set(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("text-scaling-factor"), scale);
            window->resize(size);
            app->openSettings(SettingsTab::updates);
            shoot(folder, QStringLiteral("settings-updates-unopened-%1x%2-text%3")
                              .arg(size.width()).arg(size.height()).arg(qRound(scale * 100)));
            app->setShowSettings(false);
            settle();
        }
    accessibility->setSource(nullptr);
}

// The lesson toolbar's step control, on its own.
TEST(StepSegmentsView, ReachedStepsAreClickableAndAPickReportsTheStep)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Nalo\n"
                      "Window { width: 500; height: 80; visible: true\n"
                      "  property var picks: []\n"
                      "  StepSegments { objectName: \"steps\"; current: 1; reached: 1\n"
                      "    onSelect: (step) => picks = picks.concat([step]) } }\n",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    const auto clickSegment = [&](const char* title) {
        QQuickItem* segment = findItem(window->contentItem(), QStringLiteral("segment.") + QString::fromUtf8(title));
        ASSERT_NE(segment, nullptr) << title;
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          segment->mapToScene(QPointF(segment->width() / 2, segment->height() / 2)).toPoint());
        QCoreApplication::processEvents();
    };
    const auto usable = [&](const char* title) {
        QQuickItem* segment = findItem(window->contentItem(), QStringLiteral("segment.") + QString::fromUtf8(title));
        return segment && segment->property("usable").toBool();
    };
    EXPECT_FALSE(usable("Make it yours"));
    clickSegment("Make it yours");  // not reached yet
    clickSegment("Listen");
    clickSegment("Say it");  // the current one: reported, the lesson ignores it
    EXPECT_EQ(root->property("picks").toList(), (QVariantList{0, 1}));
    QQuickItem* steps = findItem(window->contentItem(), QStringLiteral("steps"));
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->property("accessibleName").toString(), QStringLiteral("Lesson steps"));

    // The lesson reaches the next step while the control is on screen: that segment
    // looks and acts enabled at once, the one after it stays off.
    steps->setProperty("reached", 2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(usable("Make it yours"));
    EXPECT_FALSE(usable("Your turn"));
    clickSegment("Make it yours");
    EXPECT_EQ(root->property("picks").toList(), (QVariantList{0, 1, 2}));
}

}
