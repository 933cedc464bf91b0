#pragma once
#include "CourseBundle.h"

#include <QSet>
#include <QString>

// The jōyō kanji, against which the course tools test course text. A character is
// one user-perceived character (a grapheme cluster). Each set is built once, on first
// use, and never changes.
namespace Joyo {

// The characters of the course bundle's "joyo.txt"; empty when it is missing or
// unreadable.
const QSet<QString>& characters();
// 叱 剥 頬 填: the common forms of four characters whose list form is another.
const QSet<QString>& variants();
// `characters()` together with `variants()`.
const QSet<QString>& allowed();

// The list file of the course bundle: UTF-8, one character per line, LF line ends.
// A line counts only when it holds exactly one character; anything else (an empty
// line, a comment, a trailing space or carriage return) is skipped without a word.
QSet<QString> load();
QSet<QString> load(const CourseBundle& bundle);

}
