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

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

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
// reaches the views once. The display's scale is what a fresh window's scale says against
// the factor at that time; a size changed since (which Qt's X11 platform does not read
// again from the X resources) counts against it: the window's scale times the views' is
// the display's scale times the factor. A window's scale that did not hold the text size
// when fresh is the display's own (a DPI set by hand), and the factor comes on top.
TEST(DesktopAccessibilityValues, TheTextSizeCountsOnceWithTheWindowsScale)
{
    struct Case {
        const char* name;
        qreal portalFactor;
        int dpi;  // Xft.dpi
        qreal expected;
    };
    // A fresh start: the display's scale comes from the DPI as it is. Qt scales the window
    // by the DPI / 96, but never below 1.
    const Case fresh[] = {
        {"neither", 1, 96, 1},
        {"Xft.dpi 120 alone (set by hand)", 1, 120, 1},
        {"Xft.dpi 120 from the portal's 1.25", 1.25, 120, 1},
        {"Xft.dpi 144 from 1.5", 1.5, 144, 1},
        {"Xft.dpi 77 from 0.8, below the window's least scale", 0.8, 77, 0.8},
        {"Xft.dpi 48 from 0.5", 0.5, 48, 0.5},
        {"Xft.dpi 96 from 0.5 on a display of scale 2", 0.5, 96, 1},
        {"Xft.dpi 105, the desktop's rounding of 1.1", 1.1, 105, 1},
        {"a display scale of 2 with 1.25 (Xft.dpi 240)", 1.25, 240, 1},
        {"a display scale of 2 and no text size", 1, 192, 1},
        {"a display scale of 2 that lacks the text size", 1.25, 192, 1.25},
        {"Xft.dpi 120 set by hand, and 1.5", 1.5, 120, 1.5},
    };
    for (const Case& c : fresh) {
        const qreal dpiScale = c.dpi / 96.0;
        const auto display = DesktopAccessibility::displayScale(c.portalFactor, dpiScale);
        EXPECT_NEAR(DesktopAccessibility::textScale(c.portalFactor, std::max(dpiScale, 1.0), display), c.expected, 1e-9)
            << c.name;
    }

    // Changed while the program runs: the window kept its scale, the display's is the one found at start.
    struct LiveCase {
        const char* name;
        qreal portalFactor;
        qreal windowScale;
        std::optional<qreal> displayScale;
        qreal expected;
    };
    const LiveCase live[] = {
        {"the portal alone (no Xft.dpi, or Wayland)", 1.25, 1, std::nullopt, 1.25},
        {"1.5 while the window kept 1.25", 1.5, 1.25, 1, 1.2},
        {"1.25 while the window kept 1.5", 1.25, 1.5, 1, 1.25 / 1.5},
        {"normal text while the window kept 1.25", 1, 1.25, 1, 0.8},
        {"a display scale of 2 with 1.5 while the window kept 2.5", 1.5, 2.5, 2, 1.2},
        {"the window's scale caught up with 1.5", 1.5, 1.5, 1, 1},
        {"normal text while the window kept 2 on a display of scale 1", 1, 2, 1, 0.5},
        {"2 while the window kept 2 on a display of scale 2", 2, 2, 2, 2},
        {"0.5 while the window kept 2 on a display of scale 2", 0.5, 2, 2, 0.5},
        {"normal text while the window kept 4 on a display of scale 2", 1, 4, 2, 0.5},
        {"a DPI set by hand, 2 while the window kept 2", 2, 2, std::nullopt, 2},
    };
    for (const LiveCase& c : live)
        EXPECT_NEAR(DesktopAccessibility::textScale(c.portalFactor, c.windowScale, c.displayScale), c.expected, 1e-9)
            << c.name;

    // The display's scale shows where the window's scale holds the factor.
    EXPECT_EQ(DesktopAccessibility::displayScale(1.25, 1.25), 1);
    EXPECT_EQ(DesktopAccessibility::displayScale(1.1, 105.0 / 96), 1);
    EXPECT_EQ(DesktopAccessibility::displayScale(1.25, 2.5), 2);
    EXPECT_EQ(DesktopAccessibility::displayScale(1.5, 1.25), std::nullopt);
    EXPECT_EQ(DesktopAccessibility::displayScale(1, 1.25), std::nullopt);

    DesktopAccessibility::PortalValues portal;
    portal.insert(DesktopAccessibility::portalKey(interfaceGroup, QStringLiteral("text-scaling-factor")), 1.25);
    EXPECT_EQ(DesktopAccessibility::values(portal, 1.25, 1).textScale, 1);
    EXPECT_EQ(DesktopAccessibility::values(portal, 1).textScale, 1.25);
    EXPECT_EQ(DesktopAccessibility::values(portal, 1.5, 1).textScale, 1.25 / 1.5);
    // Without a window, or on a platform that does not read the desktop's DPI, nothing is divided out.
    EXPECT_EQ(DesktopAccessibility::windowScale(nullptr), std::nullopt);
    EXPECT_EQ(DesktopAccessibility::dpiScale(nullptr), std::nullopt);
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

// Run on X displays of their own whose resources give a DPI (testing/on-display-with-dpi),
// as a desktop's display scale and text size leave them. Qt scales the window by the DPI it
// read at start; the portal serves the text factor.
class DpiDisplay : public PrivateBus {
protected:
    void SetUp() override
    {
        PrivateBus::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under testing/on-display-with-dpi";
        startDpi = resourceDpi();
        ASSERT_GT(startDpi, 0);
        portalBus = connect(QStringLiteral("portal"));
        ASSERT_TRUE(portalBus.isConnected());
        window.resize(400, 300);
        inside.setParentItem(window.contentItem());
    }
    void TearDown() override
    {
        accessibility.reset();
        reader.reset();
        // The next case starts from the display as it was.
        EXPECT_TRUE(writeResourceDpi(startDpi));
        PrivateBus::TearDown();
    }
    // The program starts with the portal saying `factor`, and reads it.
    void startWithFactor(qreal factor)
    {
        portal.values[interfaceGroup].insert(factorKey, factor);
        ASSERT_TRUE(portalBus.registerService(PortalDesktopSettings::service));
        ASSERT_TRUE(portalBus.registerObject(PortalDesktopSettings::path, &portal,
                                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        reader = std::make_unique<PortalDesktopSettings>(connect(QStringLiteral("reader")));
        accessibility = std::make_unique<DesktopAccessibility>();
        accessibility->setTarget(&window);
        accessibility->setSource(reader.get());
        ASSERT_TRUE(portalSays(factor));
    }
    // The desktop changes its text size: the X resources get `dpi` (none: they stay), the
    // portal signals `factor`.
    void change(int dpi, qreal factor)
    {
        if (dpi) {
            ASSERT_TRUE(writeResourceDpi(dpi));
        }
        portal.change(interfaceGroup, factorKey, factor);
        ASSERT_TRUE(portalSays(factor));
    }
    bool portalSays(qreal factor)
    {
        const bool read = pumpUntil([&] { return reader->known().value({interfaceGroup, factorKey}) == QVariant(factor); });
        QCoreApplication::processEvents();
        return read;
    }
    qreal viewsScale() { return ViewEnvironment::of(&inside)->textScale(); }

    // The DPI in the display's X resources.
    static int resourceDpi()
    {
        QProcess xrdb;
        xrdb.start(QStringLiteral("xrdb"), {QStringLiteral("-query")});
        if (!xrdb.waitForFinished()) return 0;
        for (const QByteArray& line : xrdb.readAllStandardOutput().split('\n'))
            if (line.startsWith("Xft.dpi:")) return line.mid(8).trimmed().toInt();
        return 0;
    }
    // What a desktop writes when its text size changes. Qt's X11 platform read the
    // resources once, at start: the window keeps the scale it had.
    static bool writeResourceDpi(int dpi)
    {
        QProcess xrdb;
        xrdb.start(QStringLiteral("xrdb"), {QStringLiteral("-nocpp"), QStringLiteral("-merge")});
        xrdb.write("Xft.dpi: " + QByteArray::number(dpi) + '\n');
        xrdb.closeWriteChannel();
        return xrdb.waitForFinished() && xrdb.exitCode() == 0;
    }

    const QString factorKey = QStringLiteral("text-scaling-factor");
    int startDpi = 0;
    QDBusConnection portalBus{QString()};
    FakePortal portal;
    QQuickWindow window;
    QQuickItem inside;
    std::unique_ptr<PortalDesktopSettings> reader;
    std::unique_ptr<DesktopAccessibility> accessibility;
};

// With the portal saying the size the DPI was written from, the views get no second
// factor; changed while the program runs, the size lands where a fresh start puts it: the
// window's scale times the views' is the desktop's factor, whatever the window's scale
// kept of the size it started with.
TEST_F(DpiDisplay, TheDesktopsTextSizeReachesTheViewsOnceAtStartAndAfterALiveChange)
{
    ASSERT_TRUE(startDpi == 120 || startDpi == 144) << "runs at Xft.dpi 120 and 144, not " << startDpi;
    const qreal startFactor = startDpi / 96.0;
    ASSERT_NO_FATAL_FAILURE(startWithFactor(startFactor));
    EXPECT_DOUBLE_EQ(window.devicePixelRatio(), startFactor);
    EXPECT_EQ(viewsScale(), 1);

    struct Change {
        const char* name;
        int dpi;  // 0: the X resources stay as they are
        qreal factor;
    };
    const int otherDpi = startDpi == 120 ? 144 : 120;
    const Change changes[] = {
        {"to the other size", otherDpi, otherDpi / 96.0},
        {"back to the size at start", startDpi, startFactor},
        {"the factor alone, the DPI left as it was", 0, 1.75},
        {"to normal text", 96, 1.0},
    };
    for (const Change& c : changes) {
        ASSERT_NO_FATAL_FAILURE(change(c.dpi, c.factor)) << c.name;
        EXPECT_DOUBLE_EQ(window.devicePixelRatio(), startFactor) << c.name;
        EXPECT_NEAR(window.devicePixelRatio() * viewsScale(), c.factor, 0.03) << c.name;
    }
}

// A DPI the desktop did not write from its text size (set by hand, with the portal at 1)
// is the display's own: a text size comes on top of it.
TEST_F(DpiDisplay, ADpiSetByHandKeepsItsScaleUnderTheTextSize)
{
    ASSERT_TRUE(startDpi == 120 || startDpi == 144) << "runs at Xft.dpi 120 and 144, not " << startDpi;
    ASSERT_NO_FATAL_FAILURE(startWithFactor(1));
    EXPECT_EQ(viewsScale(), 1);
    ASSERT_NO_FATAL_FAILURE(change(0, 1.75));
    EXPECT_DOUBLE_EQ(viewsScale(), 1.75);
}

// The desktop's text size changed while the program runs, on displays of scale 1 and 2:
// after each change the window's scale times the views' is the display's scale times the
// factor, where a fresh start at that size puts it (a sequence of one size is that fresh
// start). Each sequence runs on the display whose DPI it starts from (96 × the display's
// scale × its first size), and is skipped on the others.
struct TextSizes {
    const char* name;
    int displayScale;
    std::vector<qreal> factors;  // the first at start, then each change

    // What the desktop writes into Xft.dpi for `factor`.
    int dpi(qreal factor) const { return int(std::lround(96 * displayScale * factor)); }
};

void PrintTo(const TextSizes& sizes, std::ostream* out)
{
    *out << sizes.name;
}

class LiveTextSize : public DpiDisplay, public ::testing::WithParamInterface<TextSizes> {};

TEST_P(LiveTextSize, EndsWhereAFreshStartPutsIt)
{
    const TextSizes& sizes = GetParam();
    if (sizes.dpi(sizes.factors[0]) != startDpi)
        GTEST_SKIP() << "starts at Xft.dpi " << sizes.dpi(sizes.factors[0]) << ", on a display of its own";
    ASSERT_NO_FATAL_FAILURE(startWithFactor(sizes.factors[0]));
    const qreal windowScale = window.devicePixelRatio();
    EXPECT_NEAR(windowScale * viewsScale(), sizes.displayScale * sizes.factors[0], 1e-9) << "at start";
    for (size_t i = 1; i < sizes.factors.size(); ++i) {
        const qreal factor = sizes.factors[i];
        ASSERT_NO_FATAL_FAILURE(change(sizes.dpi(factor), factor));
        ASSERT_EQ(window.devicePixelRatio(), windowScale) << "the platform read the DPI again";
        EXPECT_NEAR(windowScale * viewsScale(), sizes.displayScale * factor, 1e-9) << "after the change to " << factor;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, LiveTextSize,
    ::testing::Values(TextSizes{"Scale1At100", 1, {1}}, TextSizes{"Scale1At50", 1, {0.5}},
                      TextSizes{"Scale1At125", 1, {1.25}}, TextSizes{"Scale2At100", 2, {1}},
                      TextSizes{"Scale2At50", 2, {0.5}}, TextSizes{"Scale2At125", 2, {1.25}},
                      TextSizes{"Scale1From100To200To100", 1, {1, 2, 1}},
                      TextSizes{"Scale1From200To100", 1, {2, 1}}, TextSizes{"Scale1From100To50", 1, {1, 0.5}},
                      TextSizes{"Scale1From125To150To125", 1, {1.25, 1.5, 1.25}},
                      TextSizes{"Scale2From100To200To100", 2, {1, 2, 1}},
                      TextSizes{"Scale2From200To100", 2, {2, 1}}, TextSizes{"Scale2From100To50", 2, {1, 0.5}},
                      TextSizes{"Scale2From125To150To125", 2, {1.25, 1.5, 1.25}}),
    [](const ::testing::TestParamInfo<TextSizes>& info) { return std::string(info.param.name); });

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
