#pragma once
#include "MarkupSegment.h"

#include <QList>
#include <QString>

// One word of a markup line: its segments in text order.
struct MarkupWord {
    QList<MarkupSegment> segments;
    bool isParticle = false;

    // The written form: kana text, ruby base or bare text of each segment, joined.
    QString text() const;
    // The hiragana reading: katakana folded, ruby readings in place of their base,
    // bare text left out, punctuation and symbols removed.
    QString reading() const;

    friend bool operator==(const MarkupWord&, const MarkupWord&) = default;
};

size_t qHash(const MarkupWord& word, size_t seed = 0) noexcept;

template <>
struct std::hash<MarkupWord> {
    size_t operator()(const MarkupWord& word) const noexcept { return qHash(word); }
};
