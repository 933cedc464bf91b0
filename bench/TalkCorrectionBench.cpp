// The marks under a Talk correction at the largest size they are worked out for (400
// comparable characters on each side) and at a typical size, and the heard words that
// spell a correction's said text in a 200-scalar heard line.
#include "CorrectionMatching.h"
#include "Markup.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// Kana in a fixed, varied order; `words` of four characters each, space-separated.
QString kanaLine(int characters, int seed)
{
    static const QString kana =
        QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん");
    QString out;
    for (int i = 0; i < characters; ++i) {
        if (i > 0 && i % 4 == 0) out += u' ';
        out += kana[(i * 7 + seed * 13 + i / 5) % kana.size()];
    }
    return out;
}

void correctionMarksAtTheBound(benchmark::State& state)
{
    const QString said = kanaLine(CorrectionMatching::maxComparable, 1);
    const QString better = kanaLine(CorrectionMatching::maxComparable, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(CorrectionMatching::correctionMarks(said, better));
}
BENCHMARK(correctionMarksAtTheBound)->Unit(benchmark::kMicrosecond);

void correctionMarksTypical(benchmark::State& state)
{
    const QString said = QStringLiteral("みず を ください");
    const QString better = QStringLiteral("お{水|みず} を ください。");
    for (auto _ : state)
        benchmark::DoNotOptimize(CorrectionMatching::correctionMarks(said, better));
}
BENCHMARK(correctionMarksTypical)->Unit(benchmark::kMicrosecond);

void saidWordsInAHeardLine(benchmark::State& state)
{
    // 200 scalars: 160 kana in words of four and their spaces; the said text is the end.
    const QString heardText = kanaLine(160, 3);
    const QList<MarkupWord> heard = Markup::displayLine(heardText)->words;
    QStringList last;
    for (qsizetype i = heard.size() - 3; i < heard.size(); ++i)
        last.append(heard[i].text());
    const TalkCorrection correction{last.join(u' '), QStringLiteral("はい"), QStringLiteral("Say it so.")};
    const QList<TalkSession::Entry> entries{
        {0, TalkSession::Entry::Role::learner, heardText, std::nullopt, heard, {correction}, true}};
    for (auto _ : state)
        benchmark::DoNotOptimize(CorrectionMatching::saidWords(correction, entries));
}
BENCHMARK(saidWordsInAHeardLine)->Unit(benchmark::kMicrosecond);

}
