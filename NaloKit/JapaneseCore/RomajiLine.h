#pragma once
#include <QHashFunctions>
#include <QString>
#include <QStringList>

#include <functional>

// The romaji of a line: each word's romaji (not capitalised), and the whole line
// with single spaces between words and each sentence capitalised.
struct RomajiLine {
    QStringList words;
    QString text;

    friend bool operator==(const RomajiLine&, const RomajiLine&) = default;
};

// Feeds the number of words, each word, then the text.
size_t qHash(const RomajiLine& line, size_t seed = 0) noexcept;

template <>
struct std::hash<RomajiLine> {
    size_t operator()(const RomajiLine& line) const noexcept { return qHash(line); }
};
