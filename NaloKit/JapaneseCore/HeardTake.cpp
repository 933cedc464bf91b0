/*
 * Builds takes from a course line or from text, and hashes them. The hash mixes in the text and
 * the token count, then each token in order, so it follows the order-sensitive equality.
 */
#include "HeardTake.h"

#include "DeviceReader.h"

HeardTake HeardTake::fromLine(const MarkupLine& line)
{
    HeardTake take;
    take.text = line.text();
    take.tokens.reserve(line.words.size());
    for (const MarkupWord& word : line.words)
        take.tokens.append(HeardToken{word.text(), word.reading(), word.isParticle});
    return take;
}

HeardTake HeardTake::fromText(const QString& text)
{
    return HeardTake{text, DeviceReader::read(text)};
}

size_t qHash(const HeardTake& take, size_t seed) noexcept
{
    seed = qHashMulti(seed, take.text, take.tokens.size());
    for (const HeardToken& token : take.tokens)
        seed = qHash(token, seed);
    return seed;
}
