#pragma once
#include "MarkupWord.h"

#include <QList>
#include <QString>

// A parsed markup line: the text as it was given, and its words in order.
struct MarkupLine {
    QString markup;
    QList<MarkupWord> words;

    // The written sentence: the text of every word, joined without spaces.
    QString text() const;
    // The hiragana reading of every word, joined without spaces.
    QString reading() const;

    friend bool operator==(const MarkupLine&, const MarkupLine&) = default;
};

size_t qHash(const MarkupLine& line, size_t seed = 0) noexcept;

template <>
struct std::hash<MarkupLine> {
    size_t operator()(const MarkupLine& line) const noexcept { return qHash(line); }
};
