/*
 * Hashes the kind and text, and adds the reading only for ruby groups.
 */
#include "MarkupSegment.h"

size_t qHash(const MarkupSegment& segment, size_t seed) noexcept
{
    if (segment.isRuby()) return qHashMulti(seed, quint8(segment.kind), segment.text, segment.reading);
    return qHashMulti(seed, quint8(segment.kind), segment.text);
}
