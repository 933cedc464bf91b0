#include "HearRowModel.h"
#include "OnboardingMarks.h"
#include "OnboardingTileRow.h"
#include "StageGeometry.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void ensureStageApp()
{
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "nalo-bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

const QString orderLine = QStringLiteral("ホット の コーヒー を ください。");
const QString answerLine = QStringLiteral("ホット で お{願|ねが}いします。");
const OnboardingTileRow::Style wideRow{72, 34, 18, 1000, 80, 0.7};

}

// One frame of the order beat at its busiest: four tiles in flight, the partner's card
// greying at the top left, the learner's card, the badge and the hold button. The ages
// of the marks are read from the run's marks as every frame does.
static void OnboardingStageBusyFrame(benchmark::State& state)
{
    ensureStageApp();
    Scheduler& clock = Scheduler::monotonic();
    OnboardingMarks marks(clock);
    const Instant now = clock.now();
    const auto ago = [&](const char* key, double seconds) {
        marks.set(QString::fromLatin1(key), now - std::chrono::round<Duration>(std::chrono::duration<double>(seconds)));
    };
    ago("appear", 60), ago("name", 60), ago("promise", 50), ago("hearHer", 40), ago("cardTop", 20);
    ago("yourOrder", 20), ago("talk", 20), ago("y", 12), ago("yEnd", 10), ago("pressedOnce", 6);
    ago("press", 3), ago("release", 1.2), ago("tiles1", 0.6), ago("l1", 38), ago("l1End", 35);

    StageSnapshot s;
    s.beat = OnboardingFlow::Beat::yourOrder;
    s.lineHeard = true;
    s.outcome = SpeechOutcome::Kind::understood;
    s.orderWords = 4;
    s.hasOrderPhrase = s.hasAnswerPhrase = true;
    s.orderRow = OnboardingTileRow::layout(orderLine, wideRow, 1);
    s.orderSmall = OnboardingTileRow::layout(orderLine, wideRow, wideRow.shrunk);
    s.answerRow = OnboardingTileRow::layout(answerLine, wideRow, 1);
    s.answerSmall = OnboardingTileRow::layout(answerLine, wideRow, wideRow.shrunk);
    s.heights.insert(QStringLiteral("her.0.true"), 180);
    s.heights.insert(QStringLiteral("yours.0"), 230);
    s.cupRest = CupRest{{618, 544}, 0.9};
    s.wall = 262;

    for (auto _ : state) {
        s.readAges(marks, now);
        StageFrame frame = StageGeometry::frame(s);
        benchmark::DoNotOptimize(frame);
    }
    state.counters["tiles"] = double(StageGeometry::frame(s).orderTiles.size());
}
BENCHMARK(OnboardingStageBusyFrame);

// The hear rows' shared tile style, asked on every frame of the beat: from the cache.
static void OnboardingHearRowTileStyle(benchmark::State& state)
{
    ensureStageApp();
    const QStringList texts{orderLine, answerLine};
    HearRowModel::tileStyle(true, texts);
    for (auto _ : state)
        benchmark::DoNotOptimize(HearRowModel::tileStyle(true, texts));
}
BENCHMARK(OnboardingHearRowTileStyle);
