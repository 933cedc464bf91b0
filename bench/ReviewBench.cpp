// Building Review runs over a large deck, and one understand card's distractor choice.
#include "CourseLoader.h"
#include "LearnerProgress.h"
#include "ReviewSession.h"

#include <benchmark/benchmark.h>

namespace {

// 5,000 phrases in 50 units of four lessons, every unit open; both cards of every
// phrase in the deck, three quarters of them due.
struct LargeDeck {
    // The deck's course, built once in the constructor and never changed afterwards; every
    // benchmark reads it through largeDeck().
    Course course;
    LearnerProgress progress;
    // Every phrase id in the order it was made; practiceCards takes it as the met list, and
    // met.at(17) picks the understand card's phrase.
    QStringList met;
    // A fixed instant, so which cards are due never depends on the wall clock.
    Date now{700000000};

    LargeDeck()
    {
        QList<Phrase> phrases;
        QList<Unit> units;
        // 50 units of 4 lessons of 25 phrases give 5,000 phrases; unit 3, lesson 1, phrase 7 gets
        // the id "phrase-3-1-7" in lesson "unit3-1".
        for (int u = 0; u < 50; ++u) {
            Unit unit;
            unit.id = QStringLiteral("unit%1").arg(u);
            for (int l = 0; l < 4; ++l) {
                Lesson lesson;
                lesson.id = QStringLiteral("%1-%2").arg(unit.id).arg(l);
                for (int p = 0; p < 25; ++p) {
                    const QString id = QStringLiteral("phrase-%1-%2-%3").arg(u).arg(l).arg(p);
                    // Every phrase has the same Japanese text and differs only in id and meaning.
                    phrases.append(Phrase{id,
                                          QStringLiteral("{本|ほん}です。"),
                                          QStringLiteral("meaning %1 of lesson %2 in unit %3").arg(p).arg(l).arg(u),
                                          std::nullopt,
                                          {}});
                    lesson.sayIt.append(id);
                    met.append(id);
                }
                unit.lessons.append(lesson);
            }
            units.append(unit);
            // Each unit is opened as it is built, so none of the 50 is left closed.
            progress.openUnit(unit.id);
        }
        course.setPhrases(phrases);
        course.setUnits(units);
        // Thirty days of 86,400 seconds before now.
        const Date past = now.addingSeconds(-30 * 86400.0);
        for (qsizetype i = 0; i < phrases.size(); ++i) {
            // Every fourth phrase was reviewed just now and is not due yet.
            const Date when = i % 4 == 0 ? now.addingSeconds(-60) : past.addingSeconds(double(i));
            // Understand is right unless i is a multiple of 3, say unless a multiple of 5; phrase
            // 15 is wrong on both.
            progress.recordUnderstand(phrases.at(i).id, i % 3 != 0, when, Calendar{});
            progress.recordSay(phrases.at(i).id, i % 5 != 0, when, Calendar{});
        }
    }
};

const LargeDeck& largeDeck()
{
    // The function-local static builds the 5,000-phrase deck on the first call only, outside every
    // timed loop, and all benchmarks share it.
    static const LargeDeck deck;
    return deck;
}

void BM_ReviewNormalRunLargeDeck(benchmark::State& state)
{
    const LargeDeck& deck = largeDeck();
    std::uint64_t seed = 1;
    for (auto _ : state) {
        // The seed goes 1, 2, 3 and so on, so each iteration draws a different shuffle, the same
        // one on every run of the program.
        SplitMix64 generator{seed++};
        benchmark::DoNotOptimize(
            ReviewSession::normalCards(deck.course, deck.progress, deck.now, Calendar{}, generator));
    }
}
BENCHMARK(BM_ReviewNormalRunLargeDeck)->Unit(benchmark::kMillisecond);

void BM_ReviewPracticeRunLargeDeck(benchmark::State& state)
{
    const LargeDeck& deck = largeDeck();
    std::uint64_t seed = 1;
    for (auto _ : state) {
        SplitMix64 generator{seed++};
        benchmark::DoNotOptimize(ReviewSession::practiceCards(deck.course, deck.met, deck.progress, generator));
    }
}
BENCHMARK(BM_ReviewPracticeRunLargeDeck)->Unit(benchmark::kMillisecond);

void BM_ReviewUnderstandCardLargePool(benchmark::State& state)
{
    const LargeDeck& deck = largeDeck();
    // The pool is built once before the loop, so only the card itself is timed.
    const QList<Phrase> pool = ReviewSession::distractorPool(deck.course, deck.progress);
    std::uint64_t seed = 1;
    for (auto _ : state) {
        SplitMix64 generator{seed++};
        benchmark::DoNotOptimize(ReviewSession::understandCard(deck.met.at(17), deck.course, pool, generator));
    }
}
BENCHMARK(BM_ReviewUnderstandCardLargePool)->Unit(benchmark::kMicrosecond);

void BM_ReviewUnderstandCardShippedCourse(benchmark::State& state)
{
    // The shipped course is loaded once for all runs of this benchmark.
    static const Course course = CourseLoader::load(CourseBundle{QStringLiteral(NALO_SOURCE_BUNDLE)}).value();
    LearnerProgress progress;
    // Opening every unit lets the pool draw on the whole course.
    for (const Unit& unit : course.units())
        progress.openUnit(unit.id);
    const QList<Phrase> pool = ReviewSession::distractorPool(course, progress);
    // The phrase in the middle of the pool; an empty pool leaves the id empty.
    const QString phraseID = pool.isEmpty() ? QString() : pool.at(pool.size() / 2).id;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        SplitMix64 generator{seed++};
        benchmark::DoNotOptimize(ReviewSession::understandCard(phraseID, course, pool, generator));
    }
    // The pool's size is reported beside the time.
    state.counters["pool"] = double(pool.size());
}
BENCHMARK(BM_ReviewUnderstandCardShippedCourse)->Unit(benchmark::kMicrosecond);

}
