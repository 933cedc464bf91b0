#pragma once
#include "MarkupSegment.h"
#include "MarkupWord.h"
#include "RomajiLine.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

// Hepburn romaji with macrons for the words of a markup line.
namespace Romaji {

// The course's romaji exceptions: a word's markup form -> the romaji to show.
using Exceptions = QHash<QString, QString>;

// Never fails: text without a kana spelling is copied as written.
RomajiLine line(const QList<MarkupWord>& words, const Exceptions& exceptions = {});
// Leaves out words holding kanji without a reading; absent when nothing that can
// be spoken is left.
std::optional<RomajiLine> text(const QList<MarkupWord>& words, const Exceptions& exceptions = {});
// True when a bare segment holds a kanji (Ideographic), which cannot be romanised.
bool hasBareKanji(const QList<MarkupSegment>& segments);

// One element of a word on its way to romaji.
struct Item {
    enum class Kind : quint8 { mora, literal, long_ };
    Kind kind = Kind::literal;
    QString text;        // the mora's hiragana, or the literal text
    QString key;         // mora only: its key from Kana::syllables
    qint64 segment = 0;  // mora only: index of the segment it comes from

    static Item mora(QString text, QString key, qint64 segment)
    {
        return {Kind::mora, std::move(text), std::move(key), segment};
    }
    static Item literal(QString text) { return {Kind::literal, std::move(text), {}, 0}; }
    static Item longMark() { return {Kind::long_, {}, {}, 0}; }

    friend bool operator==(const Item&, const Item&) = default;
};

// The steps behind `line`.
QString word(QList<MarkupSegment> segments, bool isParticle, const Exceptions& exceptions);
QString exceptionKey(const QList<MarkupSegment>& segments);
// Removes punctuation written in kana runs at one edge of the word and returns it
// converted, in text order.
QString peelPunctuation(QList<MarkupSegment>& segments, bool leading);
QString asciiPunctuation(char32_t scalar);
QList<Item> items(const QList<MarkupSegment>& segments);
QString spell(const QList<Item>& items);
QString collapsingDots(QStringView text);
QString capitalizingSentences(QStringView text);

}
