/*
 * Tests the shell's window models. RootModel chooses the content, restores the last section,
 * parses the window switch and formats the review badge. SectionStack turns a section's route path
 * into stack pops and pushes. SheetHost shows one sheet at a time, places it in the window and
 * turns Return and Escape into answers. MenuCommands forwards menu actions to the focused lesson
 * and the app. Most tests start an app from the ShellTest fixture, attach a model with setApp and
 * drive the AppModel's setters, then check the model's state and the stored defaults.
 */
#include "ShellFixture.h"

#include "MenuCommands.h"
#include "RootModel.h"
#include "SectionStack.h"
#include "SheetHost.h"

#include "SignalCounter.h"

#include <QJsonValue>
#include <QLocale>

namespace {

// What the window shows.

TEST_F(ShellTest, RootContentFollowsTheScreenSwitchAndTheOnboarding)
{
    // The expected rules: the "components" screen switch takes precedence over everything else.
    // Otherwise a first run, or a replayed onboarding, shows the onboarding, and any other screen,
    // "settings" included, shows the sections.
    struct Case {
        const char* name;
        std::optional<QString> screen;
        bool onboarded;
        bool replaying;
        RootModel::Content content;
    };
    const Case cases[] = {
        {"components switch wins", QStringLiteral("components"), true, false, RootModel::Content::components},
        {"onboarded", std::nullopt, true, false, RootModel::Content::sections},
        {"replaying", std::nullopt, true, true, RootModel::Content::onboarding},
        {"first run", std::nullopt, false, false, RootModel::Content::onboarding},
        {"other screen", QStringLiteral("settings"), true, false, RootModel::Content::sections},
    };
    for (const Case& c : cases) {
        LaunchOptions launch;
        launch.screen = c.screen;
        EXPECT_EQ(RootModel::content(launch, c.onboarded, c.replaying), c.content) << c.name;
    }
}

// start(false) leaves the app unonboarded, so the root starts on the onboarding.
TEST_F(ShellTest, FinishingTheOnboardingShowsTheSectionsAtOnce)
{
    auto app = start(false);
    RootModel root;
    root.setApp(app.get());
    SignalCounter changed(&root, &RootModel::contentChanged);
    EXPECT_EQ(root.content(), QStringLiteral("onboarding"));
    app->finishOnboarding(true, false);
    EXPECT_EQ(root.content(), QStringLiteral("sections"));
    EXPECT_GE(changed.count(), 1);
    app->setReplayingOnboarding(true);
    EXPECT_EQ(root.content(), QStringLiteral("onboarding"));
}

// The section shown last.

TEST_F(ShellTest, RestoringTheStoredSection)
{
    // stored is the raw section name found in defaults, or nothing. pathsEmptied says whether
    // restoring should clear the Speak path that the test sets up beforehand.
    struct Case {
        const char* name;
        QJsonValue stored;
        std::optional<QString> screen;
        bool onboarded;
        AppTab expected;
        bool pathsEmptied;
    };
    const Case cases[] = {
        {"talk", QStringLiteral("talk"), std::nullopt, true, AppTab::talk, true},
        {"nothing stored opens Speak", QJsonValue(), std::nullopt, true, AppTab::speak, true},
        {"bogus value changes nothing", QStringLiteral("home"), std::nullopt, true, AppTab::review, false},
        {"screen switch set", QStringLiteral("talk"), QStringLiteral("settings"), true, AppTab::review, false},
        {"not onboarded", QStringLiteral("talk"), std::nullopt, false, AppTab::review, false},
    };
    for (const Case& c : cases) {
        // The defaults survive from one case to the next, so the onboarded flag is removed first;
        // otherwise start(false) would still find it set.
        defaults.removeObject(QStringLiteral("nalo.onboarded"));
        defaults.setValue(QString(RootModel::storedSectionKey), c.stored);
        options.screen = c.screen;
        auto app = start(c.onboarded);
        // Setting Review and a non-empty Speak path first lets a restore that does nothing show up
        // as the tab and path left as they were.
        app->setTab(AppTab::review);
        app->setSpeakPath({Route::unit(0)});
        RootModel root;
        root.setApp(app.get());
        root.restoreSection();
        EXPECT_EQ(app->tab(), c.expected) << c.name;
        EXPECT_EQ(app->speakPath().isEmpty(), c.pathsEmptied) << c.name;
    }
}

// Setting the tab directly on the app, or selecting through the root, is expected to store the
// tab's raw name.
TEST_F(ShellTest, ATabChangeStoresItsRawValue)
{
    auto app = start();
    RootModel root;
    root.setApp(app.get());
    app->setTab(AppTab::review);
    EXPECT_EQ(defaults.value(QString(RootModel::storedSectionKey)).toString(), QStringLiteral("review"));
    root.select(QStringLiteral("talk"));
    EXPECT_EQ(defaults.value(QString(RootModel::storedSectionKey)).toString(), QStringLiteral("talk"));
}

// Choosing a section.

TEST_F(ShellTest, SelectingASectionShowsItAtItsRoot)
{
    auto app = start();
    RootModel root;
    root.setApp(app.get());
    app->open(Route::unit(0));
    app->open(Route::lesson(QStringLiteral("l1a")));
    app->setTalkPath({Route::talk(QStringLiteral("cafe"))});

    // Selecting the section already shown is expected to empty the Speak path and the Talk path
    // alike.
    root.select(QStringLiteral("speak"));  // the section already shown returns to its root
    EXPECT_TRUE(app->speakPath().isEmpty());
    EXPECT_TRUE(app->talkPath().isEmpty());

    app->open(Route::lesson(QStringLiteral("l1a")));
    MenuCommands commands;
    commands.setApp(app.get());
    // selectSection switches the tab; choosing Speak again then empties the Speak path, so the
    // home shows instead of the lesson.
    commands.selectSection(QStringLiteral("talk"));  // Ctrl+2 during a lesson
    EXPECT_EQ(app->tab(), AppTab::talk);
    commands.selectSection(QStringLiteral("speak"));  // Ctrl+1 shows the home, not the lesson
    EXPECT_EQ(app->tab(), AppTab::speak);
    EXPECT_TRUE(app->speakPath().isEmpty());
}

// The review section should emit no sync and stay at depth 0, even when the other sections' paths
// change.
TEST_F(ShellTest, ReviewHasNoDestinations)
{
    auto app = start();
    app->setTab(AppTab::review);
    SectionStack stack;
    stack.setApp(app.get());
    stack.setSection(QStringLiteral("review"));
    SignalCounter synced(&stack, &SectionStack::sync);
    stack.start();
    app->setSpeakPath({Route::unit(1)});
    app->setTalkPath({Route::talk(QStringLiteral("cafe"))});
    EXPECT_EQ(stack.depth(), 0);
    EXPECT_EQ(synced.count(), 0);
}

// A section's path becomes its stack.

TEST(SectionStackDiff, PopsAboveTheCommonBeginningAndPushesTheRest)
{
    // pops is the number of shown routes above the longest common beginning of the two lists;
    // pushes is the rest of the path. For "replace the top", shown {unit, a} and path {unit, b}
    // share one route, so one pop and a push of b.
    const Route unit = Route::unit(0);
    const Route lessonA = Route::lesson(QStringLiteral("a"));
    const Route lessonB = Route::lesson(QStringLiteral("b"));
    struct Case {
        const char* name;
        QList<Route> shown;
        QList<Route> path;
        SectionStack::Diff diff;
    };
    const Case cases[] = {
        {"push", {unit}, {unit, lessonA}, {0, {lessonA}}},
        {"pop", {unit, lessonA}, {unit}, {1, {}}},
        {"replace the top", {unit, lessonA}, {unit, lessonB}, {1, {lessonB}}},
        {"jump several", {unit, lessonA}, {}, {2, {}}},
        {"from the root", {}, {unit, lessonA}, {0, {unit, lessonA}}},
        {"same", {unit}, {unit}, {0, {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SectionStack::diff(c.shown, c.path), c.diff) << c.name;
}

// start() emits one sync that pushes the whole current path with no pops. Each later change to
// this section's path emits one more sync.
TEST_F(ShellTest, TheStackFollowsItsSectionsPathAndGoesBack)
{
    auto app = start();
    app->setSpeakPath({Route::unit(1)});
    SectionStack stack;
    stack.setApp(app.get());
    stack.setSection(QStringLiteral("speak"));
    QList<std::pair<int, QVariantList>> syncs;
    QObject::connect(&stack, &SectionStack::sync, [&](int pops, const QVariantList& pushes) {
        syncs.append({pops, pushes});
    });
    stack.start();
    ASSERT_EQ(syncs.size(), 1);
    EXPECT_EQ(syncs[0].first, 0);
    EXPECT_EQ(syncs[0].second.value(0).toMap().value(QStringLiteral("unitIndex")).toInt(), 1);
    EXPECT_TRUE(stack.showsSwitcher());  // a unit's page

    // Opening the next lesson while a lesson is on top replaces it: the third sync pops one and
    // pushes l2b.
    app->openNextLesson(QStringLiteral("l2a"));
    app->openNextLesson(QStringLiteral("l2b"));  // replaces the lesson on top
    ASSERT_EQ(syncs.size(), 3);
    EXPECT_FALSE(stack.showsSwitcher());  // the lesson's own bar instead
    EXPECT_EQ(syncs[2].first, 1);
    EXPECT_EQ(syncs[2].second.value(0).toMap().value(QStringLiteral("id")).toString(), QStringLiteral("l2b"));

    app->setTalkPath({Route::talk(QStringLiteral("cafe"))});  // another section's path
    EXPECT_EQ(syncs.size(), 3);

    // goBack is expected to trim the section's path in the app, leaving the unit page at depth 1.
    stack.goBack();
    EXPECT_EQ(app->speakPath(), QList<Route>{Route::unit(1)});
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_TRUE(stack.showsSwitcher());
    EXPECT_TRUE(stack.hasLesson(QStringLiteral("l1a")));
    EXPECT_FALSE(stack.hasLesson(QStringLiteral("nope")));
}

// Sheets.

TEST_F(ShellTest, OneSheetAtATimeInTheTableOrder)
{
    // When several sheets are raised together, the one shown follows the order microphone,
    // consent, talkConsent, then settings.
    struct Case {
        const char* name;
        bool mic, consent, talk, settings;
        const char* shown;
    };
    const Case cases[] = {
        {"none", false, false, false, false, ""},
        {"settings alone", false, false, false, true, "settings"},
        {"all", true, true, true, true, "microphone"},
        {"consents", false, true, true, false, "consent"},
        {"talk and settings", false, false, true, true, "talkConsent"},
    };
    for (const Case& c : cases) {
        auto app = start();
        app->setShowMicSheet(c.mic);
        app->setShowConsentSheet(c.consent);
        app->setShowTalkConsent(c.talk);
        app->setShowSettings(c.settings);
        SheetHost host;
        host.setApp(app.get());
        EXPECT_EQ(host.shown(), QString::fromUtf8(c.shown)) << c.name;
        // *c.shown != 0 is true for a non-empty name, so sheetOrMenuOpen must be true exactly when
        // some sheet is shown.
        EXPECT_EQ(app->sheetOrMenuOpen(), *c.shown != 0) << c.name;
    }
}

// A sheet stands centred in the window while it keeps 12 points clear of the bars above
// the content and of the bottom edge; below the bars when centring would reach them, and
// no taller than the room between (its pane scrolls).
TEST(SheetPlacement, CentredBelowTheBarsAndInsideTheWindow)
{
    // Worked: in a window of 1180×780 a sheet of 480×500 centres at x = (1180 − 480) / 2 = 350 and
    // y = (780 − 500) / 2 = 140, which clears 80 + 12. In 900×588 a sheet 470 high would centre at
    // y = 59 and so moves down to 92. A sheet 620 high is cut to 588 − 12 − 92 = 484. With no bars
    // it starts at y = 12 and is 588 − 24 = 564 high.
    struct Case {
        const char* name;
        QSizeF window;
        double clearTop;
        QSizeF sheet;
        QRectF frame;
    };
    const Case cases[] = {
        {"room to spare", {1180, 780}, 80, {480, 500}, {350, 140, 480, 500}},
        {"centred would reach the toolbar", {900, 588}, 80, {480, 470}, {210, 92, 480, 470}},
        {"taller than the room", {900, 588}, 80, {480, 620}, {210, 92, 480, 484}},
        {"no bars", {900, 588}, 0, {480, 620}, {210, 12, 480, 564}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SheetHost::frame(c.window, c.clearTop, c.sheet), c.frame) << c.name;
}

TEST_F(ShellTest, ASheetOnScreenIsNeverReplacedAndTheNextWaits)
{
    auto app = start();
    SheetHost host;
    host.setApp(app.get());
    // Whatever follows the shown sheet finds the window's sheet already up: the screen
    // behind must not take the keyboard back while the sheet opens.
    QList<bool> upWhenShown;
    // Each shownChanged records whether the app already counts a sheet as open. The expected
    // {true, true, false} means the flag is updated before the signal for settings, for consent
    // and for the final close.
    QObject::connect(&host, &SheetHost::shownChanged, &host, [&] { upWhenShown.append(app->sheetOrMenuOpen()); });
    app->setShowSettings(true);
    EXPECT_EQ(host.shown(), QStringLiteral("settings"));
    // The consent sheet is queued behind settings, not shown in its place; it appears only after
    // settings is cancelled.
    app->setShowConsentSheet(true);  // raised while settings show: waits
    EXPECT_EQ(host.shown(), QStringLiteral("settings"));
    host.cancel();  // Done
    EXPECT_FALSE(app->showSettings());
    EXPECT_EQ(host.shown(), QStringLiteral("consent"));
    host.accept();  // Agree
    EXPECT_EQ(app->consent().speech, DataConsent::Answer::agreed);
    EXPECT_EQ(host.shown(), QString());
    EXPECT_FALSE(app->sheetOrMenuOpen());
    EXPECT_EQ(upWhenShown, (QList<bool>{true, true, false}));
}

// cancel stands for Escape and accept for Return. Cancelling the consent sheet stores declined for
// speech. Cancelling the talk consent stores declined for talk and drops the waiting scene.
TEST_F(ShellTest, ConsentSheetsAnswerOnReturnAndEscape)
{
    auto app = start();
    SheetHost host;
    host.setApp(app.get());

    app->setShowConsentSheet(true);
    host.cancel();
    EXPECT_EQ(app->consent().speech, DataConsent::Answer::declined);
    EXPECT_FALSE(app->showConsentSheet());

    app->pendingTalkScene = QStringLiteral("cafe");
    app->setShowTalkConsent(true);
    host.cancel();
    EXPECT_EQ(app->consent().talk, DataConsent::Answer::declined);
    EXPECT_FALSE(app->pendingTalkScene);

    app->pendingTalkScene = QStringLiteral("cafe");
    app->setShowTalkConsent(true);
    // Agreeing with a scene waiting should switch to the Talk tab with that scene as its path,
    // then clear the scene.
    host.accept();  // agreeing lands in the scene that waited
    EXPECT_EQ(app->consent().talk, DataConsent::Answer::agreed);
    EXPECT_EQ(app->tab(), AppTab::talk);
    EXPECT_EQ(app->talkPath(), QList<Route>{Route::talk(QStringLiteral("cafe"))});
    EXPECT_FALSE(app->pendingTalkScene);
    EXPECT_FALSE(app->showTalkConsent());

    app->setShowTalkConsent(true);
    app->setTab(AppTab::speak);
    host.accept();  // nothing waiting: only closes
    EXPECT_EQ(app->tab(), AppTab::speak);
}

// Closing the sheet, unlike cancelling it, leaves the talk answer unasked but still forgets the
// waiting scene.
TEST_F(ShellTest, ClosingTheTalkConsentForgetsTheWaitingScene)
{
    auto app = start();
    app->pendingTalkScene = QStringLiteral("cafe");
    app->setShowTalkConsent(true);
    app->closeTalkConsent();
    EXPECT_FALSE(app->showTalkConsent());
    EXPECT_FALSE(app->pendingTalkScene);
    EXPECT_EQ(app->consent().talk, DataConsent::Answer::unasked);
}

// Both ways of closing the sheet must store that it was seen. The flag is removed at the top of
// each round so that the second round starts fresh, and a second app built on the same defaults
// must not offer the sheet again.
TEST_F(ShellTest, TheMicrophoneSheetIsSeenOnceAcrossRestartsHoweverItCloses)
{
    for (const bool escape : {false, true}) {
        defaults.removeObject(QStringLiteral("nalo.micSheetSeen"));
        options.mic = QStringLiteral("denied");
        {
            auto app = start();
            SheetHost host;
            host.setApp(app.get());
            ASSERT_TRUE(app->shouldShowMicSheet());
            app->setShowMicSheet(true);
            EXPECT_EQ(host.shown(), QStringLiteral("microphone"));
            if (escape)
                host.cancel();
            else
                app->markMicSheetSeen();  // "Not now"
            EXPECT_EQ(host.shown(), QString());
            EXPECT_FALSE(app->shouldShowMicSheet());
        }
        auto again = start();
        EXPECT_FALSE(again->shouldShowMicSheet()) << (escape ? "escape" : "not now");
    }
}

// The menu flag and the sheets are combined into one published value. The count of 2 means one
// change when the menu opens and one when settings is cancelled. Closing the menu while settings
// is still shown publishes nothing.
TEST_F(ShellTest, AnOpenMenuCountsLikeASheet)
{
    auto app = start();
    SheetHost host;
    host.setApp(app.get());
    SignalCounter published(app.get(), &AppModel::sheetOrMenuOpenChanged);
    host.setMenuOpen(true);
    EXPECT_TRUE(app->sheetOrMenuOpen());
    app->setShowSettings(true);
    host.setMenuOpen(false);
    EXPECT_TRUE(app->sheetOrMenuOpen());
    host.cancel();
    EXPECT_FALSE(app->sheetOrMenuOpen());
    EXPECT_EQ(published.count(), 2);
}

// The fixture's permission is denied, while the status is set to granted by hand. The status is
// re-read from the permission only when settings opens, or when the Microphone tab is chosen while
// settings shows.
TEST_F(ShellTest, SettingsReadTheMicrophoneOnAppearingAndOnTheMicrophoneTabOnly)
{
    options.mic = QStringLiteral("denied");
    auto app = start();
    SheetHost host;
    host.setApp(app.get());
    app->setMicStatus(MicStatus::granted);  // stale: the permission says denied
    app->setSettingsTab(SettingsTab::talk);
    EXPECT_EQ(app->micStatus(), MicStatus::granted);  // no sheet: nothing read
    app->openSettings();
    EXPECT_EQ(app->micStatus(), MicStatus::denied);

    app->setMicStatus(MicStatus::granted);
    app->setSettingsTab(SettingsTab::privacy);
    EXPECT_EQ(app->micStatus(), MicStatus::granted);
    app->setSettingsTab(SettingsTab::microphone);
    EXPECT_EQ(app->micStatus(), MicStatus::denied);
}

// Menus.

class FakeLesson : public LessonMenuTarget {
public:
    explicit FakeLesson(AppModel* app) : m_app(app) {}
    bool canGoOn() const override { return m_canGoOn; }
    void setCanGoOn(bool on)
    {
        m_canGoOn = on;
        // The signal lets MenuCommands pass on canGoOnChanged, which the test counts below.
        emit canGoOnChanged();
    }
    void playCurrentLine(bool slow) override { played.append(slow); }
    void next() override { ++nexts; }
    AppModel* appModel() const override { return m_app; }

    QList<bool> played;
    int nexts = 0;

private:
    AppModel* m_app;
    bool m_canGoOn = false;
};

TEST_F(ShellTest, TheLessonMenuFollowsTheFocusedLesson)
{
    auto app = start();
    MenuCommands commands;
    commands.setApp(app.get());

    // No lesson: everything off, and the actions do nothing.
    EXPECT_FALSE(commands.lessonFocused());
    // With no lesson set, every action, toggleCantTalk included, is expected to change nothing.
    EXPECT_FALSE(commands.canGoOn());
    commands.toggleCantTalk();
    EXPECT_FALSE(app->cantTalkForNow());

    auto lesson = std::make_unique<FakeLesson>(app.get());
    commands.setLesson(lesson.get());
    EXPECT_TRUE(commands.lessonFocused());
    EXPECT_FALSE(commands.canGoOn());
    // next must not reach the lesson while it cannot go on.
    commands.next();
    EXPECT_EQ(lesson->nexts, 0);

    SignalCounter canGoOn(&commands, &MenuCommands::canGoOnChanged);
    lesson->setCanGoOn(true);
    EXPECT_EQ(canGoOn.count(), 1);
    commands.next();
    EXPECT_EQ(lesson->nexts, 1);
    commands.playLine(false);
    commands.playLine(true);
    EXPECT_EQ(lesson->played, (QList<bool>{false, true}));

    EXPECT_EQ(commands.cantTalkTitle(), QStringLiteral("Can\u2019t Talk Right Now"));
    SignalCounter title(&commands, &MenuCommands::cantTalkTitleChanged);
    commands.toggleCantTalk();
    EXPECT_TRUE(app->cantTalkForNow());
    EXPECT_EQ(commands.cantTalkTitle(), QStringLiteral("Speak Out Loud"));
    // A change made on the app outside the menu must still update the title; the count of 2 covers
    // both changes.
    app->setCantTalkForNow(false);  // from elsewhere: the title follows
    EXPECT_EQ(commands.cantTalkTitle(), QStringLiteral("Can\u2019t Talk Right Now"));
    EXPECT_EQ(title.count(), 2);

    // Destroying the lesson object alone, without any call to setLesson, must leave the commands
    // with no focused lesson.
    lesson.reset();  // the lesson screen went away
    EXPECT_FALSE(commands.lessonFocused());
}

// With no update model, the menu shows no update item, and checkForUpdates must not open settings.
TEST_F(ShellTest, WithoutAnUpdateModelThereIsNoUpdateItem)
{
    auto app = start();
    ASSERT_EQ(app->updates(), nullptr);
    MenuCommands commands;
    commands.setApp(app.get());
    EXPECT_FALSE(commands.hasUpdateItem());
    commands.checkForUpdates();
    EXPECT_FALSE(app->showSettings());
}

TEST_F(ShellTest, SettingsAndRomajiFromTheMenu)
{
    auto app = start();
    MenuCommands commands;
    commands.setApp(app.get());
    app->setSettingsTab(SettingsTab::privacy);
    // Opening settings keeps the tab chosen last. Calling it a second time leaves the sheet open.
    commands.openSettings();
    EXPECT_TRUE(app->showSettings());
    EXPECT_EQ(app->settingsTab(), SettingsTab::privacy);  // the tab chosen last
    commands.openSettings();
    EXPECT_TRUE(app->showSettings());

    // Romaji starts on, so one toggle turns it off and stores a bool false under nalo.showRomaji.
    commands.toggleRomaji();
    EXPECT_FALSE(app->showRomaji());
    EXPECT_EQ(defaults.boolObject(QStringLiteral("nalo.showRomaji")), false);
}

// Test switches.

TEST(WindowOption, ExactlyTwoNumbers)
{
    // Expected parsing rules: x or X separates the parts, and repeated or leading separators are
    // skipped. Each number may have a leading or trailing dot, as in "900." and ".5". Exactly two
    // numbers must result; a third number, letters, a second dot, a minus sign or an exponent
    // gives no size.
    const std::pair<const char*, std::optional<QSizeF>> cases[] = {
        {"1200x800", QSizeF(1200, 800)},
        {"1200X800", QSizeF(1200, 800)},
        {"x1200xx800", QSizeF(1200, 800)},
        {"1180.5x780.25", QSizeF(1180.5, 780.25)},
        {"900.x.5", QSizeF(900, 0.5)},
        {"1200x", std::nullopt},
        {"abc", std::nullopt},
        {"1200x800x600", std::nullopt},
        {"12ax800", std::nullopt},
        {"1.2.3x800", std::nullopt},
        {"-900x800", std::nullopt},
        {"1e3x800", std::nullopt},
    };
    for (const auto& [option, size] : cases)
        EXPECT_EQ(RootModel::windowSize(QString::fromUtf8(option)), size) << option;
}

// The default locale is set to German first, so the test shows that start() replaces it with
// English.
TEST_F(ShellTest, StartSetsEnglishTypesettingAndTheWindowSwitchResizesAfterAPause)
{
    options.window = QStringLiteral("1200x800");
    auto app = start();
    RootModel root;
    root.setApp(app.get());
    QList<QSizeF> sizes;
    QObject::connect(&root, &RootModel::resizeWindow, [&](qreal w, qreal h) { sizes.append(QSizeF(w, h)); });
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    root.start();
    EXPECT_EQ(QLocale().language(), QLocale::English);  // the window's typesetting language
    // The resize must wait a full 300 ms: nothing is emitted at 299 ms, and one resize is emitted
    // at 300 ms.
    scheduler.advance(std::chrono::milliseconds(299));
    EXPECT_TRUE(sizes.isEmpty());
    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(sizes, QList<QSizeF>{QSizeF(1200, 800)});
}

TEST_F(ShellTest, TheSettingsSwitchOpensTheNamedTab)
{
    // The demo switch names the tab that the settings switch opens. Only privacy and updates are
    // expected to select their tab; "talk" is expected to fall back to general.
    const std::pair<const char*, SettingsTab> cases[] = {
        {"privacy", SettingsTab::privacy}, {"updates", SettingsTab::updates}, {"talk", SettingsTab::general}};
    for (const auto& [demo, tab] : cases) {
        options.screen = QStringLiteral("settings");
        options.demo = QString::fromUtf8(demo);
        auto app = start();
        RootModel root;
        root.setApp(app.get());
        root.start();
        EXPECT_TRUE(app->showSettings()) << demo;
        EXPECT_EQ(app->settingsTab(), tab) << demo;
    }
}

TEST(ReviewBadge, CountsWithoutACap)
{
    // Zero gives no badge, and any other count is printed in full with no cap; 130 stays "130".
    EXPECT_EQ(RootModel::badgeText(0), QString());
    EXPECT_EQ(RootModel::badgeText(1), QStringLiteral("1"));
    EXPECT_EQ(RootModel::badgeText(130), QStringLiteral("130"));
}

}
