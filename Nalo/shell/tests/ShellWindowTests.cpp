#include "ShellFixture.h"

#include "NaloApp.h"
#include "NaloCourse.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

Q_IMPORT_QML_PLUGIN(NaloPlugin)

namespace {

// Warnings from QML while a window test runs: a binding that fails is a fault.
QStringList& qmlWarnings()
{
    static QStringList warnings;
    return warnings;
}

void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && (message.contains(u"qml") || message.contains(u"QML") || QByteArray(context.category) == "qml"))
        qmlWarnings().append(message);
    if (type != QtDebugMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

class ShellWindow : public ShellTest {
protected:
    void SetUp() override
    {
        qmlWarnings().clear();
        m_previous = qInstallMessageHandler(collectWarnings);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previous);
        EXPECT_TRUE(qmlWarnings().isEmpty()) << qmlWarnings().join(u'\n').toStdString();
    }

    QQuickWindow* show(AppModel& app)
    {
        window = NaloApp::showWindow(engine, app);
        if (!window) return nullptr;
        window->requestActivate();
        settle();
        return window;
    }
    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            scheduler.advance();
        }
    }
    // Found through the visual tree: stack views and loaders don't own their items.
    static QQuickItem* find(QQuickItem* from, const QString& name)
    {
        if (from->objectName() == name) return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = find(child, name)) return found;
        return nullptr;
    }
    QQuickItem* item(const char* name) const { return find(window->contentItem(), QString::fromUtf8(name)); }
    bool shows(const char* name) const
    {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window, Qt::Key(key), modifiers);
        settle();
    }

    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;

private:
    QtMessageHandler m_previous = nullptr;
};

TEST_F(ShellWindow, SectionsAndTheirShortcuts)
{
    defaults.setValue(QStringLiteral("vorsa.section"), QStringLiteral("talk"));
    auto app = start();
    ASSERT_NE(show(*app), nullptr);
    EXPECT_TRUE(shows("talkList"));   // opens on the section shown last
    key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(app->tab(), AppTab::speak);
    EXPECT_TRUE(shows("speakHome"));
    key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_TRUE(shows("review"));
    EXPECT_EQ(defaults.value(QStringLiteral("vorsa.section")).toString(), QStringLiteral("review"));
}

TEST_F(ShellWindow, TheOnboardingUntilTheLearnerIsOnboarded)
{
    auto app = start(false);
    ASSERT_NE(show(*app), nullptr);
    EXPECT_TRUE(shows("onboarding"));
    EXPECT_EQ(item("sections"), nullptr);
    app->finishOnboarding(true, false);
    settle();
    EXPECT_TRUE(shows("speakHome"));
}

TEST_F(ShellWindow, UnitPageLessonAndBack)
{
    auto app = start();
    ASSERT_NE(show(*app), nullptr);
    app->open(Route::unit(0));
    settle();
    EXPECT_TRUE(shows("unitPage"));
    EXPECT_TRUE(shows("toolbar.back"));
    app->open(Route::lesson(QStringLiteral("l1a")));
    settle();
    EXPECT_TRUE(shows("lessonScreen"));
    app->goBack();
    app->goBack();
    settle();
    EXPECT_TRUE(shows("speakHome"));
    EXPECT_FALSE(shows("toolbar.back"));
    // An unknown lesson shows an empty screen that the back control leaves.
    app->open(Route::lesson(QStringLiteral("nope")));
    settle();
    EXPECT_EQ(item("lessonScreen"), nullptr);
    EXPECT_TRUE(shows("toolbar.back"));
}

}
