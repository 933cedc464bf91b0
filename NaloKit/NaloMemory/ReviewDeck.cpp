#include "ReviewDeck.h"

#include "CalendarOffsets.h"
#include "LearnerDay.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

namespace {

// A due card: its retrievability as the bits of a double, which for numbers from 0 up
// order as the numbers do, and its id.
struct Due {
    quint64 retrievability;
    const ReviewItemID* id;
};

// Orders the cards by retrievability alone. Many cards go through a radix sort, a byte
// a pass, skipping the bytes every key shares; a few through a plain sort.
void sortByRetrievability(Due* first, Due* last)
{
    const size_t n = size_t(last - first);
    if (n < 256) {
        std::sort(first, last, [](const Due& a, const Due& b) { return a.retrievability < b.retrievability; });
        return;
    }
    quint64 differing = 0;
    for (const Due* d = first; d != last; ++d)
        differing |= d->retrievability ^ first->retrievability;
    std::vector<Due> spare(n);
    Due* from = first;
    Due* to = spare.data();
    for (int shift = 0; shift < 64; shift += 8) {
        if (((differing >> shift) & 0xff) == 0) continue;
        size_t counts[256] = {};
        for (size_t i = 0; i < n; ++i)
            ++counts[(from[i].retrievability >> shift) & 0xff];
        size_t sum = 0;
        for (size_t& count : counts)
            sum += std::exchange(count, sum);
        for (size_t i = 0; i < n; ++i)
            to[counts[(from[i].retrievability >> shift) & 0xff]++] = from[i];
        std::swap(from, to);
    }
    if (from != first) std::copy(from, from + n, first);
}

}  // namespace

void ReviewDeck::record(const ReviewItemID& id, Grade grade, Date now, const Calendar& calendar, const FSRS& scheduler)
{
    const auto found = cards.constFind(id);
    cards.insert(id, found != cards.cend() ? scheduler.review(*found, grade, now, calendar)
                                           : scheduler.firstReview(grade, now, calendar));
}

QList<ReviewItemID> ReviewDeck::dueItems(Date now, const Calendar& calendar, qint64 limit) const
{
    if (limit <= 0) return {};

    // The learner day of now is the same for every card: place it once.
    const auto today = LearnerDay::calendarDate(now, calendar);
    std::vector<Due> due;
    due.reserve(size_t(cards.size()));
    std::vector<const CardState*> dueCards;
    dueCards.reserve(size_t(cards.size()));
    std::optional<Date> earliest;
    for (auto it = cards.cbegin(); it != cards.cend(); ++it) {
        const CardState& card = it.value();
        if (!(card.due <= now)) continue;
        dueCards.push_back(&card);
        due.push_back({0, &it.key()});
        if (!earliest || card.lastReview < *earliest) earliest = card.lastReview;
    }
    // The last reviews of a deck span months with a few changes of offset between them:
    // the zone is read once for all of them.
    const CalendarOffsets offsets(calendar, earliest.value_or(now), now);
    for (size_t i = 0; i < due.size(); ++i) {
        const CardState& card = *dueCards[i];
        qint64 days = 0;
        if (today) {
            if (const auto reviewed = LearnerDay::calendarDate(card.lastReview, offsets))
                days = reviewed->daysTo(*today);
        }
        const double retrievability = card.retrievabilityAfter(days < 1 ? 0.0 : double(days));
        due[i].retrievability = std::bit_cast<quint64>(retrievability > 0 ? retrievability : 0.0);
    }

    const auto before = [](const Due& a, const Due& b) {
        if (a.retrievability != b.retrievability) return a.retrievability < b.retrievability;
        return *a.id < *b.id;
    };
    const size_t count = size_t(std::min<qint64>(limit, qint64(due.size())));
    const auto end = due.begin() + qsizetype(count);
    if (end != due.end()) std::nth_element(due.begin(), end, due.end(), before);
    // By retrievability alone, then each run of equal ones by id: cards of one history
    // share their retrievability, and comparing ids inside the whole sort is the slow part.
    sortByRetrievability(due.data(), due.data() + count);
    for (auto run = due.begin(); run != end;) {
        const auto runEnd =
            std::find_if(run + 1, end, [&](const Due& d) { return d.retrievability != run->retrievability; });
        if (runEnd - run > 1) std::sort(run, runEnd, [](const Due& a, const Due& b) { return *a.id < *b.id; });
        run = runEnd;
    }

    // Made at its size and filled in place: appending one by one goes through the
    // list's general path for a type it does not know to be relocatable.
    QList<ReviewItemID> out(static_cast<qsizetype>(count));
    ReviewItemID* slot = out.data();
    for (size_t i = 0; i < count; ++i)
        slot[i].raw = due[i].id->raw;
    return out;
}

JsonResult<ReviewDeck> ReviewDeck::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value, QStringLiteral("deck"));
    const auto cards = r.required<QMap<QString, CardState>>(QStringLiteral("cards"));
    if (!r.ok()) return r.failure();
    ReviewDeck deck;
    deck.cards.reserve(cards.size());
    for (auto it = cards.cbegin(); it != cards.cend(); ++it)
        deck.cards.insert(ReviewItemID{it.key()}, it.value());
    return deck;
}

QJsonValue ReviewDeck::toJson() const
{
    QJsonObject byID;
    for (auto it = cards.cbegin(); it != cards.cend(); ++it)
        byID.insert(it.key().raw, it.value().toJson());
    return QJsonObject{{QStringLiteral("cards"), byID}};
}
