/*
 * Tests how ProbeMark reports item frames to a LayoutProbe. A Reporter sends the name with its
 * rect, then "pt." with a square of the point size, or "ink." with the ink colour when one is
 * given. It skips a report equal to the last one it sent. In QML, a ProbeMark reports its parent's
 * window frame only while the view environment has a probe installed, and several moves give one
 * report per settle.
 */
#include "LayoutProbe.h"
#include "ProbeMark.h"
#include "QmlFixture.h"
#include "Theme.h"
#include "ViewEnvironment.h"

#include <gtest/gtest.h>

namespace {

struct Report {
    QString name;
    QRectF rect;
};

// Collects every report the probe emits, in order, for the tests to compare.
class ProbeReports : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureTestApplication();
        QObject::connect(&probe, &LayoutProbe::report, [this](const QString& name, const QRectF& rect) {
            reports.append({name, rect});
        });
    }
    QStringList names() const
    {
        QStringList out;
        for (const Report& r : reports)
            out.append(r.name);
        return out;
    }
    LayoutProbe probe;
    QList<Report> reports;
};

TEST_F(ProbeReports, FramesSizesAndRepeats)
{
    ProbeMark::Reporter reporter;
    // An empty name sends nothing.
    reporter.report(&probe, QString(), QRectF(1, 2, 3, 4), 17);
    EXPECT_TRUE(reports.isEmpty());  // an empty name never reports

    reporter.report(&probe, QStringLiteral("title"), QRectF(1, 2, 3, 4), 17);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0].name, QStringLiteral("title"));
    EXPECT_EQ(reports[0].rect, QRectF(1, 2, 3, 4));
    EXPECT_EQ(reports[1].name, QStringLiteral("pt.title"));
    // The point size goes out as a square at the origin.
    EXPECT_EQ(reports[1].rect, QRectF(0, 0, 17, 17));

    reporter.report(&probe, QStringLiteral("title"), QRectF(1, 2, 3, 4), 17);
    EXPECT_EQ(reports.size(), 2);  // unchanged: not again
    // A changed rect sends again; without points there is no "pt." report.
    reporter.report(&probe, QStringLiteral("title"), QRectF(1, 2, 3, 5), std::nullopt);
    EXPECT_EQ(names(), (QStringList{"title", "pt.title", "title"}));
    // A null probe sends nothing.
    reporter.report(nullptr, QStringLiteral("title"), QRectF(9, 9, 9, 9), 17);
    EXPECT_EQ(reports.size(), 3);
}

TEST_F(ProbeReports, InkComponents)
{
    ProbeMark::Reporter reporter;
    // The ink colour arrives as numbers in the rect's x, y, width and height.
    reporter.report(&probe, QStringLiteral("body"), QRectF(0, 0, 10, 10), std::nullopt, Theme::ink());
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[1].name, QStringLiteral("ink.body"));
    EXPECT_NEAR(reports[1].rect.x(), 0.114, 0.001);
    EXPECT_NEAR(reports[1].rect.y(), 0.114, 0.001);
    EXPECT_NEAR(reports[1].rect.width(), 0.122, 0.001);
    EXPECT_NEAR(reports[1].rect.height(), 1, 0.001);
}

TEST_F(ProbeReports, MarkedItemReportsItsWindowFrameWhileAProbeIsInstalled)
{
    QmlFixture qml;
    std::unique_ptr<QQuickItem> root(
        qml.create<QQuickItem>("Item { width: 300; height: 200\n"
                               "  Item { objectName: \"box\"; x: 10; y: 20\n"
                               "    Rectangle { objectName: \"marked\"; x: 5; y: 6; width: 40; height: 30\n"
                               "      ProbeMark { name: \"card.title\"; points: 13 } } } }"));
    ASSERT_TRUE(root);
    QmlFixture::settle();
    EXPECT_TRUE(reports.isEmpty());  // no probe yet

    ViewEnvironment::of(root.get())->setLayoutProbe(&probe);
    QmlFixture::settle();
    EXPECT_EQ(names(), (QStringList{"card.title", "pt.card.title"}));
    // The frame is in window coordinates: the box at (10, 20) plus the rectangle at (5, 6) gives
    // (15, 26).
    EXPECT_EQ(reports[0].rect, QRectF(15, 26, 40, 30));

    // Moving an ancestor moves the frame; several moves in one pass give one report.
    QQuickItem* box = root->findChild<QQuickItem*>(QStringLiteral("box"));
    // Two moves before one settle give a single report pair at (55, 66).
    box->setX(50);
    box->setY(60);
    QmlFixture::settle();
    ASSERT_EQ(reports.size(), 4);
    EXPECT_EQ(reports[2].rect, QRectF(55, 66, 40, 30));
    QmlFixture::settle();
    EXPECT_EQ(reports.size(), 4);

    // Once the probe is reset, moves report nothing.
    ViewEnvironment::of(root.get())->resetLayoutProbe();
    box->setX(0);
    QmlFixture::settle();
    EXPECT_EQ(reports.size(), 4);
}

}
