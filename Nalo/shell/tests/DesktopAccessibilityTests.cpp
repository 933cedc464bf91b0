#include "DesktopAccessibility.h"
#include "FakeDesktopSettings.h"
#include "FakePortal.h"
#include "PortalDesktopSettings.h"
#include "QmlFixture.h"
#include "TestApplication.h"
#include "ViewEnvironment.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString a11yGroup = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");

using Values = DesktopAccessibility::Values;

struct PortalCase {
    const char* name;
    std::vector<std::tuple<QString, const char*, QVariant>> portal;
    Values expected;
};

// What the portal says → what the views get.
TEST(DesktopAccessibilityValues, FollowThePortal)
{
    const PortalCase cases[] = {
        {"nothing", {}, {}},
        {"larger text", {{interfaceGroup, "text-scaling-factor", 1.35}}, {1.35, false, false}},
        {"smaller text", {{interfaceGroup, "text-scaling-factor", 0.8}}, {0.8, false, false}},
        {"text beyond the desktop's range", {{interfaceGroup, "text-scaling-factor", 7.0}}, {3, false, false}},
        {"a zero scale", {{interfaceGroup, "text-scaling-factor", 0.0}}, {}},
        {"a scale of the wrong type", {{interfaceGroup, "text-scaling-factor", QStringLiteral("1.5")}}, {}},
        {"animations off", {{interfaceGroup, "enable-animations", false}}, {1, true, false}},
        {"animations on", {{interfaceGroup, "enable-animations", true}}, {}},
        {"animations as a number", {{interfaceGroup, "enable-animations", 0}}, {}},
        {"reduced motion", {{appearanceGroup, "reduced-motion", 1u}}, {1, true, false}},
        {"no motion preference", {{appearanceGroup, "reduced-motion", 0u}}, {}},
        {"either motion setting",
         {{appearanceGroup, "reduced-motion", 1u}, {interfaceGroup, "enable-animations", true}},
         {1, true, false}},
        {"higher contrast", {{appearanceGroup, "contrast", 1u}}, {1, false, true}},
        {"unknown contrast", {{appearanceGroup, "contrast", 2u}}, {}},
        {"high contrast", {{a11yGroup, "high-contrast", true}}, {1, false, true}},
        {"a key of another group", {{a11yGroup, "text-scaling-factor", 2.0}}, {}},
        {"everything",
         {{interfaceGroup, "text-scaling-factor", 1.25},
          {interfaceGroup, "enable-animations", false},
          {a11yGroup, "high-contrast", true}},
         {1.25, true, true}},
    };
    for (const PortalCase& c : cases) {
        DesktopAccessibility::PortalValues portal;
        for (const auto& [group, key, value] : c.portal)
            portal.insert(DesktopAccessibility::portalKey(group, QLatin1String(key)), value);
        EXPECT_EQ(DesktopAccessibility::values(portal), c.expected) << c.name;
    }
}

