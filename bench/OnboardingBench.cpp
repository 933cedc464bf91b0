#include "FontTextMeasurer.h"
#include "OnboardingArt.h"
#include "OnboardingTileRow.h"
#include "PathTrim.h"
#include "SVGShape.h"
#include "WordmarkArt.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

void ensureOnboardingApp()
{
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "nalo-bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

// The onboarding's lines as its column lays them out.
const QStringList& onboardingLines()
{
    static const QStringList lines = {
        QStringLiteral("コーヒー を ください。"), QStringLiteral("ホット で お{願|ねが}いします。"),
        QStringLiteral("いらっしゃいませ。"), QStringLiteral("ホット と アイス、 どちら に しますか？")};
    return lines;
}
const OnboardingTileRow::Style columnStyle{48, 22, 11, 393, 16, 0.74};

}

// A row laid out for the first time: fresh fonts and a fresh row cache each time.
static void OnboardingTileRowCold(benchmark::State& state)
{
    ensureOnboardingApp();
    const QString line = onboardingLines().at(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto measures = std::make_unique<MeasureCache>(std::make_unique<FontTextMeasurer>());
        QHash<QString, OnboardingTileRow> rows;
        state.ResumeTiming();
        benchmark::DoNotOptimize(OnboardingTileRow::layout(line, columnStyle, 1, *measures, rows));
    }
}
BENCHMARK(OnboardingTileRowCold)->DenseRange(0, 3);

// The same row again, from the process's cache.
static void OnboardingTileRowCached(benchmark::State& state)
{
    ensureOnboardingApp();
    const QString line = onboardingLines().at(state.range(0));
    OnboardingTileRow::layout(line, columnStyle, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(OnboardingTileRow::layout(line, columnStyle, 1));
}
BENCHMARK(OnboardingTileRowCached)->DenseRange(0, 3);

// Everything the drawings compute for one frame: the wordmark's values and its tail,
// the three wisps, the checking dots, a line wave's 40 bar colours and the live wave's
// 26 bar heights.
static void OnboardingFrameValues(benchmark::State& state)
{
    double t = 0;
    for (auto _ : state) {
        t = t > 12 ? 0 : t + 1.0 / 60;
        benchmark::DoNotOptimize(WordmarkArt::timing(false, t));
        benchmark::DoNotOptimize(WordmarkArt::tail(false, t));
        for (int i = 0; i < 3; ++i) {
            benchmark::DoNotOptimize(WordmarkArt::wisp(i, t, false));
            benchmark::DoNotOptimize(OnboardingArt::checkingDotOpacity(i, t));
        }
        for (int i = 0; i < 40; ++i)
            benchmark::DoNotOptimize(OnboardingArt::lineWaveColor(i, 40, t, 2.5));
        for (int i = 0; i < 26; ++i)
            benchmark::DoNotOptimize(OnboardingArt::liveWaveHeight(i, 26, 0.6, t));
    }
}
BENCHMARK(OnboardingFrameValues);

// The write-on cut of the name, once per frame while it writes.
static void OnboardingWordmarkTrim(benchmark::State& state)
{
    const QPainterPath main = SVGShape::parse(WordmarkArt::mainPath());
    double f = 0;
    for (auto _ : state) {
        f = f > 1 ? 0 : f + 0.01;
        benchmark::DoNotOptimize(PathTrim::trimmed(main, f));
    }
}
BENCHMARK(OnboardingWordmarkTrim);
