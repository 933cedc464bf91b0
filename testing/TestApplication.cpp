#include "TestApplication.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

QCoreApplication* ensureTestApplication()
{
    if (QCoreApplication* existing = QCoreApplication::instance()) return existing;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The desktop's own settings (its text size, its animations) must not reach the views
    // under test: the session bus that the program reads them from is out of reach here.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/amvi-tests-have-no-session-bus");
    static int argc = 1;
    static char name[] = "NaloTests";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
}

void usePrivateUserFolders()
{
    static QTemporaryDir home;
    if (!home.isValid()) qFatal("no temporary folder for the tests' user folders");
    const auto folder = [](const char* name) {
        const QString path = home.filePath(QString::fromLatin1(name));
        QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path.toLocal8Bit();
    };
    qputenv("HOME", folder("home"));
    qputenv("XDG_CONFIG_HOME", folder("config"));
    qputenv("XDG_DATA_HOME", folder("data"));
    qputenv("XDG_CACHE_HOME", folder("cache"));
    qputenv("XDG_STATE_HOME", folder("state"));
    qputenv("XDG_RUNTIME_DIR", folder("run"));
}

void TestApplicationEnvironment::SetUp()
{
    if (m_privateUserFolders) usePrivateUserFolders();
    ensureTestApplication();
}

void TestApplicationEnvironment::TearDown()
{
    delete QCoreApplication::instance();
}
