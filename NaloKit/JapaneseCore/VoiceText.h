#pragma once
#include "Lexicon.h"
#include "MarkupLine.h"

#include <QString>

// The text handed to a voice for a course line: words as written, except words
// whose kanji a voice could misread (何, digits, words of several readings),
// which are given in the hiragana the course author wrote over them.
namespace VoiceText {

QString text(const MarkupLine& line, const Lexicon& readings);

}
