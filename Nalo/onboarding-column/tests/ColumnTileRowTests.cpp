/*
 * Exercises ColumnTileRowLayout and the ColumnTileRow QML view. `scaleFor` rounds a text scale to
 * hundredths and caps it at 1.6. `tilesFor` pairs a measured OnboardingTileRow with a tile list
 * and scales its sizes. `rowHeight` wraps tiles into lines. The layout object reproduces
 * `OnboardingTileRow::layout` in its own style. The view test checks which tiles tilt and which
 * carry probe marks.
 */
#include "ColumnTileRowLayout.h"

#include "QmlFixture.h"
#include "TestApplication.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

TEST(ColumnTileScale, FollowsTheTextSizeRoundedAndCapped)
{
    EXPECT_DOUBLE_EQ(ColumnTileRowLayout::scaleFor(1), 1);
    EXPECT_DOUBLE_EQ(ColumnTileRowLayout::scaleFor(1.234), 1.23);
    // The boundary sits at the third decimal: 1.234 rounds down to 1.23, while 1.235001 rounds up
    // to 1.24.
    EXPECT_DOUBLE_EQ(ColumnTileRowLayout::scaleFor(1.235001), 1.24);
    EXPECT_DOUBLE_EQ(ColumnTileRowLayout::scaleFor(1.6), 1.6);
    // Anything above 1.6 is capped, so 3.12 gives 1.6, the same as 1.6 itself.
    EXPECT_DOUBLE_EQ(ColumnTileRowLayout::scaleFor(3.12), 1.6);
}

TEST(ColumnTiles, ShowAsManyTilesAsBothListsHaveAtTheScaledSizes)
{
    OnboardingTileRow row;
    row.widths = {60, 80, 40, 100};
    row.height = 48;
    row.fontSize = 22;
    const auto plain = ColumnTileRowLayout::tilesFor(row, 4, 1);
    EXPECT_EQ(plain.count, 4);
    EXPECT_EQ(plain.widths, (QList<double>{60, 80, 40, 100}));
    EXPECT_EQ(plain.height, 48);
    EXPECT_EQ(plain.fontSize, 22);

    // The talk area's reservation: twenty empty tiles give one per word.
    EXPECT_EQ(ColumnTileRowLayout::tilesFor(row, 20, 1).count, 4);
    // The count is the smaller of the row's words and the tiles given: four words with two tiles
    // gives 2.
    EXPECT_EQ(ColumnTileRowLayout::tilesFor(row, 2, 1).count, 2);
    EXPECT_EQ(ColumnTileRowLayout::tilesFor(row, 0, 1).count, 0);
    // An empty row gives no tiles, however many tiles are offered.
    EXPECT_EQ(ColumnTileRowLayout::tilesFor({}, 20, 1).count, 0);

    // A scale of 2.0 is capped at 1.6. Width 80 becomes 128, height 48 becomes 76.8 and font 22
    // becomes 35.2.
    const auto grown = ColumnTileRowLayout::tilesFor(row, 4, 2.0);
    EXPECT_DOUBLE_EQ(grown.scale, 1.6);
    EXPECT_DOUBLE_EQ(grown.widths.at(1), 128);
    EXPECT_DOUBLE_EQ(grown.height, 76.8);
    EXPECT_DOUBLE_EQ(grown.fontSize, 35.2);
}

TEST(ColumnTiles, WrapIntoLinesEightApart)
{
    OnboardingTileRow row;
    row.widths = {60, 80, 40, 100};
    row.height = 48;
    row.fontSize = 22;
    const auto tiles = ColumnTileRowLayout::tilesFor(row, 4, 1);
    EXPECT_EQ(ColumnTileRowLayout::rowHeight(tiles, 393), 48);
    // At width 150 the four tiles break into two lines, so the height is two tile heights plus one
    // 8-point gap.
    EXPECT_EQ(ColumnTileRowLayout::rowHeight(tiles, 150), 48 + 8 + 48);
    // With no width, each tile takes its own line: four heights and three gaps.
    EXPECT_EQ(ColumnTileRowLayout::rowHeight(tiles, 0), 4 * 48 + 3 * 8);
    // No tiles means no lines, so the height is 0.
    EXPECT_EQ(ColumnTileRowLayout::rowHeight(ColumnTileRowLayout::tilesFor(row, 0, 1), 393), 0);
}

