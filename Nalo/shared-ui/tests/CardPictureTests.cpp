/*
 * Tests three things: the soft shadow renderer, the place photo image provider and the PlacePhoto
 * QML frame. The shadow tests stretch the nine-patch back to the full render's size and compare
 * the two, then read alpha at chosen points. The place photo tests write a picture that is red on
 * the left and blue on the right into a temporary folder and make it the only ImageAssets folder,
 * so that crop, corner rounding and fading show up as pixel colours. The last test resizes a QML
 * frame and pumps a TestScheduler until it shows the picture it wanted.
 */
#include "ImageAssets.h"
#include "PlacePhotoProvider.h"
#include "QmlFixture.h"
#include "SoftShadowPicture.h"
#include "TestScheduler.h"

#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The largest difference of any channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    // Reads only a's dimensions, so b must be at least as large; returns 0 for two identical
    // pictures.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)})
                largest = std::max(largest, std::abs(d));
        }
    return largest;
}

// The nine-patch stretched to `size` as the shadow item draws it: corners and edges
// kept, the middle rows and columns repeated.
QImage stretched(const SoftShadowPicture::NinePatch& patch, QSize size)
{
    const QImage& source = patch.image;
    // Maps an output coordinate to a source one: the near border is copied as is, the far border
    // is shifted by the length difference, and every middle pixel reads the single column or row
    // at border. With length 100, source 40 and border 16, 90 reads 30 and 50 reads 16.
    const auto from = [&](int at, int length, int sourceLength, int border) {
        if (at < border) return at;
        if (at >= length - border) return at - (length - sourceLength);
        return border;
    };
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            out.setPixel(x, y, source.pixel(from(x, size.width(), source.width(), patch.border.width()),
                                            from(y, size.height(), source.height(), patch.border.height())));
    return out;
}

