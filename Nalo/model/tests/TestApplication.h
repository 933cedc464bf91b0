#pragma once
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// One application object for the whole test program (offscreen): the window, the
// network and the media devices need it. The user's folders point into a temporary
// folder first, so that nothing the tests start (the sound server's client library
// included) writes into the real home or runtime folders.
class GuiApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_home = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_home->isValid());
        const auto folder = [this](const char* name) {
            const QString path = m_home->filePath(QString::fromLatin1(name));
            QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            return path.toLocal8Bit();
        };
        qputenv("HOME", folder("home"));
        qputenv("XDG_CONFIG_HOME", folder("config"));
        qputenv("XDG_DATA_HOME", folder("data"));
        qputenv("XDG_CACHE_HOME", folder("cache"));
        qputenv("XDG_STATE_HOME", folder("state"));
        qputenv("XDG_RUNTIME_DIR", folder("run"));

        static int argc = 1;
        static char name[] = "Nalo_model_Tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) m_application = new QGuiApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_application;
        m_application = nullptr;
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    QGuiApplication* m_application = nullptr;
};

inline ::testing::Environment* const guiApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);