// The portal's text factor in a window the platform already scales from the desktop's
// DPI (Xft.dpi / 96 under X11, times a whole-number display scale): the text size
// reaches the views once.
TEST(DesktopAccessibilityValues, TheTextSizeCountsOnceWithTheWindowsScale)
{
    struct Case {
        const char* name;
        qreal portalFactor;
        qreal windowScale;
        qreal expected;
    };
    const Case cases[] = {
        {"neither", 1, 1, 1},
        {"the portal alone (no Xft.dpi, or Wayland)", 1.25, 1, 1.25},
        {"Xft.dpi 120 alone (set by hand)", 1, 1.25, 1},
        {"Xft.dpi 120 from the portal's 1.25", 1.25, 1.25, 1},
        {"Xft.dpi 144 from 1.5", 1.5, 1.5, 1},
        {"Xft.dpi 76.8 from smaller text", 0.8, 0.8, 1},
        {"Xft.dpi 105, the desktop's rounding of 1.1", 1.1, 105.0 / 96, 1},
        {"a display scale of 2 with 1.25 (Xft.dpi 240)", 1.25, 2.5, 1},
        {"a display scale of 2 and no text size", 1, 2, 1},
        {"a display scale of 2 that lacks the text size", 1.25, 2, 1.25},
        {"the portal changed before the DPI followed", 1.5, 1.25, 1.5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DesktopAccessibility::textScale(c.portalFactor, c.windowScale), c.expected, 1e-9) << c.name;

    DesktopAccessibility::PortalValues portal;
    portal.insert(DesktopAccessibility::portalKey(interfaceGroup, QStringLiteral("text-scaling-factor")), 1.25);
    EXPECT_EQ(DesktopAccessibility::values(portal, 1.25).textScale, 1);
    EXPECT_EQ(DesktopAccessibility::values(portal, 1).textScale, 1.25);
    // Without a window, or on a platform that does not read the desktop's DPI, nothing is divided out.
    EXPECT_EQ(DesktopAccessibility::windowScale(nullptr), 1);
}

// The window's environment takes the first reading and every change while the
// program runs; an item inside sees it.
TEST(DesktopAccessibilityWindow, SetsTheEnvironmentAndFollowsChanges)
{
    ensureTestApplication();
    QQuickItem window;
    QQuickItem inside;
    inside.setParentItem(&window);
    FakeDesktopSettings desktop;
    desktop.set(interfaceGroup, QStringLiteral("text-scaling-factor"), 1.35);

    DesktopAccessibility accessibility;
    accessibility.setTarget(&window);
    accessibility.setSource(&desktop);
    EXPECT_TRUE(desktop.started());
    const ViewEnvironment* seen = ViewEnvironment::of(&inside);
    EXPECT_EQ(seen->textScale(), 1.35);
    EXPECT_FALSE(seen->reduceMotion());

    desktop.set(interfaceGroup, QStringLiteral("enable-animations"), false);
    desktop.set(interfaceGroup, QStringLiteral("text-scaling-factor"), 1.0);
    EXPECT_TRUE(seen->reduceMotion());
    EXPECT_EQ(seen->textScale(), 1);
    desktop.set(appearanceGroup, QStringLiteral("contrast"), 1u);
    EXPECT_TRUE(seen->reduceTransparency());

    // A second window that comes later starts from what was read already.
    QQuickItem later;
    DesktopAccessibility second;
    second.setTarget(&later);
    second.setSource(&desktop);
    EXPECT_TRUE(ViewEnvironment::of(&later)->reduceMotion());
    EXPECT_TRUE(ViewEnvironment::of(&later)->reduceTransparency());

    // Moving to another target leaves the old one at the defaults.
    accessibility.setTarget(&later);
    EXPECT_FALSE(seen->reduceMotion());
    EXPECT_EQ(seen->textScale(), 1);
}

// The program's window: the root view puts the desktop's values on the window.
TEST(DesktopAccessibilityWindow, TheRootViewSetsTheWindowsValues)
{
    QmlFixture qml;
    std::unique_ptr<QQuickItem> root(qml.create<QQuickItem>("RootView { width: 400; height: 300 }"));
    ASSERT_TRUE(root);
    auto* accessibility = root->findChild<DesktopAccessibility*>(QStringLiteral("desktopAccessibility"));
    ASSERT_NE(accessibility, nullptr);
    FakeDesktopSettings desktop;
    desktop.set(interfaceGroup, QStringLiteral("text-scaling-factor"), 1.35);
    accessibility->setSource(&desktop);
    EXPECT_EQ(ViewEnvironment::of(root.get())->textScale(), 1.35);
}

// A dbus-daemon of the test's own, on a private address: nothing touches the desktop's
// session bus.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureTestApplication();
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        ASSERT_FALSE(daemon.isEmpty()) << "dbus-daemon is missing (scripts/setup installs it)";
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        ASSERT_TRUE(m_daemon.waitForStarted());
        while (!m_daemon.canReadLine())
            ASSERT_TRUE(m_daemon.waitForReadyRead(10000)) << "dbus-daemon printed no address";
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        QDBusConnection::disconnectFromBus(QStringLiteral("reader"));
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    QDBusConnection connect(const QString& name) { return QDBusConnection::connectToBus(m_address, name); }
    // Runs the event loop until `done`; the bus answers in real time.
    static bool pumpUntil(const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.hasExpired(10000)) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    QProcess m_daemon;
    QString m_address;
};

