#pragma once
#include <QCoreApplication>

#include <gtest/gtest.h>

// The one application object of a test program, made on first use: the event loop,
// the network, the media devices, fonts and Qt Quick need it. It is a QGuiApplication
// on the offscreen platform unless the environment names another platform.
QCoreApplication* ensureTestApplication();

// For fixtures whose members need the application: list it as a base before them.
struct WithTestApplication {
    WithTestApplication() { ensureTestApplication(); }
};

// Points HOME and the XDG folders into a private temporary folder that lasts as long as
// the program, so that nothing a test starts (the sound server's client library included)
// writes into the real ones. Must run before the application object is made.
void usePrivateUserFolders();

// Makes the application (in private user folders when asked) before the first test,
// and ends it after the last, before the program's static objects go.
class TestApplicationEnvironment : public ::testing::Environment {
public:
    explicit TestApplicationEnvironment(bool privateUserFolders) : m_privateUserFolders(privateUserFolders) {}
    void SetUp() override;
    void TearDown() override;

private:
    bool m_privateUserFolders;
};
