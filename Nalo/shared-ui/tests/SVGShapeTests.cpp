/*
 * Tests for SVGShape::parse and SVGShape::path, which turn SVG path data into a QPainterPath. Each
 * case builds the expected path by hand with QPainterPath calls and compares the two as text
 * through describe, so a mismatch prints every element. One table covers the commands: relative
 * and smooth forms, closing, separators, and the points where parsing stops. A second table covers
 * the number grammar through the points of a move. Two plain tests cover how path() maps a design
 * box onto a rect.
 */
#include "SVGShape.h"

#include <QPainterPath>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Elements as text, so that a failure shows the whole path.
std::string describe(const QPainterPath& path)
{
    // Each element prints as a letter and its point. A cubic is a C element holding the first
    // control point, followed by two data elements with no letter for the second control point and
    // the end. QPainterPath stores quadTo as a cubic, so quadratic segments compare as cubics too.
    QString text;
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        const char* kind = e.isMoveTo() ? "M" : e.isLineTo() ? "L" : e.isCurveTo() ? "C" : "";
        text += QStringLiteral("%1%2,%3 ").arg(QLatin1String(kind)).arg(e.x).arg(e.y);
    }
    return text.trimmed().toStdString();
}

QPainterPath build(const std::function<void(QPainterPath&)>& draw)
{
    QPainterPath path;
    // Winding fill, the rule that path() is expected to produce; describe does not print the fill
    // rule.
    path.setFillRule(Qt::WindingFill);
    draw(path);
    return path;
}

struct Case {
    const char* name;
    const char* d;
    std::function<void(QPainterPath&)> draw;
};

class SVGShapeParse : public ::testing::TestWithParam<Case> {};

