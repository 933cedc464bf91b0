#pragma once
#include "HeardToken.h"
#include "MarkupLine.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <functional>

// What the recognizer heard: the sentence as one string and its word tokens.
struct HeardTake {
    QString text;
    QList<HeardToken> tokens;

    // A take that says exactly the given course line: one token per word, each
    // with its reading (empty, not absent, for a word of punctuation only).
    static HeardTake fromLine(const MarkupLine& line);
    // A take of text alone, cut into tokens by the system tokenizer reading.
    static HeardTake fromText(const QString& text);

    friend bool operator==(const HeardTake&, const HeardTake&) = default;
};

size_t qHash(const HeardTake& take, size_t seed = 0) noexcept;

template <>
struct std::hash<HeardTake> {
    size_t operator()(const HeardTake& take) const noexcept { return qHash(take); }
};
