// The phrases a finished Talk scene keeps for Review: each of the café's five phrases
// checked against the learner's twelve lines; and the main-thread part of the end.
#include "AppModel.h"
#include "AudioSession.h"
#include "CourseBundle.h"
#include "CourseLoader.h"
#include "FakeAudioSink.h"
#include "MemoryUserDefaults.h"
#include "TakeStore.h"
#include "TalkSceneInfo.h"
#include "TalkServices.h"
#include "TalkSession.h"
#include "TestScheduler.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// The shipped course is loaded once; a failed load leaves an empty Course, and the benchmarks then
// run on no phrases.
const Course& course()
{
    static const Course loaded =
        CourseLoader::load(CourseBundle{QStringLiteral(NALO_SOURCE_BUNDLE)}).value_or(Course{});
    return loaded;
}

// The catalog is searched for the scene with id "cafe"; ids the course does not have are skipped,
// so the list can be shorter than the scene's.
QList<Phrase> cafePhrases()
{
    QList<Phrase> phrases;
    for (const TalkSceneInfo& scene : TalkSceneInfo::catalog())
        if (scene.id == QLatin1String("cafe"))
            for (const QString& id : scene.phraseIDs)
                if (const auto phrase = course().phrase(id)) phrases.append(*phrase);
    return phrases;
}

// Twelve short lines a learner says in the café, none saying the phrases exactly.
QStringList shortLines()
{
    // The lines are given as UTF-8 and converted one by one.
    QStringList lines;
    const char* said[] = {"コーヒーください", "アイスティーをひとつ", "はい",       "ミルクがお願いします",
                          "砂糖はいりません", "ここで食べます",       "いいえ",     "ケーキもください",
                          "いくらですか",     "カードで払います",     "ありがとう", "さようなら"};
    for (const char* line : said)
        lines.append(QString::fromUtf8(line));
    return lines;
}

// Lines at the 200-scalar cap, numbers and kana mixed.
QStringList longLines()
{
    QStringList lines;
    for (int i = 0; i < 12; ++i) {
        QString line;
        // The template is repeated with i + 2 and 580 + i until the line reaches 200 characters;
        // for i = 0 each copy reads "コーヒーを2つとミルク580円です".
        while (line.size() < 200)
            line += QString::fromUtf8("コーヒーを%1つとミルク%2円です").arg(i + 2).arg(580 + i);
        // Cutting to 200 can end a line in the middle of a copy.
        lines.append(line.left(200));
    }
    return lines;
}

void BM_TalkKeptPhrasesShortLines(benchmark::State& state)
{
    const QList<Phrase> phrases = cafePhrases();
    const QStringList lines = shortLines();
    // The lexicon is taken once, before the timed loop.
    const Lexicon lexicon = course().lexicon();
    for (auto _ : state)
        benchmark::DoNotOptimize(TalkSession::keptPhrases(phrases, lines, lexicon));
}
BENCHMARK(BM_TalkKeptPhrasesShortLines)->Unit(benchmark::kMillisecond);

void BM_TalkKeptPhrasesLinesAtTheCap(benchmark::State& state)
{
    const QList<Phrase> phrases = cafePhrases();
    const QStringList lines = longLines();
    const Lexicon lexicon = course().lexicon();
    for (auto _ : state)
        benchmark::DoNotOptimize(TalkSession::keptPhrases(phrases, lines, lexicon));
}
BENCHMARK(BM_TalkKeptPhrasesLinesAtTheCap)->Unit(benchmark::kMillisecond);

}

namespace {

// Makes the offscreen GUI application once, as the other benchmark files do.
void ensureApp()
{
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "nalo-bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

// What the learner waits for when a scene ends: everything of TalkSession::finish that
// runs on the main thread (the answer checks go to a worker, not measured here).
void BM_TalkFinishOnTheMainThread(benchmark::State& state)
{
    ensureApp();
    QTemporaryDir dir;
    MemoryUserDefaults defaults;
    TestScheduler scheduler;  // never run: the checks' task is started, not run
    AudioSession audio(scheduler);
    LaunchOptions options;
    // Muted, with the fake Talk switched on and the microphone marked granted.
    options.mute = true;
    options.fakeTalk = true;
    options.mic = QStringLiteral("granted");
    AppModel app(
        options, course(), defaults, ProgressStore{dir.path() + QStringLiteral("/progress.json"), {}},
        TakeStore(dir.path() + QStringLiteral("/takes")), Calendar{}, [] { return Date{700000000}; },
        AppModel::Platform{scheduler, audio, std::make_shared<FakeAudioSink>(scheduler),
                           CourseAudio(QUrl::fromLocalFile(dir.path() + QStringLiteral("/audio")))});
    // Each short line is followed by a partner's "はい。", giving 24 entries numbered 0 to 23 by
    // entries.size(); only learner entries carry true as their last field.
    QList<TalkSession::Entry> entries;
    for (const QString& line : shortLines()) {
        entries.append(
            TalkSession::Entry{entries.size(), TalkSession::Entry::Role::learner, line, std::nullopt, {}, {}, true});
        entries.append(TalkSession::Entry{entries.size(),
                                          TalkSession::Entry::Role::partner,
                                          QStringLiteral("はい。"),
                                          QStringLiteral("Yes."),
                                          {},
                                          {},
                                          false});
    }
    // Making the session and tearing it down are untimed; only finish(true) is measured.
    for (auto _ : state) {
        state.PauseTiming();
        // A new session for each iteration, so every finish ends a scene just begun with the same
        // entries.
        std::unique_ptr<TalkSession> session = TalkServices::makeSession(app, QStringLiteral("cafe"));
        session->beginScene();
        session->setEntries(entries);
        state.ResumeTiming();
        session->finish(true);
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TalkFinishOnTheMainThread)->Unit(benchmark::kMicrosecond);

}
