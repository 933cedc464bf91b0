/*
 * Times three course tools on the built-in course, read from the source tree: validating it
 * against the loaded kanji list plus its variants, checking every text's readings, and building
 * one answer-report pair. The course and the kanji set sit in function-local statics, so they load
 * on the first call only and every benchmark shares them; loading stays outside the timed loops.
 */
#include "AnswerCompare.h"
#include "CourseLoader.h"
#include "CourseValidator.h"
#include "Joyo.h"
#include "ReadingCheck.h"

#include <benchmark/benchmark.h>

namespace {

// The built-in course, from the source tree.
const Course& builtInCourse()
{
    static const Course course = CourseLoader::load(CourseBundle{QStringLiteral(NALO_SOURCE_BUNDLE)}).value();
    return course;
}

const QSet<QString>& builtInJoyo()
{
    // The allowed set is the union of the bundle's list and the extra variants.
    static const QSet<QString> set = Joyo::load(CourseBundle{QStringLiteral(NALO_SOURCE_BUNDLE)}) + Joyo::variants();
    return set;
}

void BM_ValidateBuiltInCourse(benchmark::State& state)
{
    const Course& course = builtInCourse();
    const QSet<QString>& allowed = builtInJoyo();
    for (auto _ : state)
        benchmark::DoNotOptimize(CourseValidator::validate(course, allowed));
}
BENCHMARK(BM_ValidateBuiltInCourse)->Unit(benchmark::kMillisecond);

// MeCab on every course text.
void BM_ReadingCheckBuiltInCourse(benchmark::State& state)
{
    const Course& course = builtInCourse();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadingCheck::check(course, {}));
}
BENCHMARK(BM_ReadingCheckBuiltInCourse)->Unit(benchmark::kMillisecond);

// One typical pair of the answer report, the heard text read by the analyzer.
void BM_AnswerReportPair(benchmark::State& state)
{
    // The lexicon is built once, outside the loop, so only the report itself is timed.
    const Lexicon lexicon = builtInCourse().lexicon();
    // One pair as a single JSON line ending in a newline.
    const QString input = QString::fromUtf8(
        R"({"id":"u3-l1-m1","expected":"ホットコーヒー を ください。","heard":"ホットコーヒーをください"})"
        "\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(AnswerCompare::run(input, lexicon, false));
}
BENCHMARK(BM_AnswerReportPair)->Unit(benchmark::kMicrosecond);

}
