#include "Kana.h"
#include "Markup.h"
#include "Romaji.h"

#include <benchmark/benchmark.h>

namespace {

// A course sentence of 40 characters with four ruby groups.
const QString sentence = QStringLiteral("{昨日|きのう}は {友達|ともだち}と {駅|えき}で {会|あ}いましたよ。");

void BM_MarkupParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Markup::parse(sentence));
}
BENCHMARK(BM_MarkupParse);

void BM_MoraKeys(benchmark::State& state)
{
    const QList<MarkupWord> words = Markup::parse(sentence).value().words;
    for (auto _ : state)
        benchmark::DoNotOptimize(Kana::keys(words));
}
BENCHMARK(BM_MoraKeys);

void BM_RomajiLine(benchmark::State& state)
{
    const QList<MarkupWord> words = Markup::parse(sentence).value().words;
    for (auto _ : state)
        benchmark::DoNotOptimize(Romaji::line(words));
}
BENCHMARK(BM_RomajiLine);

// What a screen pays to show one stored sentence with its romaji and grade it.
void BM_ParseKeysRomaji(benchmark::State& state)
{
    for (auto _ : state) {
        const auto line = Markup::parse(sentence);
        benchmark::DoNotOptimize(Kana::keys(line->words));
        benchmark::DoNotOptimize(Romaji::line(line->words));
    }
}
BENCHMARK(BM_ParseKeysRomaji);

}
