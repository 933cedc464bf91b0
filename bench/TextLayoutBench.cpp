// Laying out a line of Japanese with ruby: the write-on lays a line out again on every
// frame, so a layout over warm measuring caches must stay well under a millisecond.
#include "FontTextMeasurer.h"
#include "JapaneseText.h"
#include "JapaneseTextLayoutDriver.h"
#include "Markup.h"
#include "MeasureCache.h"
#include "Romaji.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>

#include <benchmark/benchmark.h>

Q_IMPORT_QML_PLUGIN(NaloPlugin)

namespace {

void ensureApp()
{
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "nalo-bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

// Twenty runs, most with readings, a number reading among them.
const QList<MarkupWord>& twentyRuns()
{
    static const QList<MarkupWord> words =
        Markup::parse(
            QStringLiteral(
                "{明日|あした}の {朝|あさ}は {七時|しちじ}に {駅|えき}の {前|まえ}で {友達|ともだち}と {会|あ}って、 "
                "{一緒|いっしょ}に {電車|でんしゃ}で {山|やま}の {上|うえ}の {古|ふる}い {お寺|おてら}まで {行|い}きます。 "
                "{3|さん}{時間|じかん}ぐらい {歩|ある}いて から、 {温泉|おんせん}に ゆっくり {入|はい}ります。"))
            .value()
            .words;
    return words;
}

JapaneseTextLayout::Layout layOut(MeasureCache& cache)
{
    return JapaneseTextLayout::layout(twentyRuns(), HorizontalAlignment::leading, {4}, false, true, true, 30, 400, 10,
                                      cache);
}

void BM_JapaneseLayoutWarm(benchmark::State& state)
{
    ensureApp();
    MeasureCache& cache = MeasureCache::shared();
    layOut(cache);
    const qreal width = qreal(state.range(0));
    for (auto _ : state) {
        const JapaneseTextLayout::Layout layout = layOut(cache);
        benchmark::DoNotOptimize(layout.lines.placements(width));
    }
    state.counters["runs"] = double(layOut(cache).runs.size());
}
BENCHMARK(BM_JapaneseLayoutWarm)->Arg(600)->Unit(benchmark::kMicrosecond);

// Fresh measuring tables on every iteration: every width is measured with the fonts
// (Qt's own glyph caches stay warm, as they do in the program after its first line).
void BM_JapaneseLayoutCold(benchmark::State& state)
{
    ensureApp();
    const qreal width = qreal(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto cache = std::make_unique<MeasureCache>(std::make_unique<FontTextMeasurer>());
        state.ResumeTiming();
        const JapaneseTextLayout::Layout layout = layOut(*cache);
        benchmark::DoNotOptimize(layout.lines.placements(width));
        state.PauseTiming();
        cache.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_JapaneseLayoutCold)->Arg(600)->Unit(benchmark::kMicrosecond);

// Breaking lines alone, as a resize does.
void BM_JapaneseLinePlacement(benchmark::State& state)
{
    ensureApp();
    const JapaneseTextLayout::Layout layout = layOut(MeasureCache::shared());
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.lines.placements(qreal(state.range(0))));
}
BENCHMARK(BM_JapaneseLinePlacement)->Arg(600)->Arg(6000)->Unit(benchmark::kMicrosecond);

// One frame of the write-on: the view takes a new progress and shows it (word states,
// colours, the styled romaji line); the line is not laid out again.
void BM_JapaneseTextWriteOnFrame(benchmark::State& state)
{
    ensureApp();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import Nalo\nJapaneseText { width: 600; size: 30 }", QUrl());
    std::unique_ptr<JapaneseText> view(qobject_cast<JapaneseText*>(component.create()));
    if (!view) {
        state.SkipWithError("the view could not be made");
        return;
    }
    view->setWords(twentyRuns());
    view->setRomaji(Romaji::line(twentyRuns()));
    view->forceLayout();
    double progress = 0;
    for (auto _ : state) {
        progress = progress >= 1 ? 0 : progress + 0.01;
        view->setWriteOn(JapaneseText::WriteOn{progress});
        view->forceLayout();
    }
}
BENCHMARK(BM_JapaneseTextWriteOnFrame)->Unit(benchmark::kMicrosecond);

}
