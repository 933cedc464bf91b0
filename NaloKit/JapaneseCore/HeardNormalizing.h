#pragma once
#include <QSet>
#include <QString>
#include <QStringView>

// The one matching form of written text that every comparison step applies
// before it looks a written form up or tests it for emptiness, so that the same
// written word always gives the same key. (The heard words for display live in
// this namespace too, declared beside their own code.)
namespace HeardNormalizing {

// NFKC, then without white space and the scalars of `dropped`. Nothing else
// changes: ー, 〜, colons, other brackets, letter case and katakana survive.
QString fold(QStringView text);

// The 14 scalars of "。、，．！？「」・…!?,.".
const QSet<char32_t>& dropped();

}