TEST(ColumnTiles, TheRowIsLaidOutFromThePhraseInTheNarrowStyle)
{
    // The layout measures text, so the test application must exist first.
    ensureTestApplication();
    const QString text = QStringLiteral("{温|あたた}かい コーヒー を ください");
    ColumnTileRowLayout layout;
    layout.setText(text);
    // Twenty empty tiles, as the talk area reserves, so the count follows the phrase's words.
    layout.setTiles(QStringList(20, QString()));
    // This is the reference: the same phrase laid out directly in the layout's style at scale 1.
    const OnboardingTileRow row = OnboardingTileRow::layout(text, ColumnTileRowLayout::style(), 1);
    ASSERT_FALSE(row.widths.isEmpty());
    EXPECT_EQ(layout.count(), row.widths.size());
    EXPECT_EQ(layout.widths(), row.widths);
    EXPECT_EQ(layout.tileHeight(), row.height);
    EXPECT_EQ(layout.fontSize(), row.fontSize);

    // 1.24 is below the cap, so the tile height scales by exactly 1.24.
    layout.setTextScale(1.24);
    EXPECT_DOUBLE_EQ(layout.tileHeight(), row.height * 1.24);
    // Clearing the text drops every tile even though twenty are still set.
    layout.setText({});
    EXPECT_EQ(layout.count(), 0);
}

TEST(ColumnTileRowView, TilesStandStillTiltOnlyWithMotionAndCarryProbesWhenAsked)
{
    QmlFixture qml;
    // Five tiles are given for a four-word phrase, so only four WordTiles are expected. `off: [1]`
    // marks the second tile.
    std::unique_ptr<QQuickItem> row(qml.create<QQuickItem>(
        "ColumnTileRow { width: 393; text: \"{温|あたた}かい コーヒー を ください\"\n"
        "  tiles: [\"あたたかい\", \"コーヒー\", \"を\", \"ください\", \"more\"]; off: [1]; probed: true }"));
    ASSERT_NE(row, nullptr);
    // The view needs a settle, a polish and another settle before its tiles are placed.
    QmlFixture::settle();
    row->polish();
    QmlFixture::settle();
    QList<QQuickItem*> tiles;
    // WordTiles are children of the row's flow items. They are matched by class-name prefix
    // because QML-defined types get generated class names.
    for (QQuickItem* flow : row->childItems())
        for (QQuickItem* child : flow->childItems())
            if (QByteArray(child->metaObject()->className()).startsWith("WordTile")) tiles.append(child);
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles.at(0)->rotation(), 0);
    // Only the off tile tilts, by 6 degrees; the first stands at 0 and is not flashing.
    EXPECT_EQ(tiles.at(1)->rotation(), 6);
    EXPECT_EQ(tiles.at(1)->property("off").toBool(), true);
    EXPECT_EQ(tiles.at(0)->property("flash").toDouble(), 0);
    // Returns the tile's ProbeMark name, or "none" when the tile has no mark at all.
    const auto probeName = [](QQuickItem* tile) {
        for (QObject* child : tile->children())
            if (child->inherits("ProbeMark")) return child->property("name").toString();
        return QStringLiteral("none");
    };
    EXPECT_EQ(probeName(tiles.at(2)), QStringLiteral("ob.tile.2"));

    // With `reduce` set the off tile straightens. With `probed` false the mark stays but its name
    // becomes empty.
    row->setProperty("reduce", true);
    row->setProperty("probed", false);
    EXPECT_EQ(tiles.at(1)->rotation(), 0);
    EXPECT_EQ(probeName(tiles.at(2)), QString());
}

}