TEST(SoftShadowPicture, StretchedPatchIsTheShadowOfTheWholeCard)
{
    // Each case pairs a shadow shape with a card size. The cases cover rest and lifted states, a
    // doubled scale, no blur, and a capsule whose corner radius exceeds its height.
    struct Case {
        const char* name;
        SoftShadowPicture::Shape shape;
        QSizeF card;
    };
    const QColor ink(20, 30, 50);
    const auto alpha = [&](double a) {
        QColor c = ink;
        c.setAlphaF(float(a));
        return c;
    };
    const Case cases[] = {
        {"unit card at rest", {16, 5, 9, alpha(0.07), 1}, {264, 265}},
        {"unit card lifted", {16, 14, 9, alpha(0.16), 1}, {264, 265}},
        {"continue card", {28, 16, 33, alpha(0.13), 1}, {700, 240}},
        {"contact shadow", {28, 2, 5, alpha(0.04), 1}, {400, 180}},
        {"hero on a doubled screen", {18, 14, 9, alpha(0.12), 2}, {300, 200}},
        {"no blur", {16, 0, 1, alpha(0.5), 1}, {100, 80}},
        {"capsule lower than its corners need", {14, 1.5, 5, alpha(0.12), 1}, {70, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage whole = SoftShadowPicture::render(c.shape, c.card);
        const SoftShadowPicture::NinePatch patch = SoftShadowPicture::ninePatch(c.shape, c.card);
        ASSERT_FALSE(patch.image.isNull());
        // The patch must be narrower than the full render; otherwise the comparison below would
        // not test the stretching.
        ASSERT_LT(patch.image.width(), whole.width());
        // A difference of one level in any channel is allowed.
        EXPECT_LE(largestDifference(stretched(patch, whole.size()), whole), 1);

        // Full strength inside, nothing beyond the blur's reach at the corners.
        const int reach = int(SoftShadowPicture::reach(c.shape) * c.shape.scale);
        // The render is the card at scale plus the blur's reach on each side.
        EXPECT_EQ(whole.width(), int(c.card.width() * c.shape.scale) + 2 * reach);
        // The centre carries the shadow colour's own alpha, scaled to 0–255.
        EXPECT_NEAR(qAlpha(whole.pixel(whole.width() / 2, whole.height() / 2)), c.shape.color.alphaF() * 255, 1);
        EXPECT_EQ(qAlpha(whole.pixel(0, 0)), 0);
    }
}

TEST(SoftShadowPicture, SoftensEdgeOverTheBlurReach)
{
    const SoftShadowPicture::Shape sharp{0, 0, 1, Qt::black, 1};
    const SoftShadowPicture::Shape soft{0, 14, 9, Qt::black, 1};
    const QImage a = SoftShadowPicture::render(sharp, {100, 100});
    const QImage b = SoftShadowPicture::render(soft, {100, 100});
    // At the edge of the rectangle: a hard step, against about half strength, fading
    // out over the blur's reach (its last taps still touch the edge).
    const int y = b.height() / 2;
    // The sharp render has no margin: its first column already lies inside the rectangle.
    EXPECT_EQ(qAlpha(a.pixel(0, a.height() / 2)), 255);
    EXPECT_GT(qAlpha(b.pixel(14, y)), 110);
    EXPECT_LT(qAlpha(b.pixel(14, y)), 170);
    EXPECT_LT(qAlpha(b.pixel(4, y)), qAlpha(b.pixel(14, y)));
    EXPECT_GT(qAlpha(b.pixel(0, y)), 0);
    EXPECT_LT(qAlpha(b.pixel(0, y)), 30);
    // The test takes x = 14 as the soft rectangle's edge, so x = 42 lies 28 pixels inside it,
    // where full strength is expected.
    EXPECT_EQ(qAlpha(b.pixel(28 + 14, y)), 255);
}

// A cover photograph of the test's own: red on the left half, blue on the right.
class PlacePhoto : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The saved folder list is restored in TearDown, so other tests are not left pointing at
        // the temporary folder.
        m_saved = ImageAssets::folders();
        ImageAssets::setFolders({m_dir.path()});
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::red);
        for (int y = 0; y < 300; ++y)
            for (int x = 200; x < 400; ++x) picture.setPixel(x, y, qRgb(0, 0, 255));
        ASSERT_TRUE(picture.save(m_dir.filePath(QStringLiteral("place-cafe-cover.png"))));
    }
    void TearDown() override { ImageAssets::setFolders(m_saved); }

    static PlacePhotoProvider::Request request(QPointF focus, std::array<double, 4> radii = {}, double saturation = 1)
    {
        // A 1.6 frame: the 4:3 picture is cropped at its sides.
        return {QStringLiteral("place-cafe-cover"), QSize(160, 100), 4.0 / 3.0, focus, radii, saturation};
    }

    QTemporaryDir m_dir;
    QStringList m_saved;
};

TEST_F(PlacePhoto, AddressCarriesTheWholeRequest)
{
    // The request is built with one aspect, then given 1.6 explicitly, so the round trip also
    // covers a changed aspect.
    PlacePhotoProvider::Request asked = request({0.54, 0.76}, {16, 16, 0, 0}, 0.15);
    asked.aspect = 1.6;
    const QUrl url = PlacePhotoProvider::source(asked);
    EXPECT_EQ(url.scheme(), QStringLiteral("image"));
    EXPECT_EQ(url.host(), QStringLiteral("placephoto"));
    // parse() takes the URL path without its leading slash and must give back a request equal to
    // the one encoded.
    EXPECT_EQ(PlacePhotoProvider::parse(url.path().mid(1)), asked);
    // Malformed paths give nullopt: an empty path, a name alone, a size with no height, a zero
    // third field, and a focus that is not numeric.
    for (const char* bad : {"", "place-cafe-cover", "place-cafe-cover/160x/1.3/0.5,0.5/0,0,0,0/1",
                            "place-cafe-cover/160x100/0/0.5,0.5/0,0,0,0/1", "place-cafe-cover/160x100/1.3/a,b/0,0,0,0/1"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(PlacePhotoProvider::parse(QString::fromLatin1(bad)), std::nullopt);
    }
}

TEST_F(PlacePhoto, CropsAroundTheFocusAtTheFrameSize)
{
    // In a square frame the 4:3 picture is 133 wide: the focus decides which 100 show.
    PlacePhotoProvider::Request square = request({0, 0.5});
    square.size = QSize(100, 100);
    // The left focus crops source columns 0 to about 300, so output x = 50 reads source x = 150,
    // which is red; the right focus reads x = 250, which is blue.
    const QImage left = PlacePhotoProvider::picture(square);
    square.focus = QPointF(1, 0.5);
    const QImage right = PlacePhotoProvider::picture(square);
    ASSERT_EQ(left.size(), QSize(100, 100));
    EXPECT_EQ(QColor(left.pixel(50, 50)), QColor(Qt::red));
    EXPECT_EQ(QColor(right.pixel(50, 50)), QColor(Qt::blue));
    // The frame's own size comes back when it is wider than square.
    EXPECT_EQ(PlacePhotoProvider::picture(request({0.5, 0.5})).size(), QSize(160, 100));

    PlacePhotoProvider::Request missing = request({0.5, 0.5});
    missing.name = QStringLiteral("place-hotel-cover");
    // A name with no file in the folder gives a null image.
    EXPECT_TRUE(PlacePhotoProvider::picture(missing).isNull());
}

TEST_F(PlacePhoto, RoundsOnlyTheCornersAsked)
{
    // The first two radii round the top corners, as the checks at y = 0 show. (8, 8) lies inside
    // the 16 curve, and the bottom corners stay square.
    const QImage picture = PlacePhotoProvider::picture(request({0, 0.5}, {16, 16, 0, 0}));
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(159, 0)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(8, 8)), 255);
    EXPECT_EQ(qAlpha(picture.pixel(0, 99)), 255);
    EXPECT_EQ(qAlpha(picture.pixel(159, 99)), 255);
}

