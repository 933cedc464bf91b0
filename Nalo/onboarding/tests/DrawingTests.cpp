/*
 * Checks the wordmark's drawing data and the path trimming it relies on. The wordmark paths are
 * parsed by SVGShape and checked for element counts, shared end points and the drawing box. Pen
 * timing is checked against tables of inked pieces, and the tail string is rebuilt point by point.
 * PathTrim's length and trim are checked on a straight L-shape and on the parsed main path. The
 * steam wisp values are checked for their fade, rise and reduce-motion cases. Two local helpers
 * read a path's last element and count command letters in a path string.
 */
#include "PathTrim.h"
#include "SVGShape.h"
#include "WordmarkArt.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Position of the last element of a path, which for a trimmed path is where the cut fell; an empty
// path gives the origin instead of indexing past the end.
QPointF endOf(const QPainterPath& path)
{
    return path.elementCount() ? QPointF(path.elementAt(path.elementCount() - 1)) : QPointF();
}
// Counts every occurrence of the letter in the whole string, so it gives the command count only
// while that letter appears nowhere else in the path data.
int commands(const QString& d, QChar letter)
{
    return int(d.count(letter));
}

}

TEST(Wordmark, OurPathsParseWholeAndMeetAtTheirEnds)
{
    const QPainterPath main = SVGShape::parse(WordmarkArt::mainPath());
    const QPainterPath flourish = SVGShape::parse(WordmarkArt::flourishPath());
    // Every cubic was read: three elements each, after the move.
    EXPECT_EQ(main.elementCount(), 1 + 3 * commands(WordmarkArt::mainPath(), u'C'));
    EXPECT_EQ(flourish.elementCount(), 1 + 3 * commands(WordmarkArt::flourishPath(), u'C'));
    EXPECT_EQ(commands(WordmarkArt::flourishPath(), u'C'), 6);
    // The main path ends exactly where the flourish starts, so the two strokes join without a gap;
    // the flourish's end x of 175.1 is where the tail's steps of 3 begin.
    EXPECT_EQ(endOf(main), QPointF(123.0, 91.8));
    EXPECT_EQ(QPointF(flourish.elementAt(0)), QPointF(123.0, 91.8));
    EXPECT_EQ(endOf(flourish), QPointF(175.1, 70.4));
    // The main path's bounds must fit inside the wordmark box, which has its origin at zero.
    EXPECT_TRUE(QRectF(0, 0, WordmarkArt::boxWidth, WordmarkArt::boxHeight).contains(main.boundingRect()));
}

TEST(Wordmark, TimingFollowsThePenTable)
{
    // A table with passed-over stretches, as a retracing path would have.
    const WordmarkArt::InkedPieces table = {
        {0, 0.2284}, {0.23525, 0.29009}, {0.29309, 0.5918}, {0.66902, 0.94171}, {0.94567, 1}};
    // The pieces hold 0.90897 of ink in all. 0.464335 lies 0.171245 into the third piece, and
    // 0.28324 is inked before that piece, so 0.454485 / 0.90897 = 0.5: the expected end is the
    // point where exactly half the table's ink is drawn.
    EXPECT_NEAR(WordmarkArt::timing(false, 2.05, table).mainEnd, 0.464335, 1e-6);
    // A full inked share maps to the path's very end.
    EXPECT_DOUBLE_EQ(WordmarkArt::inkedFraction(1, table), 1.0);

    // At time zero neither stroke is visible yet.
    const WordmarkArt::Timing start = WordmarkArt::timing(false, 0);
    EXPECT_EQ(start.mainOpacity, 0);
    EXPECT_EQ(start.flourishOpacity, 0);
    const WordmarkArt::Timing done = WordmarkArt::timing(false, 10);
    // Long after the animation every field of Timing is 1, and the comparison needs all six to
    // match.
    EXPECT_EQ(done, (WordmarkArt::Timing{1, 1, 1, 1, 1, 1}));
    // The ink colour runs between two fixed ends, reached at arguments 1 and 0.
    EXPECT_EQ(WordmarkArt::inkColor(1).name(), QStringLiteral("#1d1d1f"));
    EXPECT_EQ(WordmarkArt::inkColor(0).name(), QStringLiteral("#1c4ed8"));
    // Under reduce motion the main stroke is not traced: its trim end is already 1 and it fades in
    // instead, half opaque at 0.55 s, while the flourish has not appeared.
    const WordmarkArt::Timing calm = WordmarkArt::timing(true, 0.55);
    EXPECT_NEAR(calm.mainOpacity, 0.5, 1e-9);
    EXPECT_EQ(calm.mainEnd, 1);
    EXPECT_EQ(calm.flourishOpacity, 0);
}

