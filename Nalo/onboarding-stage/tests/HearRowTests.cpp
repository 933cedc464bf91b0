/*
 * Tests the hear-yourself rows' tile model. HearRowModel::tileStyle chooses one tile style for
 * every phrase it is given, so both rows come out at the same size. HearRowModel::litTile chooses
 * which tile, if any, to highlight from the key that is playing, the row, the partner's key and
 * the playback progress.
 */
#include "HearRowModel.h"

#include <gtest/gtest.h>

TEST(HearRowTiles, BothRowsShareTheSmallerPhrasesSize)
{
    const QString shortLine = QStringLiteral("はい。");
    const QString longLine = QStringLiteral("ホット の コーヒー を ください、 ミルク も お{願|ねが}いします。");
    // Both designs run the same checks. Alone, the short line gets the base style: font 22 and
    // height 44 on mac, and 19 and 38 otherwise.
    for (const bool mac : {true, false}) {
        const OnboardingTileRow::Style alone = HearRowModel::tileStyle(mac, {shortLine});
        const OnboardingTileRow::Style both = HearRowModel::tileStyle(mac, {shortLine, longLine});
        EXPECT_EQ(alone.fontSize, mac ? 22 : 19) << mac;
        EXPECT_EQ(alone.height, mac ? 44 : 38) << mac;
        // Adding the longer phrase shrinks the shared style. The exact ratios show that font,
        // height and padding scale by one factor.
        EXPECT_LT(both.fontSize, alone.fontSize) << mac;
        // Height and padding shrink with the font; the canvas stays.
        EXPECT_NEAR(both.height / alone.height, both.fontSize / alone.fontSize, 1e-9) << mac;
        EXPECT_NEAR(both.padding / alone.padding, both.fontSize / alone.fontSize, 1e-9) << mac;
        EXPECT_EQ(both.canvas, alone.canvas) << mac;
        // Both rows are laid out in that one style: the same tile height and font.
        const auto first = OnboardingTileRow::layout(shortLine, both, 1);
        const auto second = OnboardingTileRow::layout(longLine, both, 1);
        EXPECT_EQ(first.height, second.height) << mac;
        EXPECT_EQ(first.fontSize, second.fontSize) << mac;
        // Asked again: the same answer.
        EXPECT_EQ(HearRowModel::tileStyle(mac, {shortLine, longLine}), both) << mac;
    }
    // An empty phrase list yields the unshrunk mac font.
    EXPECT_EQ(HearRowModel::tileStyle(true, {}).fontSize, 22);
}

TEST(HearRowTiles, TheWordBeingHeardLightsUp)
{
    const QString phrase = QStringLiteral("お{水|みず} を ください");
    struct Case {
        const char* name;
        QString playing;
        int row;
        double progress;
        std::optional<qint64> lit;
    };
    // Only the row's own take ("take" plus the row index) or the partner key passed in lights a
    // tile. With three tiles here, progress 0.05 lights tile 0 and progress 0.99 lights tile 2.
    const Case cases[] = {
        {"nothing plays", QString(), 0, 0.5, std::nullopt},
        {"another line plays", QStringLiteral("ask"), 0, 0.5, std::nullopt},
        {"the other row's take", QStringLiteral("take1"), 0, 0.5, std::nullopt},
        {"the take, first word", QStringLiteral("take0"), 0, 0.05, 0},
        {"the partner's line, last word", QStringLiteral("order"), 0, 0.99, 2},
        {"the answer row's take", QStringLiteral("take1"), 1, 0.05, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HearRowModel::litTile(c.playing, c.row, QStringLiteral("order"), phrase, c.progress), c.lit)
            << c.name;
}
