#pragma once
#include "MarkupError.h"
#include "MarkupLine.h"
#include "MarkupSegment.h"
#include "Unicode.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <expected>
#include <string_view>

// Reading the course's Japanese markup: words separated by one ASCII space, every
// kanji, digit or Latin letter inside a ruby group {base|reading}.
namespace Markup {

// The strict reader for all stored course text.
std::expected<MarkupLine, MarkupError> parse(const QString& markup);

// The forgiving reader for text that is only shown (relay text): any whitespace
// separates words, marks that cannot start a word join the word before, and
// kanji, digits and Latin letters without a reading become bare segments.
std::expected<MarkupLine, MarkupError> displayLine(const QString& text);

// Reads the scalars of one word into segments. `markup` is the whole line, only
// copied into an error. Shared by the strict (lenient = false) and the display
// reader (lenient = true).
std::expected<QList<MarkupSegment>, MarkupError> segments(const Unicode::Scalars& word, const QString& markup,
                                                          bool lenient);

// The text without punctuation (Pc Pd Ps Pe Pi Pf Po) or symbols (Sm Sc Sk So).
QString strippingPunctuation(QStringView text);
bool isPunctuationOrSymbol(char32_t scalar);

// What a reading may be written in: hiragana U+3041–U+3096 and ー, not even ゝ ゞ.
bool isReadingHiragana(char32_t scalar);
// Not empty and written only in reading hiragana.
bool isHiraganaReading(QStringView text);

bool isKanji(char32_t scalar);
bool isLatin(char32_t scalar);

// The words that are particles when written alone in kana: は, へ, を.
const QStringList& particleWords();

// The scalars that may not begin a word (punctuation, closing brackets, the
// prolonged sound mark and the small kana).
std::u32string_view wordStartMarks();
bool isWordStartMark(char32_t scalar);

}
