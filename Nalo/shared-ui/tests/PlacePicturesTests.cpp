// The place pictures the program ships: every place finds both of its pictures in the
// application's resources, each loads at the shape the views crop it to, and the café's
// wide picture keeps its saucer where the onboarding stands the drawn cup.
#include "ImageAssets.h"
#include "Place.h"
#include "PlaceArt.h"
#include "QmlFixture.h"
#include "TestData.h"

#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// A resource address of ImageAssets as a path QImageReader opens.
QString readablePath(const QUrl& url)
{
    return url.scheme() == u"qrc" ? u':' + url.path() : url.toLocalFile();
}

QSize pictureSize(const QString& asset)
{
    const auto url = ImageAssets::find(asset);
    if (!url) return {};
    QImageReader reader(readablePath(*url));
    const QImage image = reader.read();
    return image.size();
}

TEST(PlacePictures, EveryPlaceHasBothPicturesAtTheirAspect)
{
    ensureTestApplication();
    for (const Place place : Places::all()) {
        SCOPED_TRACE(Places::rawValue(place).toStdString());
        const struct {
            QString asset;
            double aspect;
        } pictures[] = {{Places::wideAsset(place), Places::wideAspect},
                        {Places::coverAsset(place), Places::coverAspect}};
        for (const auto& picture : pictures) {
            const QSize size = pictureSize(picture.asset);
            ASSERT_FALSE(size.isEmpty()) << picture.asset.toStdString() << " is missing or does not load";
            EXPECT_NEAR(double(size.width()) / size.height() / picture.aspect, 1.0, 0.005)
                << picture.asset.toStdString();
            // Sharp on the largest screens: the backdrop spans the window, the card is small.
            EXPECT_GE(size.width(), picture.aspect == Places::wideAspect ? 2400 : 1000) << picture.asset.toStdString();
        }
        EXPECT_EQ(PlaceArt::backdropPhotograph(Places::rawValue(place), false), Places::wideAsset(place));
    }
}

// The café picture as the onboarding measured it (1229 × 768 units): the saucer's centre,
// where the cup stands, its width, and the wall line, as fractions of the picture.
constexpr double cafeAspect = 1229.0 / 768.0;
constexpr double cafeCupX = 758.8 / 1229.0;
constexpr double cafeCupY = 615.0 / 768.0;
constexpr double cafeSaucerWidth = 184.5 / 1229.0;
constexpr double cafeWall = 0.39;

struct CafeSource {
    QRectF viewBox;
    QPointF saucerCentre;  // in the picture's units
    double saucerWidth = 0;
    double wall = -1;
};

QList<double> numbers(const QString& text)
{
    QList<double> values;
    static const QRegularExpression number(QStringLiteral(R"(-?\d+(\.\d+)?)"));
    for (auto it = number.globalMatch(text); it.hasNext();)
        values.append(it.next().captured().toDouble());
    return values;
}

// Reads the drawn saucer out of the SVG source: the cup group's translation and scale
// applied to the saucer ellipse inside it.
CafeSource readCafeSource(const QString& path)
{
    CafeSource source;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return source;
    QXmlStreamReader xml(&file);
    QPointF translate;
    double scale = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto attributes = xml.attributes();
        const QString id = attributes.value(QLatin1String("id")).toString();
        if (xml.name() == u"svg") {
            const auto box = numbers(attributes.value(QLatin1String("viewBox")).toString());
            if (box.size() == 4) source.viewBox = QRectF(box[0], box[1], box[2], box[3]);
        } else if (id == u"cup") {
            const QString transform = attributes.value(QLatin1String("transform")).toString();
            static const QRegularExpression shape(QStringLiteral(R"(^translate\(([^)]*)\) scale\(([^)]*)\)$)"));
            const auto match = shape.match(transform);
            if (!match.hasMatch()) continue;
            const auto t = numbers(match.captured(1));
            const auto s = numbers(match.captured(2));
            if (t.size() == 2 && s.size() == 1) {
                translate = QPointF(t[0], t[1]);
                scale = s[0];
            }
        } else if (id == u"saucer" && scale > 0) {
            const double cx = attributes.value(QLatin1String("cx")).toDouble();
            const double cy = attributes.value(QLatin1String("cy")).toDouble();
            source.saucerCentre = translate + QPointF(cx, cy) * scale;
            source.saucerWidth = 2 * attributes.value(QLatin1String("rx")).toDouble() * scale;
        } else if (id == u"wall-line") {
            const double y1 = attributes.value(QLatin1String("y1")).toDouble();
            if (y1 == attributes.value(QLatin1String("y2")).toDouble()) source.wall = y1;
        }
    }
    return source;
}

TEST(PlacePictures, CafeSaucerIsWhereTheOnboardingCupStands)
{
    ensureTestApplication();
    const CafeSource source =
        readCafeSource(TestData::folder() + QStringLiteral("/../../../images/source/svg/place-cafe-wide.svg"));
    ASSERT_FALSE(source.viewBox.isEmpty()) << "the café picture's source does not read";
    ASSERT_GT(source.saucerWidth, 0) << "no saucer in the café picture's source";
    const QRectF box = source.viewBox;
    EXPECT_NEAR(box.width() / box.height(), cafeAspect, cafeAspect * 0.005);
    EXPECT_NEAR((source.saucerCentre.x() - box.x()) / box.width(), cafeCupX, 0.005);
    EXPECT_NEAR((source.saucerCentre.y() - box.y()) / box.height(), cafeCupY, 0.005);
    EXPECT_NEAR(source.saucerWidth / box.width(), cafeSaucerWidth, 0.005);
    EXPECT_NEAR((source.wall - box.y()) / box.height(), cafeWall, 0.005);

    // The shipped picture is the rendering of that source, at its shape.
    const QSize size = pictureSize(Places::wideAsset(Place::cafe));
    ASSERT_FALSE(size.isEmpty());
    EXPECT_NEAR(double(size.width()) / size.height(), cafeAspect, cafeAspect * 0.005);
}

}
