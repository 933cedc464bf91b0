#include "OnboardingArt.h"
#include "OnboardingTileRow.h"
#include "PorcelainCupPainting.h"
#include "TileRowLayout.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

TEST(CheckingDots, APulseRunsLeftToRightTwoPointFourTimesASecond)
{
    // Each dot peaks (opacity 1) a little after the one on its left.
    double previousPeak = -1;
    for (int i = 0; i < 3; ++i) {
        const double peak = (0.25 + 0.18 * i) / 2.4;
        EXPECT_NEAR(OnboardingArt::checkingDotOpacity(i, peak), 1, 1e-12) << i;
        EXPECT_GT(peak, previousPeak);
        previousPeak = peak;
    }
    for (const double t : {-1000.0, -0.7, -0.1, 0.0, 0.33, 1.9, 12.3}) {
        for (int i = 0; i < 3; ++i) {
            const double opacity = OnboardingArt::checkingDotOpacity(i, t);
            EXPECT_GE(opacity, 0.35) << t;
            EXPECT_LE(opacity, 1.0) << t;
            // Before checking begins the pulse runs on the same beat (a negative phase wraps).
            EXPECT_NEAR(OnboardingArt::checkingDotOpacity(i, t + 1 / 2.4), opacity, 1e-9) << t << " " << i;
        }
    }
    EXPECT_NEAR(OnboardingArt::checkingDotOpacity(0, -0.5 / 2.4), OnboardingArt::checkingDotOpacity(0, 0.5 / 2.4),
                1e-9);
}

TEST(LineWave, BarsFillAsTheLinePlaysAndFadeAfterIt)
{
    const QColor grey(0xDC, 0xE0, 0xE7);
    const QColor accent(0x1C, 0x4E, 0xD8);
    const QColor faded(0xC8, 0xCE, 0xD8);
    const int n = 40;
    const double seconds = 2;
    const auto count = [&](double t, const QColor& colour) {
        int found = 0;
        for (int i = 0; i < n; ++i)
            found += OnboardingArt::lineWaveColor(i, n, t, seconds).rgb() == colour.rgb();
        return found;
    };
    EXPECT_EQ(count(-0.5, grey), n);
    EXPECT_EQ(count(0, grey), n);
    // Halfway: the first half is accent blue, in order.
    EXPECT_EQ(count(1, accent), n / 2);
    EXPECT_EQ(OnboardingArt::lineWaveColor(19, n, 1, seconds).rgb(), accent.rgb());
    EXPECT_EQ(OnboardingArt::lineWaveColor(20, n, 1, seconds).rgb(), grey.rgb());
    // Played through: blue until 0.3 s after the end, then easing to faded blue by 0.8 s.
    EXPECT_EQ(count(2.3, accent), n);
    const QColor between = OnboardingArt::lineWaveColor(0, n, 2.55, seconds);
    EXPECT_GT(between.red(), accent.red());
    EXPECT_LT(between.red(), faded.red());
    EXPECT_EQ(count(2.8, faded), n);
    // A line without a length never fills.
    EXPECT_EQ(OnboardingArt::lineWaveColor(0, n, 5, 0).rgb(), grey.rgb());

    EXPECT_EQ(OnboardingArt::lineWords(QStringLiteral("コーヒー を お{願|ねが}いします")), 3);
    EXPECT_EQ(OnboardingArt::lineWords(QString()), 1);
}

TEST(LiveWave, MiddleBarsStandTallestAndSilenceLeavesStubs)
{
    for (int i = 0; i < 26; ++i)
        EXPECT_DOUBLE_EQ(OnboardingArt::liveWaveHeight(i, 26, 0, 1.7), 4);
    for (const double t : {0.0, 0.4, 1.3}) {
        for (int i = 0; i < 26; ++i) {
            const double h = OnboardingArt::liveWaveHeight(i, 26, 1, t);
            EXPECT_GE(h, 4 + 0.55 * 0.55 * 38 - 1e-9);
            EXPECT_LE(h, 4 + 38 + 1e-9);
        }
    }
    // At the top of its own flicker each bar stands lower the farther it is from the middle.
    const auto peak = [](int i) { return OnboardingArt::liveWaveHeight(i, 26, 1, (M_PI / 2 - 2.1 * i) / 11); };
    EXPECT_NEAR(peak(12), peak(13), 1e-9);
    for (int i = 0; i < 12; ++i) {
        EXPECT_LT(peak(i), peak(i + 1)) << i;
        EXPECT_NEAR(peak(i), peak(25 - i), 1e-9) << i;
    }
    EXPECT_NEAR(peak(0), 4 + (1 - 12.5 / 13 * 0.45) * 38, 1e-9);
    EXPECT_NEAR(OnboardingArt::liveWaveBarWidth(260, 26), (260 - 100) / 26.0, 1e-12);
    EXPECT_EQ(OnboardingArt::liveWaveBarWidth(60, 26), 2);
}

