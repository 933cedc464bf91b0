#pragma once
#include <QList>
#include <QString>

#include <optional>

// The smallest stretch of a Japanese line that is measured and placed as one block:
// lines never break inside a run.
struct JapaneseRun {
    struct Piece {
        // Never empty, except for a ruby group with an empty base.
        QString text;
        // The hiragana reading of a ruby group; absent for kana and bare text.
        std::optional<QString> reading;

        friend bool operator==(const Piece&, const Piece&) = default;
    };

    QList<Piece> pieces;
    // Indices of the words that make up the run, ascending.
    QList<qint64> words;

    friend bool operator==(const JapaneseRun&, const JapaneseRun&) = default;
};
