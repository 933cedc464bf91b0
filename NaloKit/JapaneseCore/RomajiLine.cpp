/*
 * Hashes the word count, each word and then the text, matching the defaulted equality.
 */
#include "RomajiLine.h"

size_t qHash(const RomajiLine& line, size_t seed) noexcept
{
    seed = qHashMulti(seed, line.words.size());
    for (const QString& word : line.words)
        seed = qHashMulti(seed, word);
    return qHashMulti(seed, line.text);
}
