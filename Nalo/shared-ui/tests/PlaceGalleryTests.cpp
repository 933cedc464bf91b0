// Shows the place pictures as the views show them: the thirteen covers on cards, and
// backdrops blurred behind a panel. Every picture must load through the views (not fall
// back to the plain backdrop). With NALO_PLACE_GALLERY set to a folder it also saves
// the screens there; run it under Xvfb with the xcb platform to see the blur:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb NALO_PLACE_GALLERY=/tmp/places
//       Nalo_shared_ui_Tests --gtest_filter='PlaceGallery.*'   (one command)
#include "QmlFixture.h"
#include "TestData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>

namespace {

// The place fills under `root` that do not show their picture (yet).
int fillsWithoutPicture(QQuickItem* root)
{
    int count = 0;
    if (root->property("showsPhotograph").isValid() && !root->property("photograph").toString().isEmpty()
        && !root->property("showsPhotograph").toBool())
        ++count;
    for (QQuickItem* child : root->childItems())
        count += fillsWithoutPicture(child);
    return count;
}

int fillCount(QQuickItem* root)
{
    int count = root->property("showsPhotograph").isValid() ? 1 : 0;
    for (QQuickItem* child : root->childItems())
        count += fillCount(child);
    return count;
}

// The pictures decode on worker threads: wait for them, a few seconds at most.
bool waitForPictures(QQuickItem* root)
{
    QElapsedTimer clock;
    clock.start();
    while (fillsWithoutPicture(root) > 0 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return fillsWithoutPicture(root) == 0;
}

// Saves the window once a few frames have been drawn with the pictures in (the blur
// redraws its layer a frame after its source changes).
bool saveAfterFrames(QQuickView& view, const QString& path)
{
    int frames = 0;
    const auto connection = QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&frames] { ++frames; });
    QElapsedTimer clock;
    clock.start();
    while (frames < 3 && clock.elapsed() < 3000) {
        view.update();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QObject::disconnect(connection);
    return view.grabWindow().save(path);
}

TEST(PlaceGallery, EveryPictureShowsOnCardsAndBackdrops)
{
    ensureTestApplication();
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    QObject::connect(view.engine(), &QQmlEngine::warnings, &view,
                     [&warnings](const QList<QQmlError>& w) { warnings += w; });
    view.setSource(QUrl::fromLocalFile(TestData::folder() + QStringLiteral("/PlaceGallery.qml")));
    ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
    view.show();
    QQuickItem* root = view.rootObject();
    const QString folder = qEnvironmentVariable("NALO_PLACE_GALLERY");
    if (!folder.isEmpty()) QDir().mkpath(folder);

    EXPECT_GE(fillCount(root), 13);
    EXPECT_TRUE(waitForPictures(root)) << fillsWithoutPicture(root) << " covers fell back to the plain backdrop";
    if (!folder.isEmpty()) { EXPECT_TRUE(saveAfterFrames(view, folder + u"/covers.png")); }

    for (const char* place : {"cafe", "yakitori", "hotel", "taxi"}) {
        SCOPED_TRACE(place);
        root->setProperty("backdrop", QString::fromLatin1(place));
        EXPECT_TRUE(waitForPictures(root)) << "the backdrop fell back to the plain one";
        if (!folder.isEmpty()) {
            EXPECT_TRUE(saveAfterFrames(view, folder + u"/backdrop-" + QLatin1String(place) + u".png"));
        }
    }
    for (const QQmlError& warning : warnings)
        ADD_FAILURE() << warning.toString().toStdString();
}

}
