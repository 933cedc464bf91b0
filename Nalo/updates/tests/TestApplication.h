/*
 * Sets up a single offscreen GUI application for the whole test program and points HOME and the
 * XDG folders into a temporary directory, so nothing the tests write reaches the real user
 * folders. The environment is registered as soon as the header is included, and its SetUp runs
 * before any test.
 */
#pragma once
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// One application object for the whole test program (offscreen), with the user's
// folders in a temporary folder so that nothing reaches the real home.
class GuiApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_home = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_home->isValid());
        const auto folder = [this](const char* name) {
            const QString path = m_home->filePath(QString::fromLatin1(name));
            // Owner-only permissions, as a runtime folder is expected to have; the path is
            // returned in local 8-bit encoding, ready for qputenv.
            QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            return path.toLocal8Bit();
        };
        // Set before the application exists, so Qt reads these folders rather than the real ones.
        qputenv("HOME", folder("home"));
        qputenv("XDG_CONFIG_HOME", folder("config"));
        qputenv("XDG_DATA_HOME", folder("data"));
        qputenv("XDG_CACHE_HOME", folder("cache"));
        qputenv("XDG_RUNTIME_DIR", folder("run"));

        // Static because the application keeps referring to argc and argv for its whole life,
        // longer than this function runs.
        static int argc = 1;
        static char name[] = "Nalo_updates_Tests";
        static char* argv[] = {name, nullptr};
        // Creates the application only when none exists, so it is never made twice.
        if (!QCoreApplication::instance()) m_application = new QGuiApplication(argc, argv);
    }
    void TearDown() override
    {
        // Only the application goes here; the temporary home stays until the environment itself is
        // destroyed.
        delete m_application;
        m_application = nullptr;
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    QGuiApplication* m_application = nullptr;
};

// An inline variable, so the environment is registered once per program however many test files
// include this header.
inline ::testing::Environment* const guiApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);