TEST(WordTile, ShowsTheWrittenWordAndSaysWhenItWasHeardDifferently)
{
    struct Case {
        QString word;
        bool off;
        QString text;
        QString label;
    };
    const QList<Case> cases = {
        {QStringLiteral("お{水|みず}"), false, QStringLiteral("お水"), QStringLiteral("お水")},
        {QStringLiteral("コーヒー"), true, QStringLiteral("コーヒー"), QStringLiteral("コーヒー, heard differently")},
        // Markup that does not parse is shown as written.
        {QStringLiteral("お{水"), true, QStringLiteral("お{水"), QStringLiteral("お{水, heard differently")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OnboardingArt::tileText(c.word), c.text) << c.word.toStdString();
        EXPECT_EQ(OnboardingArt::tileLabel(c.word, c.off), c.label) << c.word.toStdString();
    }
    // A size between whole pixels is set larger and drawn scaled down to it.
    EXPECT_EQ(OnboardingArt::tileFont(34).pixelSize(), 34);
    EXPECT_EQ(OnboardingArt::tileFontScale(34), 1);
    EXPECT_NEAR(OnboardingArt::tileFont(20.5).pixelSize() * OnboardingArt::tileFontScale(20.5), 20.5, 1e-9);
}

TEST(TileRowLayout, GivesTheCachedRowForItsStyleAndScale)
{
    TileRowLayout layout;
    int changed = 0;
    QObject::connect(&layout, &TileRowLayout::changed, [&] { ++changed; });
    layout.setText(QStringLiteral("コーヒー を ください"));
    EXPECT_EQ(layout.count(), 0) << "no style yet";
    EXPECT_EQ(layout.words().size(), 3);
    layout.setStyleHeight(72);
    layout.setStyleFontSize(34);
    layout.setPadding(18);
    layout.setCanvas(1000);
    layout.setMargin(80);
    layout.setShrunk(0.7);
    const OnboardingTileRow::Style wide{72, 34, 18, 1000, 80, 0.7};
    EXPECT_EQ(layout.row(), OnboardingTileRow::layout(QStringLiteral("コーヒー を ください"), wide, 1));
    EXPECT_EQ(layout.count(), 3);
    layout.setScale(0.7);
    EXPECT_EQ(layout.row(), OnboardingTileRow::layout(QStringLiteral("コーヒー を ください"), wide, 0.7));
    EXPECT_NEAR(layout.height(), 72 * 0.7, 1e-9);
    const int before = changed;
    layout.setScale(0.7);
    EXPECT_EQ(changed, before);
}

TEST(PorcelainCup, PaintsItsDesignBoxStretchedToTheSpace)
{
    const auto paint = [](QSize size) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        PorcelainCupPainting::draw(painter, size);
        painter.end();
        return image;
    };
    const auto near = [](QRgb got, QColor want) {
        return std::abs(qRed(got) - want.red()) <= 3 && std::abs(qGreen(got) - want.green()) <= 3
               && std::abs(qBlue(got) - want.blue()) <= 3 && qAlpha(got) == 255;
    };
    // At 4 : 3, at twice the size, and stretched to twice the width: the same points of
    // the design box land on the coffee, the bowl's face, the saucer and nothing.
    for (const QSize size : {QSize(200, 150), QSize(400, 300), QSize(400, 150)}) {
        const QImage image = paint(size);
        const double sx = size.width() / 200.0;
        const double sy = size.height() / 150.0;
        const auto at = [&](double x, double y) { return image.pixel(int(x * sx), int(y * sy)); };
        EXPECT_TRUE(near(at(100, 46), QColor(0x2A, 0x23, 0x20))) << size.width();
        EXPECT_TRUE(near(at(80, 100), QColor(252, 253, 253))) << QColor(at(80, 100)).name().toStdString();
        EXPECT_TRUE(near(at(24, 128), QColor(0xF6, 0xF8, 0xFA))) << QColor(at(24, 128)).name().toStdString();
        // The flower's blue centre, and clear space beside the cup.
        EXPECT_GT(qBlue(at(100, 78)), qRed(at(100, 78)) + 60);
        EXPECT_EQ(qAlpha(at(4, 4)), 0);
        EXPECT_EQ(qAlpha(at(196, 20)), 0);
    }
}