TEST(Wordmark, TheTailEndsAtTheDotAndIsFlatUnderReduceMotion)
{
    // At each sampled time and under both motion settings the tail is 29 line segments from x
    // 178.1 to the dot at 260.0. It stays flat at y 70.40 under reduce motion and outside the 5.8
    // to 7.4 s window.
    for (const double t : {0.0, 6.2, 6.6, 7.0, 9.0}) {
        for (const bool reduce : {false, true}) {
            const QString d = WordmarkArt::tail(reduce, t);
            EXPECT_EQ(commands(d, u'L'), 29);
            EXPECT_TRUE(d.startsWith(QStringLiteral(" L 178.1 ")));
            EXPECT_TRUE(d.endsWith(QStringLiteral(" L 260.0 70.40"))) << d.toStdString();
            if (reduce || t < 5.8 || t > 7.4) { EXPECT_EQ(d.count(QStringLiteral(" 70.40")), 29); }
        }
    }
    // At 6.6 s, inside that window, some points leave the baseline.
    EXPECT_NE(WordmarkArt::tail(false, 6.6).count(QStringLiteral(" 70.40")), 29);
    // Every point as printf writes it: x with one decimal, y with two.
    QString expected;
    // x steps by 3 from 175.1 and is clamped at 260.0, and u is x's share of the 84.9 run. y adds
    // a wave whose sin(πu) envelope is zero at both ends, and the sin(π·0.5) factor is 1 here. For
    // example k = 29 gives 262.1, clamped to 260.0, so u = 1 and y = 70.40.
    for (int k = 1; k <= 29; ++k) {
        const double x = std::min(175.1 + 3 * k, 260.0);
        const double u = (x - 175.1) / 84.9;
        const double y = 70.4 + 4 * std::sin(M_PI * 0.5) * std::sin(3 * M_PI * u) * std::sin(M_PI * u);
        expected += QString::asprintf(" L %.1f %.2f", x, y);
    }
    EXPECT_EQ(WordmarkArt::tail(false, 6.6), expected);
}

TEST(Wordmark, OurPenTableSkipsOnlyWhatIsRetraced)
{
    const QPainterPath main = SVGShape::parse(WordmarkArt::mainPath());
    // Samples the path trimmed to upTo at 1501 even percents and returns the smallest distance to
    // where the trim to at ends. An empty drawn path gives 1e9, so it can never count as lying on
    // ink.
    const auto distanceToInk = [&](double at, double upTo) {
        // How far the point at fraction `at` lies from the path drawn up to fraction `upTo`.
        const QPainterPath drawn = PathTrim::trimmed(main, upTo);
        const double length = PathTrim::length(drawn);
        double nearest = 1e9;
        const QPointF point = endOf(PathTrim::trimmed(main, at));
        for (int i = 0; i <= 1500; ++i)
            nearest = std::min(nearest, QLineF(point, drawn.pointAtPercent(i / 1500.0)).length());
        return length > 0 ? nearest : 1e9;
    };
    const WordmarkArt::InkedPieces& pieces = WordmarkArt::inkedPieces();
    ASSERT_GE(pieces.size(), 1);
    EXPECT_EQ(pieces.first().first, 0);
    EXPECT_EQ(pieces.last().second, 1);
    // For each gap, from the end of piece k-1 to the start of piece k, five interior points must
    // lie within 0.3 of ink drawn earlier. The inked share just past all pieces before k must also
    // land on the start of piece k.
    for (qsizetype k = 1; k < pieces.size(); ++k) {
        const double from = pieces[k - 1].second;
        const double to = pieces[k].first;
        ASSERT_LT(from, to);
        // Every point of a passed-over stretch lies on ink drawn before it…
        for (int i = 1; i < 6; ++i)
            EXPECT_LT(distanceToInk(from + (to - from) * i / 6, from), 0.3) << k << " " << i;
        // …and the pen's trim end jumps straight over it.
        double before = 0;
        // before is the ink in the first k pieces and inked is the whole table's ink. Their ratio,
        // nudged 1e-9 past the boundary, is the share at which the trim end must jump to piece k's
        // start.
        for (const auto& piece : pieces.first(k))
            before += piece.second - piece.first;
        double inked = 0;
        for (const auto& piece : pieces)
            inked += piece.second - piece.first;
        EXPECT_NEAR(WordmarkArt::inkedFraction(before / inked + 1e-9), to, 1e-6) << k;
    }
    // Just past a passed-over stretch the pen draws new ink again.
    EXPECT_GT(distanceToInk(pieces[1].first + 0.02, pieces[1].first), 0.5);
}

