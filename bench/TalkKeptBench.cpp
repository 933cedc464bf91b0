// The phrases a finished Talk scene keeps for Review: each of the café's five phrases
// checked against the learner's twelve lines; and the main-thread part of the end.
#include "CourseBundle.h"
#include "CourseLoader.h"
#include "TalkSceneInfo.h"
#include "TalkSession.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

const Course& course()
{
    static const Course loaded = CourseLoader::load(CourseBundle{QStringLiteral(NALO_SOURCE_BUNDLE)}).value_or(Course{});
    return loaded;
}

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
    QStringList lines;
    const char* said[] = {"コーヒーください", "アイスティーをひとつ", "はい", "ミルクがお願いします", "砂糖はいりません",
                          "ここで食べます", "いいえ", "ケーキもください", "いくらですか", "カードで払います",
                          "ありがとう", "さようなら"};
    for (const char* line : said) lines.append(QString::fromUtf8(line));
    return lines;
}

// Lines at the 200-scalar cap, numbers and kana mixed.
QStringList longLines()
{
    QStringList lines;
    for (int i = 0; i < 12; ++i) {
        QString line;
        while (line.size() < 200) line += QString::fromUtf8("コーヒーを%1つとミルク%2円です").arg(i + 2).arg(580 + i);
        lines.append(line.left(200));
    }
    return lines;
}

void BM_TalkKeptPhrasesShortLines(benchmark::State& state)
{
    const QList<Phrase> phrases = cafePhrases();
    const QStringList lines = shortLines();
    const Lexicon lexicon = course().lexicon();
    for (auto _ : state) benchmark::DoNotOptimize(TalkSession::keptPhrases(phrases, lines, lexicon));
}
BENCHMARK(BM_TalkKeptPhrasesShortLines)->Unit(benchmark::kMillisecond);

void BM_TalkKeptPhrasesLinesAtTheCap(benchmark::State& state)
{
    const QList<Phrase> phrases = cafePhrases();
    const QStringList lines = longLines();
    const Lexicon lexicon = course().lexicon();
    for (auto _ : state) benchmark::DoNotOptimize(TalkSession::keptPhrases(phrases, lines, lexicon));
}
BENCHMARK(BM_TalkKeptPhrasesLinesAtTheCap)->Unit(benchmark::kMillisecond);

}
