#pragma once
#include <QGuiApplication>

#include <gtest/gtest.h>

// One application object for the whole test program (offscreen): the window, the
// network and the media devices need it.
class GuiApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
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
    QGuiApplication* m_application = nullptr;
};

inline ::testing::Environment* const guiApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);
