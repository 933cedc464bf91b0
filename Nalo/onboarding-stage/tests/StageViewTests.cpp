#include "../../onboarding/tests/OnboardingFixture.h"

#include "OnboardingStageModel.h"

#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(NaloPlugin)

namespace {

QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name)) return found;
    return nullptr;
}

}

// The onboarding window with the stage, on virtual time: each frame's moment is set by
// hand as the display tick would.
class Stage : public OnboardingTest {
public:
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;

    void show(int width = 1180, int height = 780)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.rootContext()->setContextProperty(QStringLiteral("testApp"), &app());
        QQmlComponent component(&engine);
        component.setData(
            QStringLiteral("import QtQuick\nimport Nalo\n"
                           "Window { width: %1; height: %2; visible: true\n"
                           "  OnboardingView { objectName: \"view\"; anchors.fill: parent; app: testApp } }\n")
                .arg(width)
                .arg(height)
                .toUtf8(),
            QUrl());
        root.reset(component.create());
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        window = qobject_cast<QQuickWindow*>(root.get());
        QCoreApplication::processEvents();
    }
    QQuickItem* item(const char* name) const { return findItem(window->contentItem(), QString::fromLatin1(name)); }
    OnboardingFlow* viewFlow() const { return item("view")->property("flow").value<OnboardingFlow*>(); }
    OnboardingStageModel* stageModel() const
    {
        return item("onboarding.stage")->property("model").value<OnboardingStageModel*>();
    }
    // A frame `later` on.
    void frame(Duration later = {})
    {
        if (later.count() > 0) scheduler.advance(later);
        item("view")->setProperty("now", viewFlow()->clockSeconds());
        QCoreApplication::processEvents();
    }
    bool waitFor(const std::function<bool()>& done, Duration limit = 30s)
    {
        const bool ok = settle(done, limit);
        frame();
        return ok;
    }
    void mouse(QEvent::Type type, QQuickItem* target)
    {
        const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QMouseEvent event(type, at, at, window->mapToGlobal(at.toPoint()), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    }
    // Says the order beat's line as the beat runner leaves it to the learner.
    void toOrderBeat()
    {
        viewFlow()->goTo(Beat::yourOrder);
        ASSERT_TRUE(waitFor([&] { return viewFlow()->lineHeard(); }));
        ASSERT_TRUE(waitFor([&] { return !viewFlow()->holdBlocked(); }));
        frame(2s);
    }
};

TEST_F(Stage, BeginIsRefusedBeforeSixSeconds)
{
    show();
    QQuickItem* begin = item("onboarding.begin");
    ASSERT_NE(begin, nullptr);
    frame(5900ms);
    QMetaObject::invokeMethod(begin, "clicked");
    EXPECT_EQ(viewFlow()->beat(), Beat::name);
    frame(200ms);
    EXPECT_TRUE(begin->isEnabled());
    QMetaObject::invokeMethod(begin, "clicked");
    EXPECT_EQ(viewFlow()->beat(), Beat::promise);
    // The fading button takes no more clicks once the beat has moved on.
    frame(100ms);
    EXPECT_FALSE(begin->isEnabled());
    // The title leaves; the promise comes, then the partner's card.
    frame(1500ms);
    EXPECT_FALSE(item("onboarding.wordmark")->isVisible());
    EXPECT_TRUE(item("ob.promise")->isVisible());
    EXPECT_TRUE(item("ob.partnerCard")->isVisible());
}

TEST_F(Stage, HoldPressAndReleaseReachTheSpeakingSession)
{
    show();
    toOrderBeat();
    QQuickItem* button = item("ob.holdButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    ASSERT_TRUE(button->isEnabled());
    QPointer<SpeakingSession> session = viewFlow()->speaking();
    mouse(QEvent::MouseButtonPress, button);
    ASSERT_TRUE(waitFor([&] { return session->phase().kind == SpeakingSession::PhaseKind::listening; }, 5s));
    EXPECT_TRUE(stageModel()->listening());
    EXPECT_TRUE(stageModel()->liveWave().present);
    frame(1400ms);
    mouse(QEvent::MouseButtonRelease, button);
    ASSERT_TRUE(waitFor([&] { return viewFlow()->outcome().has_value(); }, 10s));
    EXPECT_EQ(viewFlow()->outcome()->kind, SpeechOutcome::Kind::understood);
    // The tiles fly out of the button and land in the row under the card.
    frame(3s);
    EXPECT_EQ(stageModel()->orderTiles().size(), viewFlow()->tilesOf(int(Beat::yourOrder)).size());
    EXPECT_TRUE(stageModel()->badge().present);
    QQuickItem* tile = item("ob.tile.0");
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->isVisible());
}

TEST_F(Stage, KeepTogglesItsLabel)
{
    show();
    toOrderBeat();
    ASSERT_TRUE(say(viewFlow()));
    ASSERT_FALSE(viewFlow()->yourTakes().isEmpty());
    viewFlow()->goTo(Beat::hearYourself);
    frame(3s);
    QQuickItem* keep = item("ob.keep");
    ASSERT_NE(keep, nullptr);
    EXPECT_TRUE(keep->isVisible());
    EXPECT_EQ(keep->property("text").toString(), QStringLiteral("Keep"));
    QMetaObject::invokeMethod(keep, "clicked");
    ASSERT_TRUE(waitFor([&] { return viewFlow()->kept(); }, 5s));
    EXPECT_EQ(keep->property("text").toString(), QStringLiteral("Kept"));
    EXPECT_EQ(stageModel()->takesText(), QStringLiteral("Kept in Review, as Your first words."));
    QMetaObject::invokeMethod(keep, "clicked");
    ASSERT_TRUE(waitFor([&] { return !viewFlow()->kept(); }, 5s));
    EXPECT_EQ(keep->property("text").toString(), QStringLiteral("Keep"));
}