TEST_F(PlacePhoto, FadesTheColourOfAClosedCard)
{
    const QColor full(PlacePhotoProvider::picture(request({0, 0.5})).pixel(10, 50));
    const QColor faded(PlacePhotoProvider::picture(request({0, 0.5}, {}, 0.15)).pixel(10, 50));
    // Red at 0.15 of its saturation: close to the grey of its luminance (0.2126 × 255).
    EXPECT_EQ(full, QColor(Qt::red));
    // Each channel moves 0.15 of the way from the grey level of about 54 toward pure red: red
    // rises to about 84 and green falls to about 46.
    EXPECT_NEAR(faded.red(), 54 + 0.15 * (255 - 54), 1);
    EXPECT_NEAR(faded.green(), 54 * 0.85, 1);
    EXPECT_EQ(faded.green(), faded.blue());
}

TEST(PlacePhotoFocus, FollowsThePhotographsPlace)
{
    // Each named asset carries its own focus; the portrait gives the centre.
    EXPECT_EQ(ImageAssets::focus(QStringLiteral("place-cafe-cover")), QPointF(0.54, 0.76));
    EXPECT_EQ(ImageAssets::focus(QStringLiteral("place-cafe-wide")), QPointF(0.62, 0.76));
    EXPECT_EQ(ImageAssets::focus(QStringLiteral("place-yakitori-wide")), QPointF(0.30, 0.81));
    EXPECT_EQ(ImageAssets::focus(QStringLiteral("portrait-emi")), QPointF(0.5, 0.5));
}

}

// A window grown and brought back to its size: the frame shows the picture made for the
// size it has again, not the wider one squeezed into it.
TEST(PlacePhotoFrame, ShowsThePictureMadeForTheSizeItReturnsTo)
{
    QmlFixture qml;
    TestScheduler clock;
    // The asset aspect of 2 and the 300 × 200 size set the first picture requested.
    std::unique_ptr<QQuickItem> photo(qml.create<QQuickItem>(
        "PlacePhoto { width: 300; height: 200; photograph: \"place-cafe-wide\"; aspect: 2 }"));
    ASSERT_NE(photo, nullptr);
    const auto showsWanted = [&] {
        const auto* shown = photo->property("shown").value<QQuickItem*>();
        return shown && shown->property("source").toUrl() == photo->property("wanted").toUrl();
    };
    ASSERT_TRUE(clock.pumpUntil(showsWanted)) << "the first picture never showed";
    // Widening, narrowing back and widening again each time must end with the source of the shown
    // child equal to wanted; the test fails if pumpUntil reports that never happened.
    for (const double width : {600.0, 300.0, 600.0}) {
        photo->setWidth(width);
        EXPECT_TRUE(clock.pumpUntil(showsWanted)) << "at " << width << " the frame shows another size's picture";
    }
}