TEST_P(SVGShapeParse, DrawsThePath)
{
    const Case& c = GetParam();
    EXPECT_EQ(describe(SVGShape::parse(QString::fromUtf8(c.d))), describe(build(c.draw)));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SVGShapeParse,
    ::testing::Values(Case{"NumbersAfterMoveDrawLines", "M10 20 30 40",
                           [](QPainterPath& p) {
                               p.moveTo(10, 20);
                               p.lineTo(30, 40);
                           }},
                      Case{"RelativeMoveRepeatsAsRelativeLine", "m10 20 5 5",
                           [](QPainterPath& p) {
                               // The pair after a relative move is a relative line: (10, 20) + (5,
                               // 5) = (15, 25).
                               p.moveTo(10, 20);
                               p.lineTo(15, 25);
                           }},
                      Case{"LeadingNumbersAreAnAbsoluteMove", "10 20 L 30 40",
                           [](QPainterPath& p) {
                               p.moveTo(10, 20);
                               p.lineTo(30, 40);
                           }},
                      Case{"HorizontalAndVertical", "M1 2 H 5 v 3 h-1 V 0",
                           [](QPainterPath& p) {
                               p.moveTo(1, 2);
                               p.lineTo(5, 2);
                               p.lineTo(5, 5);
                               p.lineTo(4, 5);
                               p.lineTo(4, 0);
                           }},
                      Case{"SmoothAfterCubicReflects", "M0 0 C 10 0, 20 10, 20 20 S 30 40, 40 40",
                           [](QPainterPath& p) {
                               p.moveTo(0, 0);
                               p.cubicTo(10, 0, 20, 10, 20, 20);
                               // The first control point is the previous second control (20, 10)
                               // reflected about the current point (20, 20), giving (20, 30).
                               p.cubicTo(20, 30, 30, 40, 40, 40);
                           }},
                      Case{"SmoothAfterSmoothReflects", "M0 0 S 10 10 20 0 S 30 -10 40 0",
                           [](QPainterPath& p) {
                               p.moveTo(0, 0);
                               // The first S has no earlier cubic, so its first control point is
                               // the current point (0, 0). The second S reflects (10, 10) about
                               // (20, 0), giving (30, -10).
                               p.cubicTo(0, 0, 10, 10, 20, 0);
                               p.cubicTo(30, -10, 30, -10, 40, 0);
                           }},
                      Case{"SmoothAfterQuadraticStartsAtCurrentPoint", "M0 0 Q 10 0 10 10 S 20 20 20 30",
                           [](QPainterPath& p) {
                               p.moveTo(0, 0);
                               p.quadTo(10, 0, 10, 10);
                               // A quadratic control point is not reflected into S; the first
                               // control point is the current point (10, 10).
                               p.cubicTo(10, 10, 20, 20, 20, 30);
                           }},
                      Case{"SmoothAfterLineStartsAtCurrentPoint", "M0 0 C 1 1 2 2 3 3 L 5 5 S 6 6 7 7",
                           [](QPainterPath& p) {
                               p.moveTo(0, 0);
                               p.cubicTo(1, 1, 2, 2, 3, 3);
                               p.lineTo(5, 5);
                               p.cubicTo(5, 5, 6, 6, 7, 7);
                           }},
                      Case{"RelativeCurveMeasuresFromSegmentStart", "M10 10 c 1 0 2 1 2 2",
                           [](QPainterPath& p) {
                               p.moveTo(10, 10);
                               // All three points are offsets from the segment's start (10, 10),
                               // not from one another.
                               p.cubicTo(11, 10, 12, 11, 12, 12);
                           }},
                      Case{"RelativeQuadratic", "M10 10 q 5 0 5 5",
                           [](QPainterPath& p) {
                               p.moveTo(10, 10);
                               p.quadTo(15, 10, 15, 15);
                           }},
                      Case{"UnsupportedCommandEndsThePath", "M0 0 L 10 10 A 5 5 0 0 1 20 20 L 30 30",
                           [](QPainterPath& p) {
                               p.moveTo(0, 0);
                               // The arc and everything after it are dropped, while the segments
                               // before it are kept.
                               p.lineTo(10, 10);
                           }},
                      Case{"LetterOutsideLatinEndsThePath", "M0 0 L 1 1 é 2 2",
                           [](QPainterPath& p) {
                               p.moveTo(0, 0);
                               p.lineTo(1, 1);
                           }},
                      Case{"MissingNumberDropsTheSegment", "M0 0 L 10", [](QPainterPath& p) { p.moveTo(0, 0); }},
                      Case{"CloseReturnsToSubpathStart", "M0,0L10,0l0,10z l 5 0",
                           [](QPainterPath& p) {
                               p.moveTo(0, 0);
                               p.lineTo(10, 0);
                               p.lineTo(10, 10);
                               p.closeSubpath();
                               // After z the current point is back at the subpath start (0, 0), so
                               // l 5 0 lands at (5, 0).
                               p.lineTo(5, 0);
                           }},
                      Case{"NumbersAfterCloseEndThePath", "M0 0 L 1 0 Z 5",
                           [](QPainterPath& p) {
                               p.moveTo(0, 0);
                               p.lineTo(1, 0);
                               p.closeSubpath();
                           }},
                      Case{"LineFeedsAndTabsSeparate", "M0\n0\tL\n3 4",
                           [](QPainterPath& p) {
                               p.moveTo(0, 0);
                               p.lineTo(3, 4);
                           }},
                      Case{"CarriageReturnLineFeedIsNoSeparator", "M0 0 L 1 1\r\nL 2 2",
                           [](QPainterPath& p) {
                               p.moveTo(0, 0);
                               // \r is not a separator, so parsing stops there and the second L is
                               // lost.
                               p.lineTo(1, 1);
                           }},
                      Case{"EmptyData", "", [](QPainterPath&) {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The number grammar, seen through the points of "M a b".
struct NumberCase {
    const char* name;
    const char* d;
    std::vector<QPointF> points;  // moveTo then lineTos; empty: nothing drawn
};

class SVGShapeNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SVGShapeNumbers, ReadsNumbers)
{
    const NumberCase& c = GetParam();
    const QPainterPath expected = build([&c](QPainterPath& p) {
        // The first point is the move and the rest are lines, as SVG reads the extra pairs after
        // M.
        for (std::size_t i = 0; i < c.points.size(); ++i)
            i == 0 ? p.moveTo(c.points[i]) : p.lineTo(c.points[i]);
    });
    EXPECT_EQ(describe(SVGShape::parse(QString::fromUtf8(c.d))), describe(expected));
}

// M10-5 splits at the minus and 1.2.3 at its second point. 1e, a lone - and a lone . all fail,
// ending the path after the pair read before them.
INSTANTIATE_TEST_SUITE_P(Grammar, SVGShapeNumbers,
                         ::testing::Values(NumberCase{"MinusAfterDigitsStartsANewNumber", "M10-5", {{10, -5}}},
                                           NumberCase{"SecondPointStartsANewNumber", "M1.2.3", {{1.2, 0.3}}},
                                           NumberCase{"TrailingAndLeadingPoints", "M1. .5", {{1, 0.5}}},
                                           NumberCase{"SignedExponent", "M-2e-3 +4E2", {{-0.002, 400}}},
                                           NumberCase{"ExponentWithoutDigitsFails", "M1 2 L 1e 5", {{1, 2}}},
                                           NumberCase{"LoneMinusFails", "M1 2 L - 5", {{1, 2}}},
                                           NumberCase{"LonePointFails", "M1 2 L . 5", {{1, 2}}},
                                           NumberCase{"ExponentLetterIsNoCommand", "M1 2 e 5", {{1, 2}}},
                                           NumberCase{"CommasAndSpacesMix", "M 1 , 2 ,3,4", {{1, 2}, {3, 4}}},
                                           NumberCase{"FullwidthDigitsAreNoNumber", "M1 2 L ３ 4", {{1, 2}}}),
                         [](const ::testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

TEST(SVGShape, StretchesTheDesignBoxWithoutMoving)
{
    // A 200 x 150 design box onto a 400 x 150 rect scales x by 2 and y by 1. The rect's origin
    // (30, 40) is not added, so (200, 150) maps to (400, 150).
    const QPainterPath path =
        SVGShape::path(QStringLiteral("M0 0 L200 150"), QSizeF(200, 150), QRectF(30, 40, 400, 150));
    const QPainterPath expected = build([](QPainterPath& p) {
        p.moveTo(0, 0);
        p.lineTo(400, 150);
    });
    EXPECT_EQ(describe(path), describe(expected));
    EXPECT_EQ(path.fillRule(), Qt::WindingFill);
}

TEST(SVGShape, EmptyDesignBoxDrawsNothing)
{
    // A design box of zero width is expected to give an empty path.
    EXPECT_TRUE(SVGShape::path(QStringLiteral("M0 0 L1 1"), QSizeF(0, 10), QRectF(0, 0, 10, 10)).isEmpty());
}

}
