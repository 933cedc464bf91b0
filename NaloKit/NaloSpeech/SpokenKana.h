#pragma once
#include "MarkupLine.h"

#include <QString>

// What the synthesizer is given to say: the reading in hiragana. Its Japanese voice reads
// kana well but kanji not at all (a kanji comes out as a name in English and garbles the
// kana around it), and it spells out ヶ and ヵ, so no kanji is ever handed over and those
// two are folded. The particles は, へ, を and the greetings こんにちは, こんばんは are
// given as they sound (わ, え, お, こんにちわ, こんばんわ).
namespace SpokenKana {

// A course line read through its markup: each word's reading, words separated by a space
// so the voice keeps them apart; the punctuation of a word follows it, for the pauses.
QString fromLine(const MarkupLine& line);

// Text without markup read by the tokenizer: each token's reading, or its written form
// when it has none (without its kanji).
QString fromText(const QString& text);

// Katakana to hiragana, ヶ ヵ (and their hiragana forms) as か, kanji dropped.
QString fold(QStringView text);

}
