#include "SpaceKeys.h"
#include "SpaceToTalk.h"
#include "SpeakingFixture.h"
#include "ViewEnvironment.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

using Kind = SpeakingSession::PhaseKind;

// A window whose content holds a text field, beside an item outside the content that
// can take the focus, with SpaceKeys over one speaking session.
class SpaceWindow : public Speaking {
public:
    QQmlEngine engine;
    std::unique_ptr<SpeakingSession> current;
    std::unique_ptr<SpaceToTalk> space;
    std::unique_ptr<QQuickWindow> window;
    SpaceKeys* keys = nullptr;
    QQuickItem* content = nullptr;
    QQuickItem* field = nullptr;
    QQuickItem* other = nullptr;

    void SetUp() override
    {
        current = session();
        space = std::make_unique<SpaceToTalk>(
            scheduler, [this] { return current.get(); }, [] { return true; }, [] { return false; });
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(
import QtQuick
import QtQuick.Controls
import Nalo
Window {
    id: root
    width: 400; height: 300; visible: true
    property alias keys: keys
    property SpaceToTalk space
    Item {
        id: content; objectName: "content"; x: 0; y: 0; width: 400; height: 200
        TextField { objectName: "field"; x: 10; y: 10; width: 150; height: 40 }
        Item { objectName: "probe"; property bool ready: ViewEnvironment.spaceReady }
    }
    Item { objectName: "other"; y: 200; width: 400; height: 100; activeFocusOnTab: true }
    SpaceKeys { id: keys; content: content; space: root.space }
}
)",
                          QUrl(QStringLiteral("qrc:/SpaceWindow.qml")));
        QObject* made =
            component.createWithInitialProperties({{QStringLiteral("space"), QVariant::fromValue(space.get())}});
        ASSERT_TRUE(made) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow*>(made));
        ASSERT_TRUE(window);
        keys = window->property("keys").value<SpaceKeys*>();
        content = window->findChild<QQuickItem*>(QStringLiteral("content"));
        field = window->findChild<QQuickItem*>(QStringLiteral("field"));
        other = window->findChild<QQuickItem*>(QStringLiteral("other"));
        window->requestActivate();
        ASSERT_TRUE(settleWindow([&] { return window->isActive(); }));
        ASSERT_TRUE(settle([&] { return keys->pending() == 0; }));
    }
    void TearDown() override
    {
        window.reset();
        space.reset();
        current.reset();
    }

    bool settleWindow(const std::function<bool()>& done) { return scheduler.pumpUntil(done, 2s); }
    void key(QEvent::Type type, bool autoRepeat = false, quint64 timestamp = 0)
    {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), autoRepeat);
        event.setTimestamp(timestamp);
        QCoreApplication::sendEvent(window.get(), &event);
    }
    void click(QPointF at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &release);
    }
    bool envReady() const { return window->findChild<QObject*>(QStringLiteral("probe"))->property("ready").toBool(); }
    // Takes the focus away to the item outside the content and lets reclaims run.
    void loseFocus()
    {
        other->forceActiveFocus();
        settle([&] { return keys->pending() == 0; });
    }
};

TEST_F(SpaceWindow, AppearingTakesTheKeyboardAndSpaceTalks)
{
    EXPECT_TRUE(keys->focused());
    EXPECT_TRUE(keys->spaceReady());
    EXPECT_TRUE(envReady());

    key(QEvent::KeyPress);
    turn();
    EXPECT_EQ(kind(*current), Kind::listening);
    // X11's key repeat: release and press pairs, both marked as repeats.
    for (int i = 0; i < 3; ++i) {
        key(QEvent::KeyRelease, true);
        key(QEvent::KeyPress, true);
        turn();
        EXPECT_EQ(kind(*current), Kind::listening);
        EXPECT_TRUE(space->held());
    }
    // Pairs the toolkit did not mark: a release and a press of the same event time.
    for (int i = 0; i < 3; ++i) {
        key(QEvent::KeyRelease, false, 1000 + i);
        turn();
        key(QEvent::KeyPress, false, 1000 + i);
        scheduler.advance(100ms);
        EXPECT_EQ(kind(*current), Kind::listening);
        EXPECT_TRUE(space->held());
    }
    key(QEvent::KeyRelease);
    ASSERT_TRUE(settle([&] { return kind(*current) == Kind::result; }));
}

TEST_F(SpaceWindow, AHeldSpaceEndsTheTakeWhenItWentUpNotWhenItWasToldFromARepeat)
{
    key(QEvent::KeyPress);
    turn();
    ASSERT_EQ(kind(*current), Kind::listening);
    scheduler.advance(2s);
    // Held: the release waits a moment for a press that would make it a repeat.
    key(QEvent::KeyRelease, false, 5000);
    ASSERT_TRUE(settle([&] { return kind(*current) == Kind::result; }));
    EXPECT_EQ(current->takeDurationMs(), 2000);
}

