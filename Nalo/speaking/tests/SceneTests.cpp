#include "SpaceKeys.h"
#include "SpaceToTalk.h"
#include "SpeakingFixture.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

using Kind = SpeakingSession::PhaseKind;

// The test scene of one speaking item: every view of the speaking controls and
// feedback, on the scripted recorder and recogniser. With NALO_SCENE_SHOTS set to a
// folder, each step is also saved there as a picture.
class Scene : public Speaking {
public:
    QQmlEngine engine;
    std::unique_ptr<SpeakingSession> current;
    std::unique_ptr<SpaceToTalk> space;
    std::unique_ptr<QQuickWindow> window;

    void open()
    {
        current = session({QStringLiteral("ありがとう")});
        space = std::make_unique<SpaceToTalk>(
            scheduler, [this] { return current.get(); }, [] { return true; }, [] { return false; });
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine, QUrl::fromLocalFile(QStringLiteral(NALO_TEST_DATA "/SpeakingScene.qml")));
        QObject* made = component.createWithInitialProperties({
            {QStringLiteral("app"), QVariant::fromValue(&app())},
            {QStringLiteral("session"), QVariant::fromValue(current.get())},
            {QStringLiteral("space"), QVariant::fromValue(space.get())},
        });
        ASSERT_TRUE(made) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow*>(made));
        window->requestActivate();
        settle([&] { return window->isActive(); }, 1s);
        settle([&] { return false; }, 300ms);
    }
    void TearDown() override
    {
        window.reset();
        space.reset();
        current.reset();
    }
    void key(QEvent::Type type)
    {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(window.get(), &event);
    }
    void shot(const char* name)
    {
        const QByteArray folder = qgetenv("NALO_SCENE_SHOTS");
        if (folder.isEmpty()) return;
        settle([&] { return false; }, 200ms);
        window->grabWindow().save(QString::fromLocal8Bit(folder) + u'/' + QString::fromUtf8(name) + QStringLiteral(".png"));
    }
    QString captionOf(const char* objectName)
    {
        QObject* talk = window->findChild<QObject*>(QString::fromUtf8(objectName));
        return talk ? talk->findChild<QObject*>(QStringLiteral("talkCaption"))->property("text").toString() : QString();
    }
};

TEST_F(Scene, SpaceHeldGoesListeningCheckingThenAVerdict)
{
    open();
    ASSERT_TRUE(window);
    shot("idle");
    key(QEvent::KeyPress);
    ASSERT_TRUE(settle([&] { return kind(*current) == Kind::listening; }));
    shot("listening");
    key(QEvent::KeyRelease);
    ASSERT_TRUE(settle([&] { return kind(*current) == Kind::checking; }));
    shot("checking");
    ASSERT_TRUE(settle([&] { return kind(*current) == Kind::result; }));
    shot("understood");
    EXPECT_EQ(current->outcomeName(), QStringLiteral("understood"));
}

TEST_F(Scene, EachVerdictAndBanner)
{
    open();
    ASSERT_TRUE(window);
    const std::pair<const char*, Heard> outcomes[] = {
        {"almost", Heard::text(HeardTake::fromText(QStringLiteral("ありがと")))},
        {"notQuite", Heard::text(HeardTake::fromText(QStringLiteral("さようなら")))},
        {"resting", Heard::resting(600)},
        {"noSpeech", Heard::noSpeech()},
        {"offline", Heard::offline()},
        {"unavailable", Heard::unavailable()},
    };
    for (const auto& [name, heard] : outcomes) {
        SCOPED_TRACE(name);
        app().setRestingUntil(std::nullopt);
        hear(heard);
        ASSERT_TRUE(run(current->press()));
        ASSERT_TRUE(run(current->release()));
        ASSERT_EQ(kind(*current), Kind::result);
        shot(name);
    }
    app().setCantTalkForNow(true);
    shot("selfcheck");
}

}
