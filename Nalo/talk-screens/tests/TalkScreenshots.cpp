#include "../../talk/tests/TalkFixture.h"

#include "LearnerProgress.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// Pictures of the Talk screens to look at, written only when NALO_SCREENSHOTS names a
// folder (run under Xvfb with the xcb platform: offscreen draws no shadows).
TEST_F(Talk, Screenshots)
{
    const QString folder = qEnvironmentVariable("NALO_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "NALO_SCREENSHOTS names no folder";
    QDir().mkpath(folder);
    // The catalog with the café on the test course's unit 1 and phrases.
    QList<TalkSceneInfo> scenes = TalkSceneInfo::catalog();
    for (TalkSceneInfo& s : scenes)
        if (s.id == QLatin1String("cafe")) s = scene();
    app().setTalkScenes(scenes);
    LearnerProgress progress = app().progress();
    for (const char* lesson : {"l1a", "l1b", "l1c"})
        progress.completeLesson(QString::fromLatin1(lesson), clock, Calendar{});
    app().setProgress(progress);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    const auto shoot = [&](const char* qml, const QString& name, int w, int h) {
        QQuickWindow window;
        window.resize(w, h);
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/TalkScreenTest.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        std::unique_ptr<QObject> made(
            component.createWithInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&app())}}));
        ASSERT_TRUE(made) << component.errorString().toStdString();
        auto* item = qobject_cast<QQuickItem*>(made.get());
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(w, h));
        window.show();
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(20);
            scheduler.advance();
        }
        window.grabWindow().save(folder + u'/' + name + QStringLiteral(".png"));
    };
    shoot("import QtQuick\nimport Nalo\nTalkListView {}", QStringLiteral("talk-list-1180x780"), 1180, 780);
    shoot("import QtQuick\nimport Nalo\nTalkListView {}", QStringLiteral("talk-list-900x588"), 900, 588);
    app().setMicStatus(MicStatus::denied);
    shoot("import QtQuick\nimport Nalo\nTalkListView {}", QStringLiteral("talk-list-notice"), 1180, 780);
    app().setMicStatus(MicStatus::granted);
    shoot("import QtQuick\nimport Nalo\nTalkSceneHost { sceneID: \"cafe\" }", QStringLiteral("talk-prep"), 1180, 780);
}

}
