#pragma once
#include "HeardResult.h"
#include "MarkupWord.h"
#include "MixedText.h"

#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The one-line help under an "Almost": the word that came out differently, or the
// words said on top of the answer; and how the hint is drawn. Pure functions.
namespace FeedbackHint {

// A decimal digit of any script (kanji numerals are not).
bool hasDigit(const QString& text);
// The mora keys of a heard word's reading; none when the tokenizer can't read it all.
std::optional<QStringList> heardKeys(const QString& word);
// For a close result with exactly one mismatched word: what it came out as.
std::optional<QString> wordTip(const QList<MarkupWord>& answer, const HeardResult& result,
                               const QMap<qint64, QString>& heardWords);
// For a close result without mismatched words: what was said on top.
std::optional<QString> extraTip(const HeardResult& result, const QStringList& extraWords);
// The hint as runs: each quoted word in corner brackets as an unbreakable Japanese run,
// followed by its romaji from `romaji` (when not empty); hair spaces where the
// brackets' ink leaves blank enough beside a space.
MixedText::Attributed attributed(const QString& tip, const QMap<QString, QString>& romaji);
// The hint as rich text: each quoted word in corner brackets, unbreakable and set in
// the Japanese font, followed by its romaji from `romaji` (when not empty) in `quiet`.
// Everything else is escaped.
QString richText(const QString& tip, const QMap<QString, QString>& romaji, const QColor& quiet);

}
