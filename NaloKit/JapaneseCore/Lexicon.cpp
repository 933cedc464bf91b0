/*
 * Builds two reading tables from the course lines the strict reader accepts: each ruby segment
 * adds its reading under its base as written and under the base's fold. Both lookups hand back a
 * reference, which is a static empty set when the key is absent.
 */
#include "Lexicon.h"

#include "HeardNormalizing.h"
#include "Markup.h"

Lexicon::Lexicon(const QStringList& lines)
{
    for (const QString& line : lines) {
        const auto parsed = Markup::parse(line);
        if (!parsed) continue;
        for (const MarkupWord& word : parsed->words) {
            for (const MarkupSegment& segment : word.segments) {
                if (!segment.isRuby()) continue;
                table[segment.base()].insert(segment.reading);
                // Different bases with the same fold pool their readings under one key, and the
                // sets drop a reading taught by several lines.
                folded[HeardNormalizing::fold(segment.base())].insert(segment.reading);
            }
        }
    }
}

const Lexicon& Lexicon::empty()
{
    static const Lexicon lexicon{QStringList{}};
    return lexicon;
}

namespace {
const QSet<QString>& lookup(const QHash<QString, QSet<QString>>& map, const QString& key)
{
    static const QSet<QString> none;
    const auto it = map.constFind(key);
    return it == map.constEnd() ? none : *it;
}
}

const QSet<QString>& Lexicon::readings(const QString& base) const
{
    return lookup(table, base);
}

const QSet<QString>& Lexicon::foldedReadings(const QString& foldedText) const
{
    return lookup(folded, foldedText);
}
