/*
 * Keeps the learner's progress and turns it to and from JSON. Every answer goes through store,
 * which grades the card in the deck with one shared default FSRS and adds the day key of now;
 * finishing a lesson adds the day key too. Opened units are held by id, while integer positions
 * read from older files wait in their own set until migrateLegacyUnits turns them into ids against
 * the course's unit list.
 */
#include "LearnerProgress.h"

#include "FSRS.h"
#include "LearnerDay.h"

#include <algorithm>

namespace {

template <class T>
QSet<T> setOf(const QList<T>& list)
{
    // Duplicates in the list collapse into one element.
    return QSet<T>(list.cbegin(), list.cend());
}

// Sets are written sorted, so that a file saved twice reads alike.
template <class T>
QJsonArray sortedArray(const QSet<T>& set)
{
    QList<T> list(set.cbegin(), set.cend());
    std::sort(list.begin(), list.end());
    QJsonArray array;
    for (const T& e : list)
        array.append(Json::encode(e));
    return array;
}

const FSRS& scheduler()
{
    // Built once on first use and shared by every record operation.
    static const FSRS defaults;
    return defaults;
}

}

void LearnerProgress::store(const ReviewItemID& id, Grade grade, Date now, const Calendar& calendar)
{
    deck.record(id, grade, now, calendar, scheduler());
    days.insert(LearnerDay::key(now, calendar));
}

void LearnerProgress::recordSay(const QString& phraseID, qint64 rating, Date now, const Calendar& calendar)
{
    // Example: ratings 1, 3 and -1 all grade hard.
    const Grade grade = rating == 0 ? Grade::good : rating == 2 ? Grade::again : Grade::hard;
    store(ReviewItemID::say(phraseID), grade, now, calendar);
}

void LearnerProgress::recordUnderstand(const QString& phraseID, bool passed, Date now, const Calendar& calendar)
{
    record(ReviewItemID::prefix(ReviewItemID::PhraseDirection::understand), phraseID, passed, now, calendar);
}

void LearnerProgress::record(const QString& prefix, const QString& phraseID, bool passed, Date now,
                             const Calendar& calendar)
{
    store(ReviewItemID{prefix + phraseID}, passed ? Grade::good : Grade::again, now, calendar);
}

void LearnerProgress::addSayIfNew(const QString& phraseID, Date now, const Calendar& calendar)
{
    const ReviewItemID id = ReviewItemID::say(phraseID);
    // No card and no day key is added when the deck already holds the id.
    if (deck.cards.contains(id)) return;
    store(id, Grade::hard, now, calendar);
}

void LearnerProgress::completeLesson(const QString& lessonID, Date now, const Calendar& calendar)
{
    completedLessons.insert(lessonID);
    days.insert(LearnerDay::key(now, calendar));
}

void LearnerProgress::openUnit(const QString& unitID)
{
    openedUnits.insert(unitID);
}

bool LearnerProgress::isUnitOpen(const QString& unitID, const QList<UnitOutline>& outlines) const
{
    if (openedUnits.contains(unitID)) return true;
    const auto found =
        std::find_if(outlines.cbegin(), outlines.cend(), [&](const UnitOutline& o) { return o.id == unitID; });
    if (found == outlines.cend()) return false;
    // The first outline is open whatever its lessons.
    if (found == outlines.cbegin()) return true;
    const UnitOutline& previous = *(found - 1);
    // A previous unit with no lessons counts as complete, so this one opens.
    return std::all_of(previous.lessonIDs.cbegin(), previous.lessonIDs.cend(),
                       [&](const QString& lesson) { return completedLessons.contains(lesson); });
}

void LearnerProgress::migrateLegacyUnits(const QStringList& unitIDs)
{
    // std::as_const keeps the loop from detaching the implicitly shared set.
    for (const qint64 i : std::as_const(legacyOpenedUnitIndexes)) {
        if (i >= 0 && i < unitIDs.size()) openedUnits.insert(unitIDs.at(qsizetype(i)));
    }
    // Cleared even when positions were dropped, so out-of-range positions are lost for good.
    legacyOpenedUnitIndexes.clear();
}

JsonResult<LearnerProgress> LearnerProgress::fromJson(const QJsonValue& value,
                                                      const std::optional<QStringList>& unitIDs)
{
    JsonObjectReader r(value, QStringLiteral("progress"));
    LearnerProgress progress;
    progress.days = setOf(r.required<QList<QString>>(QStringLiteral("days")));
    progress.deck = r.required<ReviewDeck>(QStringLiteral("deck"));
    progress.completedLessons = setOf(r.defaulted<QList<QString>>(QStringLiteral("completedLessons"), {}));
    progress.legacyOpenedUnitIndexes = setOf(r.defaulted<QList<qint64>>(QStringLiteral("legacyOpenedUnitIndexes"), {}));
    // Any failed required or defaulted field ends the read before openedUnits is looked at.
    if (!r.ok()) return r.failure();

    // Present even as null: ids, or in older files positions in the unit list.
    const QJsonValue opened = r.object().value(QStringLiteral("openedUnits"));
    if (!opened.isUndefined()) {
        // Tried as ids first, so an empty array reads as no opened units rather than as positions.
        if (auto ids = Json::decode<QList<QString>>(opened)) {
            progress.openedUnits = setOf(*ids);
        } else if (auto positions = Json::decode<QList<qint64>>(opened)) {
            // Joined with any legacyOpenedUnitIndexes read above instead of replacing them.
            progress.legacyOpenedUnitIndexes.unite(setOf(*positions));
        } else {
            // When neither form fits, the error reported is the one from reading positions.
            r.fail(QStringLiteral("openedUnits"), positions.error());
            return r.failure();
        }
    }

    if (unitIDs) progress.migrateLegacyUnits(*unitIDs);
    return progress;
}

QJsonValue LearnerProgress::toJson() const
{
    QJsonObject o{
        {QStringLiteral("days"), sortedArray(days)},
        {QStringLiteral("deck"), deck.toJson()},
        {QStringLiteral("completedLessons"), sortedArray(completedLessons)},
        {QStringLiteral("openedUnits"), sortedArray(openedUnits)},
    };
    // Omitted when empty, so a file saved after migration no longer carries the key.
    if (!legacyOpenedUnitIndexes.isEmpty())
        o.insert(QStringLiteral("legacyOpenedUnitIndexes"), sortedArray(legacyOpenedUnitIndexes));
    return o;
}
