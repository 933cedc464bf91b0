// The Updates section of the settings, laid out offscreen over a scripted model.
#include "ScriptedUpdates.h"
#include "TestApplication.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(NaloPlugin)

namespace {

class UpdatesSectionTest : public ::testing::Test {
protected:
    // Lets the import in the component below resolve against the linked plugin's modules.
    UpdatesSectionTest() { engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    QQuickItem* show(UpdatesModel* model)
    {
        QQmlComponent component(&engine);
        // The section is made from inline QML; the URL names it in error messages and serves as
        // its base address.
        component.setData("import Nalo\nUpdatesSection { width: 560 }",
                          QUrl(QStringLiteral("qrc:/UpdatesSectionTest.qml")));
        // The fixture owns the item, which exists before any model is set.
        section.reset(qobject_cast<QQuickItem*>(component.create()));
        EXPECT_TRUE(section) << component.errorString().toStdString();
        if (!section) return nullptr;
        // Set after creation; a null model is allowed and gives the reduced layout.
        section->setProperty("updates", QVariant::fromValue(model));
        section->setParentItem(window.contentItem());
        window.resize(600, 300);
        window.show();
        // Lets bindings and layout catch up with the shown window before any item is examined.
        settle();
        return section.get();
    }
    void settle()
    {
        // Three rounds, since events handled in one round can post more.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
        }
    }
    // Looked up by objectName anywhere below the section.
    QQuickItem* find(const char* name) const { return section->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    bool shows(const char* name) const
    {
        const QQuickItem* item = find(name);
        // A missing item counts as not shown.
        return item && item->isVisible();
    }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> section;
};

TEST_F(UpdatesSectionTest, FollowsTheModel)
{
    ScriptedUpdates updates;
    ASSERT_TRUE(show(updates.model.get()));
    EXPECT_TRUE(shows("updates.automatic"));
    EXPECT_EQ(find("updates.status")->property("text").toString(),
              QStringLiteral("Amvi checks for updates once a day."));
    EXPECT_FALSE(shows("updates.progress"));
    ASSERT_TRUE(shows("updates.checkNow"));

    updates.nextResult = ScriptedUpdates::ready();
    // Emits the button's clicked signal directly, as a press would.
    QMetaObject::invokeMethod(find("updates.checkNow"), "clicked");
    // Runs the scripted check as far as its checking step.
    updates.clock.advance();
    settle();
    EXPECT_TRUE(shows("updates.progress"));
    // The button is disabled while a check runs.
    EXPECT_FALSE(find("updates.checkNow")->isEnabled());
    EXPECT_EQ(find("updates.status")->property("text").toString(), QStringLiteral("Checking for updates…"));

    updates.clock.advance(std::chrono::seconds(1));
    settle();
    EXPECT_FALSE(shows("updates.progress"));
    ASSERT_TRUE(shows("updates.install"));
    EXPECT_EQ(find("updates.install")->property("text").toString(), QStringLiteral("Install Update…"));
    QMetaObject::invokeMethod(find("updates.install"), "clicked");
    EXPECT_EQ(updates.opened.size(), 1);

    // The switch writes through to the model.
    QQuickItem* automatic = find("updates.automatic");
    // toggle flips the switch, and emitting toggled runs the handler that writes the new value to
    // the model.
    QMetaObject::invokeMethod(automatic, "toggle");
    QMetaObject::invokeMethod(automatic, "toggled");
    EXPECT_FALSE(updates.model->automatic());
}

TEST_F(UpdatesSectionTest, WithoutAModelShowsOnlyTheVersionAndWhereUpdatesComeFrom)
{
    ASSERT_TRUE(show(nullptr));
    EXPECT_TRUE(shows("settings.updates.version"));
    EXPECT_TRUE(shows("settings.updates.footer"));
    EXPECT_FALSE(shows("updates.automatic"));
    EXPECT_FALSE(shows("updates.status"));
    EXPECT_FALSE(shows("updates.checkNow"));
}

}
