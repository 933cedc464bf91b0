/*
 * Gathers the deck's due phrase items, drops those whose phrase the course lacks, and interleaves
 * the understand and say directions; the phrases are then taken once each for the start screen's
 * count lines.
 */
#include "ReviewDue.h"

#include "PhraseIndex.h"

#include <QSet>

QList<ReviewItemID::Phrase> ReviewDue::items(const Course& course, const ReviewDeck& deck, Date now,
                                             const Calendar& calendar, qint64 limit)
{
    using Direction = ReviewItemID::PhraseDirection;
    QStringList understand;
    QStringList say;
    const PhraseIndex index(course);
    // The deck is asked for up to 100000 items, so `limit` cuts the list only after the two
    // directions are interleaved.
    for (const ReviewItemID& id : deck.dueItems(now, calendar, 100000)) {
        const auto phrase = ReviewItemID::parsePhrase(id);
        if (!phrase || !index.contains(phrase->phraseID)) continue;
        (phrase->direction == Direction::understand ? understand : say).append(phrase->phraseID);
    }
    QList<ReviewItemID::Phrase> result;
    if (limit < 1) return result;
    qsizetype u = 0;
    qsizetype s = 0;
    // One understand item, then one say item, in turn; once understand runs out, say items follow
    // alone until the limit or the end of both lists. Example: understand a,b,c and say x give
    // a,x,b,c.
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
    const PhraseIndex index(course);
    // A phrase due in both directions is kept once, at its first place, so there can be fewer than
    // `limit` phrases.
    for (const auto& item : items(course, deck, now, calendar, limit)) {
        if (seen.contains(item.phraseID)) continue;
        seen.insert(item.phraseID);
        if (const Phrase* phrase = index.find(item.phraseID)) due.phrases.append(*phrase);
    }
    return due;
}

QString ReviewDue::countLine() const
{
    if (phrases.size() == 1) return QStringLiteral("1 phrase is due");
    return QString::number(phrases.size()) + QStringLiteral(" phrases are due");
}

std::optional<QString> ReviewDue::moreLine() const
{
    if (phrases.size() <= shownCount) return std::nullopt;
    return QStringLiteral("and ") + QString::number(phrases.size() - shownCount) + QStringLiteral(" more");
}
