/*
 * Checks the model the settings screen reads, over scripted updates whose check answers what the
 * test sets after a second of fake time. Each test compares a Shown snapshot of the texts and
 * flags the views read, or counts signals and the packages handed to the desktop. One test builds
 * the live model against a local address where nothing answers. It then waits on the real event
 * loop until the model reports the general failure.
 */
#include "ScriptedUpdates.h"
#include "TestApplication.h"
#include "TestSigning.h"
#include "UpdateChecker.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// Everything the views read, in one value, so a whole state is checked with one comparison and
// printed whole on failure.
struct Shown {
    std::string status;
    bool primary;
    bool checking;
    std::string button;
    std::string menuItem;
    bool menuEnabled;
    friend bool operator==(const Shown&, const Shown&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Shown& s)
    {
        // The two flags print as 0 or 1 side by side.
        return out << s.status << " | " << s.primary << s.checking << " | " << s.button << " | " << s.menuItem
                   << s.menuEnabled;
    }
};

Shown shown(const UpdatesModel& model)
{
    // statusPrimary is read through the Qt property system.
    return {model.statusText().toStdString(), model.property("statusPrimary").toBool(), model.checking(),
            model.buttonText().toStdString(), model.menuItemText().toStdString(),       model.menuItemEnabled()};
}

TEST(UpdatesModel, ShowsEveryState)
{
    ScriptedUpdates updates;
    UpdatesModel& model = *updates.model;
    // The defaults have automatic checks on.
    EXPECT_EQ(shown(model),
              (Shown{"Amvi checks for updates once a day.", false, false, "Check Now", "Check for Updates…", true}));
    model.setAutomatic(false);
    EXPECT_EQ(shown(model), (Shown{"Amvi checks only when you click Check Now.", false, false, "Check Now",
                                   "Check for Updates…", true}));

    updates.nextResult = ScriptedUpdates::ready();
    model.startCheckNow();
    // One step starts the check; the status then reads checking and the menu item is disabled.
    updates.clock.advance();
    EXPECT_EQ(shown(model), (Shown{"Checking for updates…", false, true, "Check Now", "Check for Updates…", false}));
    // The scripted check takes one second, after which the offer shows and both the button and the
    // menu item turn to installing.
    updates.clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(shown(model),
              (Shown{"Version 1.4.2 is ready to install.", true, false, "Install Update…", "Install Update…", true}));

    // checkWith runs a whole check that ends with the given result.
    updates.checkWith(UpdateResult::upToDate());
    EXPECT_EQ(shown(model), (Shown{"Amvi is up to date.", false, false, "Check Now", "Check for Updates…", true}));
    updates.checkWith(UpdateResult::failed(QStringLiteral("Amvi could not check for updates. Try again later.")));
    EXPECT_EQ(shown(model), (Shown{"Amvi could not check for updates. Try again later.", false, false, "Check Now",
                                   "Check for Updates…", true}));
}

TEST(UpdatesModel, InstallOpensOnlyAnIntactPackage)
{
    ScriptedUpdates updates;
    updates.checkWith(ScriptedUpdates::ready());
    updates.model->install();
    EXPECT_EQ(updates.opened, QStringList{QStringLiteral("/staged/Amvi-1.4.2.deb")});

    updates.packageIntact = false;
    int changed = 0;
    // Counts status signals from here on only.
    QObject::connect(updates.model.get(), &UpdatesModel::statusChanged, [&] { ++changed; });
    updates.model->install();
    EXPECT_EQ(updates.opened.size(), 1);
    // A refused package is exactly one status change: the failure text, with the offer dropped.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(shown(*updates.model), (Shown{"The update changed after Amvi checked it, so Amvi did not open it.", false,
                                            false, "Check Now", "Check for Updates…", true}));
}

// A desktop that can't open the verified package (no opener, no installer): the status
// says so and where the package waits, the offer goes, and a new check offers it again.
TEST(UpdatesModel, APackageTheDesktopCannotOpenIsNamedWhereItWaits)
{
    ScriptedUpdates updates;
    updates.checkWith(ScriptedUpdates::ready());
    updates.opens = false;
    updates.model->install();
    // Opening is still tried once, because the package did verify before the desktop was asked.
    EXPECT_EQ(updates.opened, QStringList{QStringLiteral("/staged/Amvi-1.4.2.deb")});
    EXPECT_EQ(shown(*updates.model),
              (Shown{"Amvi could not open the update with a package installer. The verified package waits at "
                     "/staged/Amvi-1.4.2.deb.",
                     false, false, "Check Now", "Check for Updates…", true}));
    // The offer went with the failure, so a second install opens nothing.
    updates.model->install();
    EXPECT_EQ(updates.opened.size(), 1);

    updates.opens = true;
    // A new check brings the offer back, and this time the desktop opens it.
    updates.checkWith(ScriptedUpdates::ready());
    updates.model->install();
    EXPECT_EQ(updates.opened.size(), 2);
    EXPECT_EQ(shown(*updates.model),
              (Shown{"Version 1.4.2 is ready to install.", true, false, "Install Update…", "Install Update…", true}));
}

