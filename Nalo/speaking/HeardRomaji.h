#pragma once
#include "HeardResult.h"
#include "MarkupWord.h"
#include "Romaji.h"
#include "RomajiLine.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The romaji of what was heard, divided into words like the romaji of the accepted
// answer wherever the letters of the two agree; the romaji of the words a hint quotes;
// and the numbers check of the feedback. Pure functions, main thread or any.
namespace HeardRomaji {

// For each compare letter, the answer letter it is aligned with, if any.
using Alignment = QList<std::optional<qint64>>;

// The heard line's romaji re-divided after the answer's (none when no word of the line
// can be put into romaji). An answer that does not parse gives no reference.
std::optional<RomajiLine> heardLineRomaji(const QList<MarkupWord>& line, const std::optional<QString>& answer,
                                          const Romaji::Exceptions& exceptions);
// `words` and `text` are one romaji line; `reference` the answer's romaji words joined
// with single spaces. Only the spaces between letters change.
RomajiLine alignedRomaji(const QStringList& words, const QString& text, const std::optional<QString>& reference);
Alignment letterAlignment(const QStringList& compare, const QStringList& answer, const QSet<qint64>& boundaries);
// Case- and diacritic-insensitive equality of two letters.
bool sameLetter(const QString& c, const QString& a);
// The romaji of a run of heard-line words that spells `word`; none when no run does.
std::optional<QString> heardWordRomaji(const QString& word, const std::optional<QString>& reference,
                                       const QList<MarkupWord>& line, const Romaji::Exceptions& exceptions);
// Quoted word → its romaji, for a close result; empty for the other verdicts.
QMap<QString, QString> hintRomaji(const QString& answer, const HeardResult& result,
                                  const QMap<qint64, QString>& heardWords, const QStringList& extraWords,
                                  const QList<MarkupWord>& line, const Romaji::Exceptions& exceptions);
// One of the answer words matched through digits is written with a decimal digit.
bool answerHasDigits(const QString& answer, const QList<qint64>& positions);

// Without punctuation and symbols; the long-vowel mark stays.
QString strippedText(const QString& text);
QString spacedText(const QStringList& letters, const QList<qint64>& breaks);
qint64 cutEdges(const Alignment& alignment, const QSet<qint64>& boundaries);
// Without punctuation, spaces and tabs at either end.
QString trimmed(const QString& text);

}
