/*
 * Tests ReviewItemID and ReviewDeck. ReviewItemID is checked on parsing phrase IDs, on its named
 * constructors and on its ordering. ReviewDeck is checked on which cards dueItems picks and in
 * what order, on record creating a card with the scheduler's first review and then updating it,
 * and on a JSON round trip that rejects malformed decks. A fixed London calendar and a fixed noon
 * are shared through the Deck fixture.
 */
#include "MemoryTestSupport.h"
#include "ReviewDeck.h"

#include <algorithm>

using Direction = ReviewItemID::PhraseDirection;

TEST(ReviewItemID, ParsesPhraseItems)
{
    // Each raw ID is paired with its expected parse. nullopt covers an empty key, an empty string,
    // and a prefix that is unknown or differs in case.
    struct Case {
        QString raw;
        std::optional<ReviewItemID::Phrase> parsed;
    } cases[] = {
        {"understand:greeting-1", ReviewItemID::Phrase{Direction::understand, "greeting-1"}},
        {"say:cafe:order:2", ReviewItemID::Phrase{Direction::say, "cafe:order:2"}},
        {"say:駅", ReviewItemID::Phrase{Direction::say, "駅"}},
        {"say:𠮷野家", ReviewItemID::Phrase{Direction::say, "𠮷野家"}},
        {"say:", std::nullopt},
        {"understand:", std::nullopt},
        {"saying:x", std::nullopt},
        {"Say:x", std::nullopt},
        {"word:x", std::nullopt},
        {"phrase:x", std::nullopt},
        {"", std::nullopt},
        // The accent fuses with the colon into one character, so the prefix is not there.
        {QStringLiteral("say:\u0301x"), std::nullopt},
    };
    // SCOPED_TRACE labels any failure with the raw ID of its case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw.toStdString());
        EXPECT_EQ(ReviewItemID::parsePhrase(ReviewItemID{c.raw}), c.parsed);
    }
    EXPECT_EQ(ReviewItemID::understand("p1").raw, "understand:p1");
    EXPECT_EQ(ReviewItemID::say("p1").raw, "say:p1");
    EXPECT_EQ(ReviewItemID::word("w").raw, "word:w");
    EXPECT_EQ(ReviewItemID::phrase("p").raw, "phrase:p");
    // Only the bare direction name is accepted; the trailing colon belongs to the ID, not to the
    // name.
    EXPECT_EQ(ReviewItemID::phraseDirection(u"say"), Direction::say);
    EXPECT_FALSE(ReviewItemID::phraseDirection(u"say:").has_value());
}

TEST(ReviewItemID, OrdersByUnicodeScalar)
{
    // U+FF5E sorts before U+20BB7, though its UTF-16 code unit is the larger.
    EXPECT_LT(ReviewItemID{QStringLiteral("say:\uFF5E")}, ReviewItemID{"say:𠮷"});
    // The whole raw string is compared, so the prefix decides first: 's' before 'u'.
    EXPECT_LT(ReviewItemID{"say:b"}, ReviewItemID{"understand:a"});
    EXPECT_LT(ReviewItemID{"say:a"}, ReviewItemID{"say:ab"});
}

namespace {

class Deck : public ::testing::Test {
protected:
    const Calendar cal = london();
    const Date now = at(cal, 2026, 3, 10, 12);

    // A card due at `due`, last reviewed `daysAgo` learner days before now.
    CardState card(double stability, qint64 daysAgo, Date due) const
    {
        // The fields are stability, a difficulty of 5, due, a last review daysAgo whole
        // 86400-second days before now, and two further fields fixed at 2 and 0.
        return CardState{stability, 5, due, now.addingSeconds(-86400.0 * double(daysAgo)), 2, 0};
    }
    static QStringList raws(const QList<ReviewItemID>& ids)
    {
        QStringList out;
        for (const auto& id : ids)
            out.append(id.raw);
        return out;
    }
};

}

TEST_F(Deck, DueItemsMostLikelyForgottenFirst)
{
    ReviewDeck deck;
    deck.cards.insert({"say:weak"}, card(1, 5, now.addingSeconds(-3600)));
    deck.cards.insert({"say:strong"}, card(30, 5, now.addingSeconds(-3600)));
    deck.cards.insert({"say:middle"}, card(5, 5, now));                       // due exactly now
    deck.cards.insert({"say:later"}, card(1, 9, now.addingSeconds(1)));       // not yet due
    deck.cards.insert({"understand:a"}, card(2, 0, now.addingSeconds(-60)));  // reviewed today: R = 1
    deck.cards.insert({"say:b"}, card(9, 0, now.addingSeconds(-60)));         // reviewed today: R = 1

    // Due means due at or before now, so middle is in and later is out. Cards with lower
    // retrievability come first: at five elapsed days, stability 1 < 5 < 30. The two cards
    // reviewed today tie at R = 1 and fall back to ID order.
    EXPECT_EQ(raws(deck.dueItems(now, cal, 100)),
              (QStringList{"say:weak", "say:middle", "say:strong", "say:b", "understand:a"}));
    // The limit cuts the list after it has been ordered.
    EXPECT_EQ(raws(deck.dueItems(now, cal, 2)), (QStringList{"say:weak", "say:middle"}));
    // A zero or negative limit yields nothing rather than failing.
    EXPECT_TRUE(deck.dueItems(now, cal, 0).isEmpty());
    EXPECT_TRUE(deck.dueItems(now, cal, -1).isEmpty());
    // Two hours earlier, the earliest due time (an hour before now) is still ahead, so nothing is
    // due.
    EXPECT_TRUE(deck.dueItems(now.addingSeconds(-7200), cal, 10).isEmpty());
    EXPECT_TRUE(ReviewDeck{}.dueItems(now, cal, 10).isEmpty());
}

