#pragma once
#include "Calendar.h"
#include "Date.h"
#include "Json.h"
#include "ReviewDeck.h"
#include "UnitOutline.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <concepts>
#include <optional>

// Everything remembered about the learner's work: the learner days with practice, the
// review deck, the lessons completed and the units opened. One value, replaced after
// every change and saved whole. Record operations schedule with the default FSRS weights.
struct LearnerProgress {
    QSet<QString> days;  // day keys of learner days with an answer or a finished lesson
    ReviewDeck deck;
    QSet<QString> completedLessons;
    QSet<QString> openedUnits;
    // Opened units of older files, as 0-based positions in the course's unit list, not
    // yet turned into ids; empty in normal use.
    QSet<qint64> legacyOpenedUnitIndexes;

    // Rating 0 grades good, 1 hard, 2 again, anything else hard.
    void recordSay(const QString& phraseID, qint64 rating, Date now, const Calendar& calendar);
    // Only a real bool picks this one, so an integer rating never turns into a pass.
    template <std::same_as<bool> Passed>
    void recordSay(const QString& phraseID, Passed passed, Date now, const Calendar& calendar)
    {
        record(ReviewItemID::prefix(ReviewItemID::PhraseDirection::say), phraseID, passed, now, calendar);
    }
    void recordUnderstand(const QString& phraseID, bool passed, Date now, const Calendar& calendar);
    // Passed grades good, not passed again; adds today's day key.
    void record(const QString& prefix, const QString& phraseID, bool passed, Date now, const Calendar& calendar);
    // A phrase met in conversation: a first "say" card graded hard, unless it has one.
    void addSayIfNew(const QString& phraseID, Date now, const Calendar& calendar);
    void completeLesson(const QString& lessonID, Date now, const Calendar& calendar);
    // Once opened a unit stays open, whatever happens to the lessons.
    void openUnit(const QString& unitID);

    // Open when opened before, when it is the first unit, or when every lesson of the
    // unit before it is complete; a unit not among the outlines is closed.
    bool isUnitOpen(const QString& unitID, const QList<UnitOutline>& outlines) const;

    // Turns the legacy positions into ids of `unitIDs` (the course's units in order);
    // positions outside the list are dropped.
    void migrateLegacyUnits(const QStringList& unitIDs);

    // The progress file. Older files keep opened units as integer positions; given the
    // course's unit ids they are turned into ids, otherwise kept as legacy positions.
    static JsonResult<LearnerProgress> fromJson(const QJsonValue& value,
                                                const std::optional<QStringList>& unitIDs = std::nullopt);
    QJsonValue toJson() const;

    friend bool operator==(const LearnerProgress&, const LearnerProgress&) = default;

private:
    void store(const ReviewItemID& id, Grade grade, Date now, const Calendar& calendar);
};
