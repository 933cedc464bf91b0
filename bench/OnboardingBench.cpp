#include "PathTrim.h"
#include "SVGShape.h"
#include "WordmarkArt.h"

#include <benchmark/benchmark.h>

// Everything the title beat computes for one frame: the wordmark's values, its tail
// and the three wisps.
static void OnboardingFrameValues(benchmark::State& state)
{
    double t = 0;
    for (auto _ : state) {
        t = t > 12 ? 0 : t + 1.0 / 60;
        benchmark::DoNotOptimize(WordmarkArt::timing(false, t));
        benchmark::DoNotOptimize(WordmarkArt::tail(false, t));
        for (int i = 0; i < 3; ++i) benchmark::DoNotOptimize(WordmarkArt::wisp(i, t, false));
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
