#pragma once
#include "HeardTake.h"
#include "HeardToken.h"
#include "MarkupWord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Versions of a heard take without the polite or hesitation words a learner
// wraps an answer in (すみません before it, ありがとう after it), so the answer
// check can forgive them. A word is never cut when an accepted answer itself
// begins (or ends) with it.
namespace JapaneseCourtesy {

// すみません, あの, あのう, えっと.
const QStringList& leadingWords();
// ありがとうございます, ありがとう, どうも.
const QStringList& trailingWords();
// Courtesy words are looked for among this many content tokens at each end.
inline constexpr qsizetype searchWindow = 6;

// The take itself first, then the take cut at the start, at the end, and at
// both ends, without duplicates. `answers` are course markup; those the markup
// reader refuses are ignored.
QList<HeardTake> variants(const QString& text, const QList<HeardToken>& tokens, const QStringList& answers);

// The steps of variants(), public for testing.
// The token as a markup word: kana when its reading is all hiragana, else bare.
MarkupWord word(const HeardToken& token);
// The take from content token a to content token b − 1, with the non-content
// tokens between them; none unless a < b. `content` holds the indexes of the
// content tokens in `tokens`.
std::optional<HeardTake> slice(const QList<HeardToken>& tokens, const QList<qsizetype>& content, qsizetype a,
                               qsizetype b);

}
