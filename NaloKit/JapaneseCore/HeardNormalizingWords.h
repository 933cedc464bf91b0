#pragma once
#include "HeardTake.h"
#include "HeardToken.h"
#include "Lexicon.h"
#include "MarkupSegment.h"
#include "MarkupWord.h"

#include <QList>
#include <QStringList>

// What was heard, as display words, without any comparison: readings over kanji
// where they can be trusted, endings, small kana and punctuation glued to the
// word before them the way a reader expects (食べ + ます is one word).
namespace HeardNormalizing {

QList<MarkupWord> words(const HeardTake& take, const Lexicon& lexicon);

// ます, まし, ませ, ましょ, ましょう, た, て, たい, ない, なかっ: they join the word before.
const QStringList& endings();
// お, ご: the word after joins them.
const QStringList& prefixes();

// The steps of words(), public for testing.
bool joinsPrevious(const QList<HeardToken>& tokens, qsizetype index);
void append(const QList<MarkupSegment>& segments, bool particle, bool joining, QList<MarkupWord>& words);

}