TEST_F(SpaceWindow, ATextFieldKeepsItsSpaceAndIsNotPulledBack)
{
    field->forceActiveFocus();
    ASSERT_TRUE(settle([&] { return keys->pending() == 0; }));
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_FALSE(keys->spaceReady());
    EXPECT_FALSE(envReady());
    key(QEvent::KeyPress);
    key(QEvent::KeyRelease);
    turn();
    EXPECT_EQ(field->property("text").toString(), QStringLiteral(" "));
    EXPECT_EQ(kind(*current), Kind::idle);

    // Not even a click pulls the keyboard out of a text field.
    click({300, 150});
    ASSERT_TRUE(settle([&] { return keys->pending() == 0; }));
    EXPECT_TRUE(field->hasActiveFocus());
}

TEST_F(SpaceWindow, LostFocusIsTakenBackThreeTimesUntilAClickOrANewItem)
{
    for (int i = 1; i <= 3; ++i) {
        loseFocus();
        EXPECT_TRUE(keys->focused()) << i;
    }
    loseFocus();
    EXPECT_FALSE(keys->focused());
    EXPECT_FALSE(keys->spaceReady());

    // A click on the content starts the count again.
    click({300, 150});
    ASSERT_TRUE(settle([&] { return keys->pending() == 0; }));
    EXPECT_TRUE(keys->focused());
    for (int i = 1; i <= 3; ++i)
        loseFocus();
    EXPECT_TRUE(keys->focused());
    loseFocus();
    EXPECT_FALSE(keys->focused());

    keys->setToken(2);
    ASSERT_TRUE(settle([&] { return keys->pending() == 0; }));
    EXPECT_TRUE(keys->focused());
    loseFocus();
    EXPECT_TRUE(keys->focused());

    keys->setFullKeyboardAccess(true);
    loseFocus();
    EXPECT_FALSE(keys->focused());
    keys->setToken(3);  // a new item still brings it back
    ASSERT_TRUE(settle([&] { return keys->pending() == 0; }));
    EXPECT_TRUE(keys->focused());
}

TEST_F(SpaceWindow, ASheetOrMenuLetsGoOfAHeldSpaceAndLeavesTheKeyboardAlone)
{
    key(QEvent::KeyPress);
    turn();
    ASSERT_EQ(kind(*current), Kind::listening);
    keys->setSheetOrMenuOpen(true);
    ASSERT_TRUE(settle([&] { return space->chain().isFinished(); }));
    EXPECT_EQ(kind(*current), Kind::idle);
    key(QEvent::KeyRelease);  // goes nowhere
    turn();
    EXPECT_EQ(kind(*current), Kind::idle);

    // While the sheet is open nothing takes the keyboard back into the content.
    loseFocus();
    EXPECT_FALSE(keys->focused());
    keys->setSheetOrMenuOpen(false);
    ASSERT_TRUE(settle([&] { return keys->pending() == 0; }));
    EXPECT_TRUE(keys->focused());
}

// A sheet up is enough: Space starts nothing even where the keyboard has stayed on the
// content, and a reclaim already under way leaves the keyboard with the sheet.
TEST_F(SpaceWindow, WhileASheetIsUpSpaceStartsNothingAndNoReclaimTakesTheKeyboardBack)
{
    keys->setSheetOrMenuOpen(true);
    ASSERT_TRUE(keys->focused());
    key(QEvent::KeyPress);
    turn();
    EXPECT_EQ(kind(*current), Kind::idle);
    EXPECT_FALSE(space->held());
    key(QEvent::KeyRelease);
    turn();
    keys->setSheetOrMenuOpen(false);

    // The content loses the keyboard (a reclaim starts), and at once a sheet comes up
    // and takes it.
    other->forceActiveFocus();
    keys->setSheetOrMenuOpen(true);
    ASSERT_TRUE(settle([&] { return keys->pending() == 0; }));
    EXPECT_FALSE(keys->focused());
    EXPECT_TRUE(other->hasActiveFocus());
}

TEST_F(SpaceWindow, AnotherWindowTakingTheKeyboardCancelsTheTake)
{
    key(QEvent::KeyPress);
    turn();
    ASSERT_EQ(kind(*current), Kind::listening);
    QQuickWindow elsewhere;
    elsewhere.resize(100, 100);
    elsewhere.show();
    elsewhere.requestActivate();
    ASSERT_TRUE(settleWindow([&] { return !window->isActive(); }));
    ASSERT_TRUE(settle([&] { return space->chain().isFinished(); }));
    EXPECT_EQ(kind(*current), Kind::idle);
    EXPECT_FALSE(space->held());
}

}