TEST(Steam, WispsFadeInRiseAndStayWholeUnderReduceMotion)
{
    // At time zero every one of the three wisps is transparent.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WordmarkArt::wisp(i, 0, false).opacity, 0);
    // Wisp 0 at 1 s: its trim end is 0.42 and it rises 14 per unit of trim. Its opacity is a 1/1.2
    // factor times a sin(π·trim) bell times 0.85.
    const WordmarkArt::Wisp moving = WordmarkArt::wisp(0, 1.0, false);
    EXPECT_NEAR(moving.trimEnd, 0.42, 1e-9);
    EXPECT_NEAR(moving.rise, 14 * 0.42, 1e-9);
    EXPECT_NEAR(moving.opacity, (1.0 / 1.2) * std::sin(M_PI * 0.42) * 0.85, 1e-9);
    // Reduce motion shows the whole wisp without any rise but keeps the moving wisp's opacity.
    const WordmarkArt::Wisp calm = WordmarkArt::wisp(0, 1.0, true);
    EXPECT_EQ(calm.trimEnd, 1);
    EXPECT_EQ(calm.rise, 0);
    EXPECT_NEAR(calm.opacity, moving.opacity, 1e-12);
    // Wisp 1 at 0.5 s: its trim end is 0.33 + 0.21 = 0.54, which the max against 0.02 leaves
    // unchanged.
    EXPECT_EQ(WordmarkArt::wisp(1, 0.5, false).trimEnd, std::max(0.33 + 0.21, 0.02));
}

TEST(PathTrim, KeepsTheFirstPartOfTheSameCurve)
{
    // Two 10-long segments make a length of 20. Trimming to 0.75 keeps 15, the first segment and
    // half the second, so the cut ends at (10, 5). A zero fraction gives an empty path, and a
    // fraction above 1 returns the path unchanged.
    QPainterPath line;
    line.moveTo(0, 0);
    line.lineTo(10, 0);
    line.lineTo(10, 10);
    EXPECT_NEAR(PathTrim::length(line), 20, 1e-9);
    EXPECT_EQ(endOf(PathTrim::trimmed(line, 0.75)), QPointF(10, 5));
    EXPECT_TRUE(PathTrim::trimmed(line, 0).isEmpty());
    EXPECT_EQ(PathTrim::trimmed(line, 2), line);

    const QPainterPath main = SVGShape::parse(WordmarkArt::mainPath());
    const double whole = PathTrim::length(main);
    // On the real wordmark the trimmed length tracks the fraction to within 0.002. The cut point
    // must also lie within 0.3 of the untrimmed curve, sampled at 2001 percents.
    for (const double f : {0.1, 0.37, 0.5, 0.93}) {
        const QPainterPath part = PathTrim::trimmed(main, f);
        EXPECT_NEAR(PathTrim::length(part) / whole, f, 0.002) << f;
        // The cut lies on the path itself.
        const QPointF cut = endOf(part);
        double nearest = 1e9;
        for (int i = 0; i <= 2000; ++i)
            nearest = std::min(nearest, QLineF(cut, main.pointAtPercent(i / 2000.0)).length());
        EXPECT_LT(nearest, 0.3) << f;
    }
}
