/*
 * Builds the map a Japanese text view reads for one course line. joinsParticles is true only when
 * the markup parses; otherwise it is false and plain words are used.
 */
#include "CourseLines.h"

#include "Course.h"
#include "JapaneseText.h"
#include "Markup.h"

namespace CourseLines {

QVariantMap japaneseLine(const Course& course, const QString& text)
{
    const auto line = Markup::parse(text);
    const QList<MarkupWord> words = line ? line->words : JapaneseText::plainWords(text);
    const RomajiLine romaji = course.romaji(text);
    // Romaji is an empty QVariant when the course yields no romaji words.
    return {{QStringLiteral("words"), QVariant::fromValue(words)},
            {QStringLiteral("joinsParticles"), line.has_value()},
            {QStringLiteral("romaji"), romaji.words.isEmpty() ? QVariant() : QVariant::fromValue(romaji)}};
}

}
