#pragma once
#include <QString>
#include <QtGlobal>

// One mora of a list of markup words.
struct MoraItem {
    // The match key, after the long-vowel folds.
    QString key;
    // The unit's own key before the ou and ei folds (for ー, the key it was given).
    QString plainKey;
    // Index of the markup word the mora comes from.
    qint64 word = 0;

    friend bool operator==(const MoraItem&, const MoraItem&) = default;
};
