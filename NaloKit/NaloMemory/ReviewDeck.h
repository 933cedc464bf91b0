#pragma once
#include "Calendar.h"
#include "CardState.h"
#include "Date.h"
#include "FSRS.h"
#include "Grade.h"
#include "Json.h"
#include "ReviewItemID.h"

#include <QHash>
#include <QList>

// The learner's review cards, one per item. Stored inside the learner progress.
struct ReviewDeck {
    QHash<ReviewItemID, CardState> cards;

    // Reviews the item's card, or creates it as a first review.
    void record(const ReviewItemID& id, Grade grade, Date now, const Calendar& calendar,
                const FSRS& scheduler = FSRS{});

    // The items due at `now` (due exactly now counts), those most likely forgotten first,
    // ties in id order; at most `limit` of them.
    QList<ReviewItemID> dueItems(Date now, const Calendar& calendar, qint64 limit) const;

    // {"cards": {raw item id: card}}
    static JsonResult<ReviewDeck> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;

    friend bool operator==(const ReviewDeck&, const ReviewDeck&) = default;
};
