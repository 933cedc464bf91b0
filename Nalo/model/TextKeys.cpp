/*
 * Derives a comparison key and an avatar initial from text, working on whole grapheme clusters so
 * that a combining mark is kept or dropped together with its base character.
 */
#include "TextKeys.h"

#include "Unicode.h"

#include <QStringList>

namespace {

// A character takes the properties of its first scalar.
char32_t firstScalar(const QString& grapheme)
{
    // An empty grapheme gives U+0000 instead of reading past the end of the list.
    const auto scalars = Unicode::scalars(grapheme);
    return scalars.empty() ? U'\0' : scalars.front();
}

QString trimmedWhiteSpace(const QString& text)
{
    const QStringList characters = Unicode::graphemes(text);
    qsizetype begin = 0;
    qsizetype end = characters.size();
    // Both ends are trimmed by whole graphemes, and end never moves below begin, so text that is
    // all white space gives an empty string.
    while (begin < end && Unicode::isWhiteSpace(firstScalar(characters.at(begin))))
        ++begin;
    while (end > begin && Unicode::isWhiteSpace(firstScalar(characters.at(end - 1))))
        --end;
    return characters.mid(begin, end - begin).join(QString());
}

}

QString matchKey(const QString& text)
{
    QString key;
    for (const QString& character : Unicode::graphemes(text)) {
        const char32_t scalar = firstScalar(character);
        // A character is kept or dropped whole by its first scalar: "Hello, world!" becomes
        // "Helloworld", and case is left as it is.
        if (!Unicode::isWhiteSpace(scalar) && !Unicode::isPunctuation(scalar)) key += character;
    }
    return key;
}

std::optional<QString> avatarInitial(const QString& name)
{
    // NFC first, so a decomposed accented letter comes back as its composed form when it is the
    // initial.
    const QString trimmed = trimmedWhiteSpace(Unicode::nfc(name));
    const QStringList pieces = trimmed.split(u' ', Qt::SkipEmptyParts);
    // Only a name of two or more space-separated words can be a description: "The staff" gives
    // none, while the single word "The" gives "T".
    if (pieces.size() >= 2) {
        const QString first = pieces.first().toLower();
        if (first == u"a" || first == u"an" || first == u"the") return std::nullopt;
    }
    const QStringList characters = Unicode::graphemes(trimmed);
    if (characters.isEmpty()) return std::nullopt;
    return characters.first();
}
