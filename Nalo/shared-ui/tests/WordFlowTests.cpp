/*
 * Checks WordFlow, which lays out measured items in lines like words in a paragraph. lines breaks
 * items greedily into lines of at most a given width, with a fixed spacing between items and half
 * a point of slack. Each line records its indices, width, ascent and descent. sizeThatFits turns
 * lines into a total size with a line spacing between lines, and place returns frames in a
 * bounding rectangle, aligning each line and putting items on a shared baseline. A measurer built
 * from FakeItem rows stands in for text.
 */
#include "WordFlow.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A text-like item: its ideal one-line size and baseline; proposed a narrower width it
// wraps into as many lines as it needs, each as tall as the first.
struct FakeItem {
    double width;
    double height;
    double baseline;
};

WordFlow::Measurer measurer(const std::vector<FakeItem>& items)
{
    // Without a proposed width the ideal one-line size is returned; with one, the item wraps into
    // ceil(ideal / proposed) lines and its baseline moves to the last line, e.g. 250 at 100 gives
    // 3 lines, height 60 and baseline 55.
    return [items](qint64 index, std::optional<double> width) {
        const FakeItem& item = items[std::size_t(index)];
        if (!width) return WordFlow::Measure{QSizeF(item.width, item.height), item.baseline};
        const double lines = std::ceil(item.width / *width);
        return WordFlow::Measure{QSizeF(*width, item.height * lines), item.height * (lines - 1) + item.baseline};
    };
}

QList<QList<qint64>> indices(const QList<WordFlow::Line>& lines)
{
    // Keeps only each line's indices so whole layouts compare in one expectation.
    QList<QList<qint64>> result;
    for (const auto& line : lines)
        result.append(line.indices);
    return result;
}

TEST(WordFlow, BreaksWithHalfAPointOfSlack)
{
    const std::vector<FakeItem> items(3, FakeItem{100, 20, 15});
    // 3 × 100 + 2 × 8 = 316 fits exactly.
    const auto one = WordFlow::lines(3, measurer(items), 8, 316);
    EXPECT_EQ(indices(one), (QList<QList<qint64>>{{0, 1, 2}}));
    EXPECT_EQ(one[0].width, 316);
    // 315.5 is short by half a point, which the slack still allows; at 315 the third item moves to
    // a new line.
    EXPECT_EQ(indices(WordFlow::lines(3, measurer(items), 8, 315.5)), (QList<QList<qint64>>{{0, 1, 2}}));
    EXPECT_EQ(indices(WordFlow::lines(3, measurer(items), 8, 315)), (QList<QList<qint64>>{{0, 1}, {2}}));
}

TEST(WordFlow, OverwideItemIsProposedTheWidthAndSitsAlone)
{
    const std::vector<FakeItem> items{{50, 20, 15}, {250, 20, 15}, {50, 20, 15}};
    // 250 cannot share a line of 100, so it is measured at 100 and sits alone; its neighbours stay
    // on lines of their own.
    const auto lines = WordFlow::lines(3, measurer(items), 8, 100);
    EXPECT_EQ(indices(lines), (QList<QList<qint64>>{{0}, {1}, {2}}));
    EXPECT_EQ(lines[1].width, 100);
    EXPECT_EQ(lines[1].ascent, 55);  // three wrapped lines: the last baseline
    // Descent is height minus ascent: 60 − 55.
    EXPECT_EQ(lines[1].descent, 5);
}

TEST(WordFlow, ItemsOfDifferentSizesShareABaseline)
{
    // A large word (ascent 30, descent 10) beside a small one (ascent 12, descent 4).
    const std::vector<FakeItem> items{{60, 40, 30}, {40, 16, 12}, {60, 40, 30}};
    const auto measure = measurer(items);
    // 60 + 6 + 40 = 106 fits in 120, and adding 6 + 60 would not, so the third item starts line
    // two.
    const auto lines = WordFlow::lines(3, measure, 6, 120);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].ascent, 30);
    EXPECT_EQ(lines[0].descent, 10);
    // Width is the widest line, 106; height is the two 40-tall lines plus one line spacing of 4.
    EXPECT_EQ(WordFlow::sizeThatFits(lines, 4, 120), QSizeF(106, 40 + 4 + 40));

    const auto frames = WordFlow::place(3, measure, QRectF(10, 20, 120, 84), WordFlow::Alignment::Leading, 6, 4);
    EXPECT_EQ(frames[0], QRectF(10, 20, 60, 40));
    // The first line's baseline is at 20 + 30 = 50, so the small item's top is 50 − 12 = 38; its x
    // is 10 + 60 + 6.
    EXPECT_EQ(frames[1], QRectF(76, 20 + 30 - 12, 40, 16));  // baselines meet at y 50
    // Line two starts at 20 + 40 + 4 = 64.
    EXPECT_EQ(frames[2], QRectF(10, 64, 60, 40));
}

TEST(WordFlow, AlignsEachLineInTheBounds)
{
    const std::vector<FakeItem> items{{40, 20, 15}, {40, 20, 15}, {100, 20, 15}};
    struct Case {
        WordFlow::Alignment alignment;
        double firstX;
        double thirdX;
    };
    // The first line is 40 + 8 + 40 = 88 wide in bounds of 100, leaving 12: centring shifts it by
    // 6, trailing by 12; the 100-wide third item fills its line, so it is at 0 in all three.
    for (const Case& c : {Case{WordFlow::Alignment::Leading, 0, 0}, Case{WordFlow::Alignment::Center, 6, 0},
                          Case{WordFlow::Alignment::Trailing, 12, 0}}) {
        SCOPED_TRACE(int(c.alignment));
        const auto frames = WordFlow::place(3, measurer(items), QRectF(0, 0, 100, 44), c.alignment, 8, 4);
        EXPECT_EQ(frames[0].x(), c.firstX);
        EXPECT_EQ(frames[1].x(), c.firstX + 48);
        EXPECT_EQ(frames[2].x(), c.thirdX);
        // Line two starts below the 20-tall first line and the line spacing of 4.
        EXPECT_EQ(frames[2].y(), 24);
    }
}

TEST(WordFlow, SizeThatFits)
{
    const std::vector<FakeItem> items{{70, 20, 15}, {70, 20, 15}};
    const double unlimited = std::numeric_limits<double>::infinity();
    // With infinite width both items share one line of 70 + 10 + 70 = 150.
    EXPECT_EQ(WordFlow::sizeThatFits(WordFlow::lines(2, measurer(items), 10, unlimited), 5, std::nullopt),
              QSizeF(150, 20));
    // Never wider than proposed, even when one item could not be narrowed.
    EXPECT_EQ(WordFlow::sizeThatFits(WordFlow::lines(2, measurer(items), 10, 100), 5, 60), QSizeF(60, 45));
    // No items give no lines and a zero size.
    EXPECT_EQ(WordFlow::sizeThatFits(WordFlow::lines(0, measurer({}), 10, 100), 5, 100), QSizeF(0, 0));
    EXPECT_TRUE(WordFlow::place(0, measurer({}), QRectF(0, 0, 100, 100), WordFlow::Alignment::Leading, 8, 8).isEmpty());
}

}
