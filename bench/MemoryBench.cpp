/*
 * Times review scheduling on a synthetic deck: a seeded generator drives the FSRS calls that build
 * each card's history, so every run sees the same deck. The deck is then asked for all its due
 * items, or only the first twenty, and a single review is timed apart from any deck.
 */
#include "FSRS.h"
#include "LearnerDay.h"
#include "ReviewDeck.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

// A learner's deck of 10,000 cards built by a year of reviews in a zone with clock
// changes: stabilities spread from a day to years, due dates before and after now.
ReviewDeck yearOfReviews(const Calendar& calendar, Date now, int cards)
{
    const FSRS fsrs;
    ReviewDeck deck;
    deck.cards.reserve(cards);
    quint32 seed = 12345;
    // A linear congruential step with a fixed seed; shifting off the low eight bits drops its
    // shortest-period bits, and the modulo gives 0 to n-1.
    const auto next = [&seed](quint32 n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int i = 0; i < cards; ++i) {
        // Odd indices make say items and even ones understand items; the unit number changes every
        // 200 cards.
        const ReviewItemID id = i % 2 ? ReviewItemID::say(QStringLiteral("unit%1-phrase%2").arg(i / 200).arg(i))
                                      : ReviewItemID::understand(QStringLiteral("unit%1-phrase%2").arg(i / 200).arg(i));
        // The first review falls 246 to 365 days before now, less up to a further 86,399 seconds.
        Date when = now.addingSeconds(-86400.0 * (365 - next(120)) - next(86400));
        CardState card = fsrs.firstReview(Grade(1 + next(4)), when, calendar);
        // Up to seven later reviews, each up to five days after the card's due date; the loop
        // stops once one would land after now.
        for (quint32 r = next(8); r > 0; --r) {
            when = card.due.addingSeconds(next(5 * 86400));
            if (now < when) break;
            card = fsrs.review(card, Grade(1 + next(4)), when, calendar);
        }
        deck.cards.insert(id, card);
    }
    return deck;
}

void BM_DueItems(benchmark::State& state)
{
    const Calendar calendar{QTimeZone("Europe/London")};
    const Date now = Date::fromSecondsSince1970(1780000000.0);  // a June evening
    const ReviewDeck deck = yearOfReviews(calendar, now, int(state.range(0)));
    qint64 due = 0;
    for (auto _ : state) {
        // The limit is far above the card count, so every due item is returned.
        const auto items = deck.dueItems(now, calendar, 1'000'000);
        due = items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["due"] = double(due);
}
BENCHMARK(BM_DueItems)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The review screen shows the first twenty.
void BM_DueItemsFirstTwenty(benchmark::State& state)
{
    const Calendar calendar{QTimeZone("Europe/London")};
    const Date now = Date::fromSecondsSince1970(1780000000.0);
    const ReviewDeck deck = yearOfReviews(calendar, now, 10'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(deck.dueItems(now, calendar, 20));
}
BENCHMARK(BM_DueItemsFirstTwenty)->Unit(benchmark::kMillisecond);

void BM_Review(benchmark::State& state)
{
    const Calendar calendar{QTimeZone("Europe/London")};
    const FSRS fsrs;
    const Date now = Date::fromSecondsSince1970(1780000000.0);
    // The card never changes, so each iteration times the same review five days after its first.
    const CardState card = fsrs.firstReview(Grade::good, now.addingSeconds(-5 * 86400.0), calendar);
    for (auto _ : state)
        benchmark::DoNotOptimize(fsrs.review(card, Grade::good, now, calendar));
}
BENCHMARK(BM_Review);

}
