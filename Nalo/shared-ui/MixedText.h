#pragma once
#include "Romaji.h"
#include "TextStyles.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// English copy that quotes Japanese between asterisks, as in "Say *{以上|いじょう}です*
// when you are done": the Japanese shows in its written form, never breaks inside a
// word, is set in the Japanese face, and is followed by its romaji in parentheses when
// romaji is on. The MixedText and CourseText views show the text built here.
namespace MixedText {

struct Span {
    QString text;
    bool japanese = false;
    std::optional<QString> romaji;     // the words' romaji joined by spaces
    std::optional<QStringList> words;  // the written form of each word
    friend bool operator==(const Span&, const Span&) = default;
};

// A piece of the text as shown: Japanese (tagged "ja-JP"), the romaji after a Japanese
// span, or plain copy. Neighbouring pieces of the same kind are one run.
struct Run {
    QString text;
    bool japanese = false;
    bool romaji = false;
    friend bool operator==(const Run&, const Run&) = default;
};
using Attributed = QList<Run>;

struct InkExtents {
    double leading = 0;   // blank the glyph's design leaves before its ink
    double trailing = 0;  // and after it
    friend bool operator==(const InkExtents&, const InkExtents&) = default;
};

// The style whose standard size sets the spacing of a text in `style` (every style
// stands for itself; any other for the body).
TextStyles::Style nsTextStyle(TextStyles::Style style);

// Plain and Japanese pieces alternate between asterisks; with an odd number of
// asterisks the whole copy is one plain span. Japanese that is no valid markup stays as
// written, without romaji.
QList<Span> spans(const QString& copy, const Romaji::Exceptions& exceptions);

// The words run together with a word joiner between every two characters of a word, so
// that a line may break between words but never inside one.
QString joinedUnbroken(const QStringList& words);

// The text both views show.
Attributed attributed(const QString& copy, bool showRomaji, const Romaji::Exceptions& exceptions);

// The blank around the ink of the text's first glyph, in the Japanese face (medium) at
// `size` points; (0, 0) when there is no glyph or it has no ink.
InkExtents inkExtents(const QString& text, double size);

// A space touching a Japanese run becomes a hair space where the Japanese glyph beside
// it already leaves more than a twelfth of `size` blank on that side.
void spaceJapaneseRuns(Attributed& text, double size);

// The text as rich text for a Text item: plain runs escaped, Japanese runs in the
// Japanese face, romaji in `romajiColor` when given, white space kept as it is.
QString richText(const Attributed& text, const std::optional<QColor>& romajiColor);

}