TEST_F(PrivateBus, ThePortalReaderReadsTheGroupsThenFollowsChanges)
{
    QDBusConnection portalBus = connect(QStringLiteral("portal"));
    ASSERT_TRUE(portalBus.isConnected());
    FakePortal portal;
    portal.values[interfaceGroup].insert(QStringLiteral("text-scaling-factor"), 1.35);
    portal.values[interfaceGroup].insert(QStringLiteral("enable-animations"), true);
    portal.values[QStringLiteral("org.example.other")].insert(QStringLiteral("size"), 3);
    ASSERT_TRUE(portalBus.registerService(PortalDesktopSettings::service));
    ASSERT_TRUE(portalBus.registerObject(PortalDesktopSettings::path, &portal,
                                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));

    PortalDesktopSettings reader(connect(QStringLiteral("reader")));
    QQuickItem window;
    DesktopAccessibility accessibility;
    accessibility.setTarget(&window);
    accessibility.setSource(&reader);
    ASSERT_TRUE(pumpUntil([&] { return accessibility.textScale() == 1.35; }));
    EXPECT_EQ(portal.askedFor, DesktopSettings::groups());
    EXPECT_FALSE(reader.known().contains({QStringLiteral("org.example.other"), QStringLiteral("size")}));

    portal.change(interfaceGroup, QStringLiteral("enable-animations"), false);
    ASSERT_TRUE(pumpUntil([&] { return accessibility.reduceMotion(); }));
    EXPECT_TRUE(ViewEnvironment::of(&window)->reduceMotion());
    // A change in a group the program does not read is not passed on.
    portal.change(QStringLiteral("org.example.other"), QStringLiteral("size"), 4);
    portal.change(a11yGroup, QStringLiteral("high-contrast"), true);
    ASSERT_TRUE(pumpUntil([&] { return accessibility.reduceTransparency(); }));
    EXPECT_FALSE(reader.known().contains({QStringLiteral("org.example.other"), QStringLiteral("size")}));
}

// Run on an X display whose resources say "Xft.dpi: 120" (testing/on-display-with-dpi),
// as a desktop set to "Large Text" leaves them, with the desktop's portal saying 1.25:
// Qt scales the window by 1.25, and the views get no second 1.25.
class DpiDisplay : public PrivateBus {};

TEST_F(DpiDisplay, TheDesktopsTextSizeReachesTheViewsOnce)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under testing/on-display-with-dpi";
    QDBusConnection portalBus = connect(QStringLiteral("portal"));
    ASSERT_TRUE(portalBus.isConnected());
    FakePortal portal;
    portal.values[interfaceGroup].insert(QStringLiteral("text-scaling-factor"), 1.25);
    ASSERT_TRUE(portalBus.registerService(PortalDesktopSettings::service));
    ASSERT_TRUE(portalBus.registerObject(PortalDesktopSettings::path, &portal,
                                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));

    QQuickWindow window;
    window.resize(400, 300);
    QQuickItem inside;
    inside.setParentItem(window.contentItem());
    EXPECT_DOUBLE_EQ(window.devicePixelRatio(), 1.25);

    PortalDesktopSettings reader(connect(QStringLiteral("reader")));
    DesktopAccessibility accessibility;
    accessibility.setTarget(&window);
    accessibility.setSource(&reader);
    ASSERT_TRUE(pumpUntil([&] { return reader.known().contains({interfaceGroup, QStringLiteral("text-scaling-factor")}); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(ViewEnvironment::of(&inside)->textScale(), 1);

    // A text size the window's scale does not hold yet still reaches the views.
    portal.change(interfaceGroup, QStringLiteral("text-scaling-factor"), 1.5);
    ASSERT_TRUE(pumpUntil([&] { return accessibility.textScale() == 1.5; }));
    EXPECT_EQ(ViewEnvironment::of(&inside)->textScale(), 1.5);
}

TEST_F(PrivateBus, WithoutAPortalOrABusTheDefaultsStay)
{
    QDBusConnection bus = connect(QStringLiteral("reader"));
    ASSERT_TRUE(bus.isConnected());
    PortalDesktopSettings reader(bus);
    int errors = 0;
    QDBusConnection probe = bus;  // the same call the reader makes, to know when it has failed
    reader.start();
    QDBusMessage call = QDBusMessage::createMethodCall(PortalDesktopSettings::service, PortalDesktopSettings::path,
                                                       PortalDesktopSettings::interface, QStringLiteral("ReadAll"));
    call << DesktopSettings::groups();
    QDBusPendingCallWatcher watcher(probe.asyncCall(call));
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, [&] { errors += watcher.isError(); });
    ASSERT_TRUE(pumpUntil([&] { return watcher.isFinished(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(reader.known().isEmpty());

    PortalDesktopSettings unconnected(QDBusConnection(QStringLiteral("none")));
    unconnected.start();
    QCoreApplication::processEvents();
    EXPECT_TRUE(unconnected.known().isEmpty());
}

}
