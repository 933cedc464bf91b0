// Loads the gallery of shared views. With NALO_GALLERY_PNG set it also waits for the
// advance button's sweep to be half-way and saves a picture of the window there; run it
// under Xvfb with the xcb platform to see the blur and shadows, which the offscreen
// platform does not draw:
//   xvfb-run -a env QT_QPA_PLATFORM=xcb NALO_GALLERY_PNG=/tmp/gallery.png
//       Nalo_text_view_Tests --gtest_filter='SharedUiGallery.*'   (one command)
#include "ImageAssets.h"
#include "QmlFixture.h"
#include "TestData.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickView>
#include <QRadialGradient>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Stand-ins for pictures that do not exist yet: a café-like scene of warm lights and
// shelves, and a portrait of a plain face.
void paintScene(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient wall(0, 0, 0, size.height());
    wall.setColorAt(0, QColor(92, 64, 51));
    wall.setColorAt(0.6, QColor(181, 136, 99));
    wall.setColorAt(1, QColor(60, 40, 30));
    p.fillRect(image.rect(), wall);
    for (int i = 0; i < 6; ++i) {
        const QRectF shelf(size.width() * (0.05 + 0.16 * i), size.height() * 0.3, size.width() * 0.12,
                           size.height() * 0.35);
        p.fillRect(shelf, QColor::fromHsv((i * 47) % 360, 160, 220));
    }
    for (int i = 0; i < 5; ++i) {
        QRadialGradient light(QPointF(size.width() * (0.1 + 0.2 * i), size.height() * 0.12), size.height() * 0.12);
        light.setColorAt(0, QColor(255, 240, 200));
        light.setColorAt(1, Qt::transparent);
        p.setBrush(light);
        p.setPen(Qt::NoPen);
        p.drawEllipse(light.center(), size.height() * 0.12, size.height() * 0.12);
    }
    p.fillRect(QRectF(0, size.height() * 0.78, size.width(), size.height() * 0.22), QColor(120, 80, 50));
    p.end();
    image.save(path);
}

void paintPortrait(const QString& path)
{
    QImage image(QSize(160, 160), QImage::Format_RGB32);
    image.fill(QColor(170, 200, 230));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 205, 175));
    p.drawEllipse(QPointF(80, 70), 38, 44);
    p.setBrush(QColor(50, 40, 35));
    p.drawChord(QRectF(40, 20, 80, 70), 0, 180 * 16);
    p.setBrush(QColor(60, 90, 140));
    p.drawEllipse(QPointF(80, 175), 70, 50);
    p.end();
    image.save(path);
}

TEST(SharedUiGallery, LoadsAndRenders)
{
    ensureTestApplication();
    QTemporaryDir pictures;
    paintScene(pictures.path() + u"/place-cafe-wide.png", QSize(800, 500));
    paintScene(pictures.path() + u"/place-cafe-cover.png", QSize(600, 450));
    paintPortrait(pictures.path() + u"/portrait-gallery.png");
    const QStringList savedFolders = ImageAssets::folders();
    ImageAssets::setFolders({pictures.path()});

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    QObject::connect(view.engine(), &QQmlEngine::warnings, &view,
                     [&warnings](const QList<QQmlError>& w) { warnings += w; });
    view.setSource(QUrl::fromLocalFile(TestData::folder() + QStringLiteral("/SharedUiGallery.qml")));
    ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
    view.show();
    QmlFixture::settle();
    for (const QQmlError& warning : warnings)
        ADD_FAILURE() << warning.toString().toStdString();

    const QByteArray png = qgetenv("NALO_GALLERY_PNG");
    if (!png.isEmpty()) {
        // Let the pictures load and the sweep reach half-way; only when a picture is asked for.
        QObject* sweeping = view.rootObject()->findChild<QObject*>(QStringLiteral("sweeping"));
        ASSERT_TRUE(sweeping);
        QElapsedTimer clock;
        clock.start();
        while (sweeping->property("progress").toDouble() < 0.5 && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(view.grabWindow().save(QString::fromLocal8Bit(png)));
    }
    ImageAssets::setFolders(savedFolders);
}

}
