#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// Every reading the course gives a written word in its markup: each ruby group
// {base|reading} of every course sentence teaches one reading of its base.
struct Lexicon {
    // Ruby base exactly as written → its readings.
    QHash<QString, QSet<QString>> table;
    // HeardNormalizing::fold of the base → the readings of every base with that fold.
    QHash<QString, QSet<QString>> folded;

    Lexicon() = default;
    // Lines the markup reader refuses are skipped whole; their order does not matter.
    explicit Lexicon(const QStringList& lines);

    // The shared empty lexicon.
    static const Lexicon& empty();

    // The readings under a key; the empty set when it is absent.
    const QSet<QString>& readings(const QString& base) const;
    const QSet<QString>& foldedReadings(const QString& foldedText) const;

    friend bool operator==(const Lexicon&, const Lexicon&) = default;
};
