/*
 * Tests ImageAssets lookup by name, PlaceArt's choice of backdrop photograph and its per-place
 * values, the decode width for a shown width, and AvatarTile's remembered portrait lookups. The
 * fixture points ImageAssets at an empty temporary folder and restores the saved list afterwards.
 * add() creates empty files, which is enough for lookups that only check that a file exists.
 */
#include "AvatarTile.h"
#include "ImageAssets.h"
#include "Place.h"
#include "PlaceArt.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Pictures in a folder of the test's own.
class ImageAssetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = ImageAssets::folders();
        ImageAssets::setFolders({m_dir.path()});
    }
    void TearDown() override { ImageAssets::setFolders(m_saved); }

    // An empty file is created. A failing ASSERT here ends only this helper, not the test.
    void add(const QString& file)
    {
        QFile f(m_dir.path() + u'/' + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir m_dir;
    QStringList m_saved;
};

TEST_F(ImageAssetsTest, FindsPicturesByName)
{
    add(QStringLiteral("place-cafe-wide.jpg"));
    add(QStringLiteral("portrait-mori.png"));
    // find() returns the local file URL with its extension; contains() rejects an empty name and a
    // name that climbs out of the folder.
    EXPECT_EQ(ImageAssets::find(QStringLiteral("place-cafe-wide")),
              QUrl::fromLocalFile(m_dir.path() + u"/place-cafe-wide.jpg"));
    EXPECT_TRUE(ImageAssets::contains(QStringLiteral("portrait-mori")));
    EXPECT_FALSE(ImageAssets::contains(QStringLiteral("place-cafe-cover")));
    EXPECT_FALSE(ImageAssets::contains(QStringLiteral("")));
    EXPECT_FALSE(ImageAssets::contains(QStringLiteral("../place-cafe-wide")));
    EXPECT_EQ(ImageAssets().source(QStringLiteral("nothing")), QUrl());
}

TEST_F(ImageAssetsTest, BackdropShowsAPhotographOnlyWhenThePictureIsThere)
{
    add(QStringLiteral("place-taxi-wide.jpg"));
    EXPECT_EQ(PlaceArt::backdropPhotograph(QStringLiteral("taxi"), false), QStringLiteral("place-taxi-wide"));
    // The second argument set to true gives nullopt even though the picture exists.
    EXPECT_EQ(PlaceArt::backdropPhotograph(QStringLiteral("taxi"), true), std::nullopt);   // reduced transparency
    EXPECT_EQ(PlaceArt::backdropPhotograph(QStringLiteral("cafe"), false), std::nullopt);  // no picture yet
    EXPECT_EQ(PlaceArt::backdropPhotograph(QStringLiteral("moon"), false), std::nullopt);
    EXPECT_EQ(PlaceArt().blurRadius(QStringLiteral("taxi")), 20);
    EXPECT_EQ(PlaceArt().blurRadius(QStringLiteral("cafe")), 44);
    EXPECT_EQ(PlaceArt().wideFocus(QStringLiteral("hello")), QPointF(0.26, 0.89));
}

TEST_F(ImageAssetsTest, DecodesAPictureAtTheHalvingThatStillCoversItsShownWidth)
{
    QImage picture(1200, 900, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    ASSERT_TRUE(picture.save(m_dir.path() + u"/place-cafe-cover.png"));
    add(QStringLiteral("place-taxi-cover.jpg"));  // empty: no size to read
    const struct {
        const char* name;
        double shown;
        int decoded;
    } cases[] = {
        {"place-cafe-cover", 330, 600}, {"place-cafe-cover", 600, 600},   {"place-cafe-cover", 600.5, 1200},
        {"place-cafe-cover", 100, 150}, {"place-cafe-cover", 3000, 1200}, {"place-cafe-cover", 0, 0},
        {"place-cafe-cover", -5, 0},    {"place-taxi-cover", 300, 0},     {"place-moon-cover", 300, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageAssets().decodeWidth(QString::fromLatin1(c.name), c.shown), c.decoded)
            << c.name << " " << c.shown;
}

TEST(AvatarTile, PortraitLookupAsksOncePerName)
{
    // The counter shows how often the lookup callback runs.
    int asked = 0;
    const auto hasImage = [&asked](const QString& asset) {
        ++asked;
        return asset == u"portrait-tests-kenji";
    };
    EXPECT_EQ(AvatarTile::portraitName(QStringLiteral("tests-kenji"), hasImage),
              QStringLiteral("portrait-tests-kenji"));
    EXPECT_EQ(AvatarTile::portraitName(QStringLiteral("tests-nobody"), hasImage), std::nullopt);
    // Two names ask twice; asking for both names again asks nothing more, so found and missing
    // results are both remembered.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(AvatarTile::portraitName(QStringLiteral("tests-kenji"), hasImage),
              QStringLiteral("portrait-tests-kenji"));
    EXPECT_EQ(AvatarTile::portraitName(QStringLiteral("tests-nobody"), hasImage), std::nullopt);
    EXPECT_EQ(asked, 2);
}

}
