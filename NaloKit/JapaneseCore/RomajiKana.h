#pragma once
#include <QHash>
#include <QString>
#include <QStringView>
#include <optional>

// Reading a word written in Latin letters as hiragana, for heard text that the
// recognizer spelled in romaji. Lives in the Romaji namespace beside the
// kana-to-romaji direction (Romaji.h).
namespace Romaji {

// Latin letters → hiragana: Hepburn and the common alternatives (si, ti, tu,
// hu, zi, di, du), the contracted sounds and jya/jyu/jyo. 125 entries.
const QHash<QString, QString>& kanaTable();

// The hiragana spelled by the letters; absent when the text is empty or can't
// be read completely (never a partial reading). Macron vowels read as doubled
// vowels, n and n' as ん, doubled consonants and tch as っ.
std::optional<QString> kana(QStringView latin);

}