TEST(UpdatesModel, TheSwitchIsStoredAndCatchesUp)
{
    ScriptedUpdates updates;
    UpdatesModel& model = *updates.model;
    int switched = 0;
    QObject::connect(&model, &UpdatesModel::automaticChanged, [&] { ++switched; });
    model.setAutomatic(false);
    // Setting the same value again emits nothing.
    model.setAutomatic(false);
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(updates.defaults.boolObject(UpdateController::automaticKey), false);

    // Switched on a day after the last check: a check runs at once.
    updates.defaults.setDate(UpdateController::checkedAtKey, updates.now.addingSeconds(-UpdateController::day));
    model.setAutomatic(true);
    EXPECT_EQ(updates.defaults.boolObject(UpdateController::automaticKey), true);
    // Two seconds cover the scripted one-second check.
    updates.clock.advance(std::chrono::seconds(2));
    EXPECT_EQ(updates.checks, 1);

    // Switched on an hour after it: no check, a timer for a day after it (one pending).
    ScriptedUpdates later;
    // This second set starts with the switch off, so turning it on is a real change.
    later.defaults.setBool(UpdateController::automaticKey, false);
    const Date lastCheck = later.now.addingSeconds(-3600);
    later.defaults.setDate(UpdateController::checkedAtKey, lastCheck);
    later.model->setAutomatic(true);
    later.clock.advance(std::chrono::seconds(2));
    // Turning it off and on again must not add a second timer.
    later.model->setAutomatic(false);
    later.model->setAutomatic(true);
    later.clock.advance(std::chrono::seconds(2));
    EXPECT_EQ(later.checks, 0);
    // Exactly one date is scheduled, a day after the last check.
    EXPECT_EQ(later.scheduled, QList<Date>{lastCheck.addingSeconds(UpdateController::day)});
}

TEST(UpdatesModel, OnlyABuildNumberThatReadsMakesAModel)
{
    MemoryUserDefaults defaults;
    UpdateBuild build{QStringLiteral("1.4.2"), QStringLiteral("57"), QStringLiteral("amvi.example"),
                      TestSigner().publicKeyBase64()};
    EXPECT_NE(UpdatesModel::live(defaults, build), nullptr);
    EXPECT_EQ(build.versionLine(), QStringLiteral("1.4.2 (57)"));
    EXPECT_EQ(
        build.footerText(),
        QStringLiteral(
            "Updates come only from amvi.example/amvi and are checked against Amvi’s signature before they install."));

    // Without a build number that reads, the footer says so plainly and names no site.
    for (const char* number : {"1.2", "", "57 ", "beta"}) {
        build.buildNumber = QString::fromLatin1(number);
        // A decimal, an empty string, a trailing space and letters are all refused, and each one
        // gives a null model.
        EXPECT_EQ(UpdatesModel::live(defaults, build), nullptr) << number;
        EXPECT_EQ(build.footerText(), QStringLiteral("This build of Amvi does not check for updates.")) << number;
    }
    build.buildNumber.clear();
    // With no number, the version line leaves off the build in parentheses.
    EXPECT_EQ(build.versionLine(), QStringLiteral("1.4.2"));
}

// The program's own wiring, against a site on this computer where nothing serves
// updates: "Check Now" spins, then tells the learner to try again later.
TEST(UpdatesModel, LiveModelReportsASiteThatDoesNotAnswer)
{
    MemoryUserDefaults defaults;
    // No public key, and the local machine as the host.
    const auto model = UpdatesModel::live(
        defaults, {QStringLiteral("1.0"), QStringLiteral("1"), QStringLiteral("127.0.0.1"), QString()});
    ASSERT_NE(model, nullptr);
    bool spun = false;
    // Checking may show only between two signals, so any status change seen while checking counts.
    QObject::connect(model.get(), &UpdatesModel::statusChanged, [&] { spun = spun || model->checking(); });
    model->startCheckNow();
    QElapsedTimer waited;
    waited.start();
    // Real event loop for up to 20 seconds of wall time; each round waits at most 50 ms for
    // events.
    while (model->statusText() != UpdateChecker::generalFailureText() && waited.elapsed() < 20'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(spun);
    EXPECT_EQ(model->statusText(), UpdateChecker::generalFailureText());
    // The check date is stored even though the check failed.
    EXPECT_TRUE(defaults.date(UpdateController::checkedAtKey));
}

}
