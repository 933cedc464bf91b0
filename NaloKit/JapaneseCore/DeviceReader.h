#pragma once
#include "HeardToken.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

// Cuts Japanese text into word tokens with guessed readings, for takes whose
// recognizer sent no usable tokens. Backed by MeCab with the IPA dictionary,
// pinned so that no mecabrc of the user or the system changes the result; one
// model is shared by every thread, each call works on its own lattice.
namespace DeviceReader {

// The tokens of the folded text, in text order. Punctuation and symbols are not
// tokens, except a ":" between two digit groups (10:30); Latin words joined by
// hyphens or apostrophes stay one token, without reading.
QList<HeardToken> read(const QString& text);

// Not empty, only Latin letters and joiners, and at least one letter (a digit
// makes a word non-Latin).
bool isLatinWord(QStringView word);

// "は", "へ", "を": a token with one of these surfaces is flagged as a particle.
const QStringList& particleSurfaces();
// Hyphen-minus, hyphen, non-breaking hyphen, apostrophe, right single quotation mark.
const QSet<char32_t>& latinJoiners();

// Whether the tokenizer's dictionary could be opened; read() gives no tokens
// for non-empty text when it could not, and the log names the file it lacks.
bool isAvailable();

// The folder of the dictionary in use: the pinned system dictionary unless
// useDictionary chose another.
QString dictionaryFolder();
// Reads with the dictionary in `folder` from now on (the pinned one when empty);
// reads already running finish with the old one. The program never calls it: tests
// use it to see what a broken installation does.
void useDictionary(const QString& folder);

}
