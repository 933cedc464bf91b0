#include "CourseLoader.h"
#include "QuestionOrder.h"

#include <benchmark/benchmark.h>

namespace {

const Course& shippedCourse()
{
    static const Course course =
        CourseLoader::load(CourseBundle{QStringLiteral(NALO_SOURCE_BUNDLE)}).value_or(Course{});
    return course;
}

// The question view asks for its order each time it is drawn: the last lesson of the
// shipped course is the longest search.
void BM_QuestionOptions(benchmark::State& state)
{
    const Course& course = shippedCourse();
    const QList<Lesson> lessons = course.allLessons();
    if (lessons.isEmpty()) {
        state.SkipWithError("the shipped course did not load");
        return;
    }
    const Lesson& lesson = lessons.last();
    for (auto _ : state)
        benchmark::DoNotOptimize(QuestionOrder::questionOptions(lesson, course));
}
BENCHMARK(BM_QuestionOptions)->Unit(benchmark::kMicrosecond);

}
