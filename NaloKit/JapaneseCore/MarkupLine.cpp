/*
 * Joins a line's words into its written text or its reading with no separator, and hashes the
 * original markup followed by each word in order.
 */
#include "MarkupLine.h"

QString MarkupLine::text() const
{
    QString out;
    for (const MarkupWord& word : words)
        out += word.text();
    return out;
}

QString MarkupLine::reading() const
{
    QString out;
    for (const MarkupWord& word : words)
        out += word.reading();
    return out;
}

size_t qHash(const MarkupLine& line, size_t seed) noexcept
{
    seed = qHashMulti(seed, line.markup);
    for (const MarkupWord& word : line.words)
        seed = qHashMulti(seed, word);
    return seed;
}
