#pragma once
#include "Calendar.h"
#include "Course.h"
#include "Date.h"
#include "ReviewDeck.h"
#include "ReviewItemID.h"

#include <QList>
#include <QString>

#include <optional>

// The phrases due for review now: what the Review badge counts and a normal review run
// starts from.
struct ReviewDue {
    QList<Phrase> phrases;  // in review order, each once, at most 20

    static constexpr qint64 limit = 20;

    // The first `limit` due items, their phrases each once, looked up in the course.
    static ReviewDue of(const Course& course, const ReviewDeck& deck, Date now, const Calendar& calendar);

    // The due phrase items in run order: understand and say taken in turn from the deck's
    // due list (most likely forgotten first), the rest of the longer list after the
    // shorter runs out; items whose phrase the course lacks are left out; at most `limit`.
    static QList<ReviewItemID::Phrase> items(const Course& course, const ReviewDeck& deck, Date now,
                                             const Calendar& calendar, qint64 limit);

    // What the start screen shows of it: the first five, "7 phrases are due", "and 2 more".
    static constexpr qint64 shownCount = 5;
    QList<Phrase> shown() const { return phrases.mid(0, shownCount); }
    QString countLine() const;
    std::optional<QString> moreLine() const;

    friend bool operator==(const ReviewDue&, const ReviewDue&) = default;
};