// A deck large enough for every way of ordering, with cards of one history sharing their
// retrievability, against ordering it the plain way.
TEST_F(Deck, DueItemsOfALargeDeckInOrderAtEveryLimit)
{
    ReviewDeck deck;
    // A fixed-seed linear congruential generator keeps the deck the same on every run; the shift
    // drops the weakest low bits before the modulo.
    quint32 seed = 7;
    const auto next = [&seed](quint32 n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    // Keys come from only 100000 values, so some insertions overwrite earlier cards; the expected
    // list is therefore built from the deck, not from the loop.
    for (int i = 0; i < 3000; ++i) {
        // Forty histories: ties of up to a hundred cards, some of them not yet due.
        const quint32 history = next(40);
        // Histories divisible by 7 (0, 7, …, 35) are due in an hour and must be left out.
        const Date due = now.addingSeconds(history % 7 == 0 ? 3600.0 : -3600.0);
        // Stability and elapsed days depend only on the history, so all cards of one history share
        // one retrievability and tie.
        deck.cards.insert({QStringLiteral("say:p%1").arg(next(100000))}, card(0.5 + history, 1 + history % 9, due));
    }
    QList<std::pair<double, QString>> expected;
    for (auto it = deck.cards.cbegin(); it != deck.cards.cend(); ++it)
        if (it.value().due <= now) expected.append({it.value().retrievability(now, cal), it.key().raw});
    std::sort(expected.begin(), expected.end());
    // Guards that enough cards are due for the larger limits to cut the list.
    ASSERT_GT(expected.size(), 2000);

    // The limits run from one, through values in between, to exactly the due count and past it.
    for (const qint64 limit :
         {qint64(1), qint64(75), qint64(370), qint64(1999), qint64(expected.size()), qint64(5000)}) {
        QStringList wanted;
        // min clamps limits beyond the due count to the whole sorted list.
        for (qsizetype i = 0; i < std::min<qsizetype>(limit, expected.size()); ++i)
            wanted.append(expected[i].second);
        EXPECT_EQ(raws(deck.dueItems(now, cal, limit)), wanted) << limit;
    }
}

TEST_F(Deck, RecordCreatesThenReviews)
{
    ReviewDeck deck;
    const FSRS fsrs;
    const ReviewItemID id = ReviewItemID::say("p1");
    // An unknown ID gets the scheduler's first review, and a known one gets a review of its stored
    // state; the deck keeps a single card throughout.
    deck.record(id, Grade::good, now, cal);
    EXPECT_EQ(deck.cards.value(id), fsrs.firstReview(Grade::good, now, cal));

    const Date later = at(cal, 2026, 3, 13, 9);
    const CardState first = deck.cards.value(id);
    deck.record(id, Grade::hard, later, cal);
    EXPECT_EQ(deck.cards.value(id), fsrs.review(first, Grade::hard, later, cal));
    EXPECT_EQ(deck.cards.size(), 1);
}

TEST_F(Deck, JsonRoundTripsAndIsStrict)
{
    ReviewDeck deck;
    // Offsets below a millisecond show that the stored double, not a QDateTime, goes through JSON
    // unchanged.
    deck.record(ReviewItemID::say("p:1"), Grade::good, now.addingSeconds(0.123456789), cal);
    deck.record(ReviewItemID::understand("駅"), Grade::again, now.addingSeconds(1e-6), cal);
    const QByteArray written = Json::write(deck.toJson());
    const auto read = ReviewDeck::fromJson(*Json::parseObject(written));
    ASSERT_TRUE(read.has_value()) << read.error().message.toStdString();
    EXPECT_EQ(*read, deck);
    // Card keys are the raw IDs, colons included.
    EXPECT_TRUE(Json::parseObject(written)->value("cards").toObject().contains("say:p:1"));

    // Rejected inputs: no cards key, a null value, an array in place of the object, and a card
    // carrying only these five keys.
    for (const char* bad : {R"({})", R"({"cards":null})", R"({"cards":[]})",
                            R"({"cards":{"say:x":{"stability":1,"difficulty":5,"due":0,"lastReview":0,"reps":1}}})"}) {
        EXPECT_FALSE(ReviewDeck::fromJson(*Json::parseObject(bad)).has_value()) << bad;
    }
}
