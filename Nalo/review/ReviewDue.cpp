/*
 * Picks what a review run takes: due deck items whose phrase is still in the course, split by
 * direction and interleaved, understand first, up to a limit. It then reduces them to one course
 * phrase per phrase ID for the start screen.
 */
#include "ReviewDue.h"

#include <QSet>

QList<ReviewItemID::Phrase> ReviewDue::items(const Course& course, const ReviewDeck& deck, Date now,
                                             const Calendar& calendar, qint64 limit)
{
    using Direction = ReviewItemID::PhraseDirection;
    QStringList understand;
    QStringList say;
    for (const ReviewItemID& id : deck.dueItems(now, calendar, 100000)) {
        const auto phrase = ReviewItemID::parsePhrase(id);
        if (!phrase || !course.phrase(phrase->phraseID)) continue;
        (phrase->direction == Direction::understand ? understand : say).append(phrase->phraseID);
    }
    QList<ReviewItemID::Phrase> result;
    if (limit < 1) return result;
    qsizetype u = 0;
    qsizetype s = 0;
    // The two lists alternate, understand then say, and when one runs out the other fills the
    // rest. For example, understand [a, b], say [x] and limit 5 give a, x, b.
    while (result.size() < limit) {
        if (u < understand.size())
            result.append({Direction::understand, understand.at(u++)});
        else if (s >= say.size())
            break;
        if (result.size() < limit && s < say.size()) result.append({Direction::say, say.at(s++)});
    }
    return result;
}

ReviewDue ReviewDue::of(const Course& course, const ReviewDeck& deck, Date now, const Calendar& calendar)
{
    ReviewDue due;
    QSet<QString> seen;
    for (const auto& item : items(course, deck, now, calendar, limit)) {
        // A phrase due both ways appears twice in items, and only its first appearance is kept.
        if (seen.contains(item.phraseID)) continue;
        seen.insert(item.phraseID);
        if (const auto phrase = course.phrase(item.phraseID)) due.phrases.append(*phrase);
    }
    return due;
}
