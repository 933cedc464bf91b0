/*
 * Checks the navigation value types. Tab raw names parse only on an exact match and round-trip,
 * and only the review tab shows a badge, only for a positive count. Grid column counts step at
 * width thresholds, routes compare and hash by case and value, and launch options ignore the
 * command line.
 */
#include "AppTab.h"
#include "LaunchOptions.h"
#include "Route.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(AppTab, RawValuesAreExact)
{
    EXPECT_EQ(AppTabs::fromRawValue(QStringLiteral("talk")), AppTab::talk);
    // Matching is exact in case and in spaces, so both "Speak" here and " talk" below fail.
    EXPECT_EQ(AppTabs::fromRawValue(QStringLiteral("Speak")), std::nullopt);
    EXPECT_EQ(AppTabs::fromRawValue(QStringLiteral(" talk")), std::nullopt);
    for (const AppTab tab : AppTabs::allCases())
        EXPECT_EQ(AppTabs::fromRawValue(AppTabs::rawValue(tab)), tab);
    // The order of allCases is fixed: speak, talk, review.
    EXPECT_EQ(AppTabs::allCases(), (QList<AppTab>{AppTab::speak, AppTab::talk, AppTab::review}));
}

TEST(AppTab, OnlyReviewWithSomethingDueHasABadge)
{
    EXPECT_EQ(AppTabs::badge(AppTab::review, 3), QStringLiteral("3"));
    EXPECT_EQ(AppTabs::badge(AppTab::review, 12), QStringLiteral("12"));
    EXPECT_EQ(AppTabs::badge(AppTab::review, 0), std::nullopt);
    EXPECT_EQ(AppTabs::badge(AppTab::review, -2), std::nullopt);
    EXPECT_EQ(AppTabs::badge(AppTab::speak, 5), std::nullopt);
    EXPECT_EQ(AppTabs::badge(AppTab::talk, 5), std::nullopt);
}

TEST(GridColumns, Widths)
{
    // The pairs straddle each threshold: 883.9 gives 2 and 884 gives 3, while 1163.9 gives 3 and
    // 1164 gives 4. Widths far beyond, like 2000, stay at 4, and zero gives 2.
    const std::pair<double, qint64> cases[] = {{900, 3},   {1000, 3}, {1180, 4},   {700, 2},  {2000, 4}, {0, 2},
                                               {883.9, 2}, {884, 3},  {1163.9, 3}, {1164, 4}, {1199, 4}, {1200, 4}};
    for (const auto& [width, columns] : cases) {
        SCOPED_TRACE(width);
        EXPECT_EQ(gridColumns(width), columns);
    }
}

TEST(Route, EqualOnlyForTheSameCaseAndValue)
{
    EXPECT_NE(Route::unit(2), Route::unit(3));
    EXPECT_NE(Route::lesson(QStringLiteral("x")), Route::talk(QStringLiteral("x")));
    EXPECT_EQ(Route::lesson(QStringLiteral("x")), Route::lesson(QStringLiteral("x")));
    // The duplicate unit(2) collapses in the set, so Route's hash must agree with its equality;
    // two entries remain.
    const QSet<Route> routes{Route::unit(2), Route::unit(2), Route::talk(QStringLiteral("x"))};
    EXPECT_EQ(routes.size(), 2);
}

TEST(LaunchOptions, ArgumentsChangeNothing)
{
    // Even arguments that look like a screen and a fresh-start flag produce default options.
    EXPECT_EQ(LaunchOptions(QStringList{QStringLiteral("amvi"), QStringLiteral("--screen"), QStringLiteral("review"),
                                        QStringLiteral("-fresh")}),
              LaunchOptions{});
    EXPECT_EQ(LaunchOptions::current(), LaunchOptions{});
    EXPECT_FALSE(LaunchOptions::current().screen);
    EXPECT_FALSE(LaunchOptions::current().fresh);
}

}
