/*
 * Tests the settings pane model: the footer for each text mode, the scroll offset that brings a
 * keyboard-focused control into view, the setters that store settings and privacy answers through
 * the app model, the microphone row's status word and button, and the privacy link's address and
 * key handling. Pane tests start an app from the ShellTest fixture, attach a SettingsPaneModel
 * with setApp, call its setters and read the results back from the app and from the in-memory
 * `defaults`. Microphone tests install fake input devices through InputDeviceWatch. They advance
 * the fixture's scheduler, because a request is not expected to complete before that.
 */
#include "ShellFixture.h"

#include "FakeMicrophone.h"
#include "InputDeviceWatch.h"
#include "KeyActivation.h"
#include "OpenedUrls.h"
#include "QmlFixture.h"
#include "SettingsPaneModel.h"
#include "SignalCounter.h"
#include "TestScheduler.h"

#include <QKeyEvent>
#include <QQuickWindow>

#include <chrono>

namespace {

TEST(SettingsFooter, FollowsTheTextMode)
{
    // Every footer ends with this romaji sentence; its leading space joins it to the sentence for
    // the mode.
    const QString romaji = QStringLiteral(
        " Show romaji puts each line in Latin letters under the Japanese. The small kana over kanji always show.");
    // The static textFooter takes the mode as a number: 0, 1 and 2 each give their own first
    // sentence.
    EXPECT_EQ(SettingsPaneModel::textFooter(0),
              QStringLiteral("Lines show in Japanese as they appear. Listen\u2019s first play is always without text.")
                  + romaji);
    EXPECT_EQ(SettingsPaneModel::textFooter(1),
              QStringLiteral("A line\u2019s text appears once you have heard it.") + romaji);
    EXPECT_EQ(SettingsPaneModel::textFooter(2), QStringLiteral("Text stays hidden until you ask for it.") + romaji);
}

// The keyboard reaching a control of a scrolling pane brings it into view, 12 points
// clear of the pane's edges, moving no further than that.
TEST(SettingsPane, ScrollsTheControlWithTheKeyboardIntoView)
{
    // contentY is the scroll offset before the move, top and bottom are the control's edges in
    // content coordinates, and expected is the offset the pane should move to.
    struct Case {
        const char* name;
        double contentY, top, bottom, expected;
    };
    const Case cases[] = {
        {"in view", 0, 100, 140, 0},
        {"below", 0, 420, 450, 62},
        {"above", 300, 250, 280, 238},
        {"at the end", 0, 770, 800, 400},
        {"at the start", 300, 4, 30, 0},
        {"taller than the pane: its top", 0, 100, 700, 88},
    };
    // Worked through with the 12-point margin: "below" needs 450 + 12 − 400 = 62; "above" needs
    // 250 − 12 = 238; "at the end" would need 812 − 400 = 412 but is held to the largest offset,
    // 800 − 400 = 400; "at the start" would need 4 − 12 = −8 and is held to 0; a control taller
    // than the pane shows its top at 100 − 12 = 88.
    for (const Case& c : cases)  // a pane 400 high over 800 of content
        EXPECT_DOUBLE_EQ(SettingsPaneModel::scrollShowing(c.contentY, 400, 800, c.top, c.bottom), c.expected) << c.name;
    // Content of 300 inside a pane of 400 leaves no room to scroll, so the result is 0 wherever
    // the control lies.
    EXPECT_DOUBLE_EQ(SettingsPaneModel::scrollShowing(0, 400, 300, 250, 290), 0);  // nothing to scroll
}

// One setTextMode call is expected to reach the app's settings, the pane's own footer and the
// stored settings. The out-of-range mode 7 must leave the stored mode unchanged.
TEST_F(ShellTest, SettingsControlsStoreThroughTheAppModel)
{
    auto app = start();
    SettingsPaneModel pane;
    pane.setApp(app.get());
    pane.setTextMode(2);
    EXPECT_EQ(app->settings().textMode, TextMode::earOnly);
    EXPECT_EQ(pane.textFooter(), SettingsPaneModel::textFooter(2));
    EXPECT_EQ(Settings::load(defaults).textMode, TextMode::earOnly);
    pane.setTextMode(7);  // no such mode
    EXPECT_EQ(app->settings().textMode, TextMode::earOnly);
    pane.setCantTalk(true);
    pane.setTapToTalk(true);
    // Talk level 1 is expected to map to TalkLevel::open.
    pane.setTalkLevel(1);
    const Settings stored = Settings::load(defaults);
    EXPECT_TRUE(stored.cantTalk);
    EXPECT_TRUE(stored.tapToTalk);
    EXPECT_EQ(stored.talkLevel, TalkLevel::open);
}

// The pane shows off until an answer is stored. Each switch writes only its own answer: turning
// speech on leaves talk unasked, and turning talk off stores declined, not unasked.
TEST_F(ShellTest, PrivacySwitchesStoreTheirAnswers)
{
    auto app = start();
    SettingsPaneModel pane;
    pane.setApp(app.get());
    EXPECT_FALSE(pane.checkMySpeech());  // unasked shows off
    pane.setCheckMySpeech(true);
    EXPECT_EQ(DataConsent::load(defaults).speech, DataConsent::Answer::agreed);
    EXPECT_EQ(DataConsent::load(defaults).talk, DataConsent::Answer::unasked);
    pane.setTalkWithPartner(false);
    EXPECT_EQ(DataConsent::load(defaults).talk, DataConsent::Answer::declined);
    // Turning the switch off and then on again must end on agreed; only the last answer counts.
    pane.setCheckMySpeech(false);
    pane.setCheckMySpeech(true);
    EXPECT_EQ(DataConsent::load(defaults).speech, DataConsent::Answer::agreed);
}

// The app starts with the permission undetermined and one fake device, named "mic", that is also
// the default device.
TEST_F(ShellTest, TheMicrophoneRowFollowsTheStatus)
{
    options.mic = QStringLiteral("undetermined");
    auto app = start();
    InputDeviceWatch::watch(*app, std::make_unique<FakeInputDevices>(QStringList{QStringLiteral("mic")}, QStringLiteral("mic")));
    SettingsPaneModel pane;
    pane.setApp(app.get());
    EXPECT_EQ(pane.micStatusWord(), QStringLiteral("Not asked yet"));
    EXPECT_EQ(pane.micButton(), QStringLiteral("Allow the microphone"));
    // The request has no effect until the scheduler advances.
    pane.requestMicrophone();
    scheduler.advance();
    EXPECT_EQ(pane.micStatusWord(), QStringLiteral("Allowed"));
    EXPECT_EQ(pane.micButton(), QString());
    // A denied status shows no button here, because no system privacy pane can be opened.
    app->setMicStatus(MicStatus::denied);
    EXPECT_EQ(pane.micStatusWord(), QStringLiteral("Not allowed"));
    EXPECT_EQ(pane.micButton(), QString());  // no privacy pane to open on this system
}

// With the fake microphone reporting no input device and an empty device list, the row should show
// "No microphone connected" and offer "Check again". A request made then must leave that status in
// place.
TEST_F(ShellTest, WithoutAnyInputTheMicrophoneRowSaysSoAndLooksAgain)
{
    options.mic = QStringLiteral("undetermined");
    auto app = start();
    auto* microphone = dynamic_cast<FakeMicrophone*>(&app->microphone());
    ASSERT_NE(microphone, nullptr);
    microphone->hasInputDevice = false;
    auto devices = std::make_unique<FakeInputDevices>(QStringList(), QString());
    // The raw pointer is taken before the unique_ptr is moved into the watch, so the test can
    // still change the device list afterwards.
    FakeInputDevices* inputs = devices.get();
    InputDeviceWatch::watch(*app, std::move(devices));
    SettingsPaneModel pane;
    pane.setApp(app.get());
    SignalCounter micChanged(&pane, &SettingsPaneModel::micChanged);
    EXPECT_EQ(pane.micStatusWord(), QStringLiteral("No microphone connected"));
    EXPECT_EQ(pane.micButton(), QStringLiteral("Check again"));
    pane.requestMicrophone();
    scheduler.advance();
    EXPECT_EQ(pane.micStatusWord(), QStringLiteral("No microphone connected"));

    // A microphone is plugged in: the row tells what the status is, and looking again finds it.
    microphone->hasInputDevice = true;
    // Changing the device list should make the pane emit micChanged. The status should then fall
    // back to the undetermined permission before any new request is made.
    inputs->set({QStringLiteral("usb-mic")}, QStringLiteral("usb-mic"));
    EXPECT_GE(micChanged.count(), 1);
    EXPECT_EQ(pane.micStatusWord(), QStringLiteral("Not asked yet"));
    pane.requestMicrophone();
    scheduler.advance();
    EXPECT_EQ(pane.micStatusWord(), QStringLiteral("Allowed"));
    EXPECT_EQ(pane.micButton(), QString());
}

// Only the scheme and path are checked; the host just has to be non-empty.
TEST(PrivacyLink, PointsAtThePrivacyPageOfTheConfiguredSite)
{
    const QUrl page = SettingsPaneModel::privacyPage();
    EXPECT_EQ(page.path(), QStringLiteral("/amvi/privacy.html"));
    EXPECT_EQ(page.scheme(), QStringLiteral("https"));
    EXPECT_FALSE(page.host().isEmpty());
}

// Space, Return or Enter on the focused link opens the page once per press, when the
// key goes up, however long it is held: the repeats of a held key open nothing, whether
// they come marked as repeats or as the X server's unmarked release and press pairs of
// one event time.
TEST(PrivacyLink, OnePressOpensThePageOnceWhenTheKeyGoesUp)
{
    using namespace std::chrono_literals;
    // repeats is the number of release and press pairs sent while the key is held; marked sets the
    // autoRepeat flag on those pairs.
    struct Case {
        const char* name;
        Qt::Key key;
        int repeats;
        bool marked;
    };
    const Case cases[] = {
        {"Space pressed", Qt::Key_Space, 0, false},
        {"Space held, repeats marked", Qt::Key_Space, 6, true},
        {"Space held, repeats unmarked", Qt::Key_Space, 6, false},
        {"Return held, repeats unmarked", Qt::Key_Return, 6, false},
        {"Enter held, repeats marked", Qt::Key_Enter, 6, true},
    };
    QmlFixture qml;
    std::unique_ptr<QQuickWindow> window(qml.create<QQuickWindow>(
        "Window { width: 420; height: 120; visible: true; PrivacyLink { width: 400; takesFocus: true } }"));
    ASSERT_NE(window, nullptr);
    QQuickItem* link = findItem(window->contentItem(), QStringLiteral("privacy.link"));
    ASSERT_NE(link, nullptr);
    TestScheduler clock;
    auto* keys = link->findChild<KeyActivation*>();
    ASSERT_NE(keys, nullptr);
    // The link's KeyActivation runs on the test clock, so any delayed step it schedules happens
    // only when clock.advance is called.
    keys->setScheduler(clock);
    link->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(link->hasActiveFocus());
    const OpenedUrls opened(QStringLiteral("https"));
    // The event timestamps are in milliseconds. Within a pair of repeats, the release and the
    // press get the same timestamp, just as the X server sends unmarked repeats.
    quint64 time = 1000;
    const auto send = [&](QEvent::Type type, Qt::Key key, bool autoRepeat) {
        // Space carries the text " " and the other keys carry "\r", as a real key event would.
        QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"),
                        autoRepeat);
        event.setTimestamp(time);
        QCoreApplication::sendEvent(window.get(), &event);
    };
    // In each case: one press, then the repeat pairs 33 ms apart, then 100 ms of waiting with
    // nothing opened, then the real release 140 ms after the last pair. After 100 more ms, exactly
    // one open is expected.
    for (const Case& c : cases) {
        const qsizetype before = opened.urls().size();
        send(QEvent::KeyPress, c.key, false);
        for (int i = 0; i < c.repeats; ++i) {
            clock.advance(33ms);
            time += 33;
            send(QEvent::KeyRelease, c.key, c.marked);
            send(QEvent::KeyPress, c.key, c.marked);
        }
        clock.advance(100ms);
        EXPECT_EQ(opened.urls().size(), before) << c.name << ": nothing while the key is down";
        time += 140;
        send(QEvent::KeyRelease, c.key, false);
        clock.advance(100ms);
        EXPECT_EQ(opened.urls().size(), before + 1) << c.name;
        // The 500 ms gap keeps this case's final release from sharing a timestamp with the next
        // case's first press, which would look like a repeat pair.
        time += 500;
    }
    ASSERT_FALSE(opened.urls().isEmpty());
    // The first address opened must be the privacy page itself, so the check covers the target as
    // well as the count.
    EXPECT_EQ(opened.urls().constFirst(), SettingsPaneModel::privacyPage());
}

}
