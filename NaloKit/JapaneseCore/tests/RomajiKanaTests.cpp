/*
 * Table-driven checks of Romaji::kana, which turns a whole Latin word into hiragana or returns no
 * value when any part cannot be read. Each instantiation groups cases by rule: case and macrons,
 * syllabic n and its apostrophe, doubled consonants as small っ, alternative spellings, and inputs
 * that must give nothing. Two plain tests pin the table's entry count and convert a very long
 * word.
 */
#include "RomajiKana.h"

#include <gtest/gtest.h>

namespace {

struct LatinCase {
    const char16_t* latin;
    const char16_t* kana;  // nullptr: no reading
};

// Lets gtest name a failing parameter by its Latin text rather than by the pointer.
void PrintTo(const LatinCase& c, std::ostream* os)
{
    *os << QString::fromUtf16(c.latin).toStdString();
}

class LatinToKana : public ::testing::TestWithParam<LatinCase> {};

TEST_P(LatinToKana, ReadsWholeWordOrNothing)
{
    const LatinCase& c = GetParam();
    const std::optional<QString> got = Romaji::kana(QString::fromUtf16(c.latin));
    // A null kana means the word must have no reading; if a value comes back anyway, it is
    // printed.
    if (c.kana == nullptr) {
        EXPECT_FALSE(got.has_value()) << got.value_or(QString()).toStdString();
    } else {
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, QString::fromUtf16(c.kana));
    }
}

// Case is ignored. A macron adds a second vowel kana (tōkyō becomes とおきょお), while unmarked tokyo
// gives ときょ.
INSTANTIATE_TEST_SUITE_P(CaseAndMacrons, LatinToKana,
                         ::testing::Values(LatinCase{u"Tokyo", u"ときょ"}, LatinCase{u"tokyo", u"ときょ"},
                                           LatinCase{u"tōkyō", u"とおきょお"}, LatinCase{u"TŌKYŌ", u"とおきょお"},
                                           LatinCase{u"rāmen", u"らあめん"}));

// An apostrophe forces ん before a vowel or y (kon'ya gives こんや); without it, n joins the next
// vowel or y (konya gives こにゃ). n at the end or before another n reads as ん.
INSTANTIATE_TEST_SUITE_P(SyllabicN, LatinToKana,
                         ::testing::Values(LatinCase{u"kin'en", u"きんえん"}, LatinCase{u"kinen", u"きねん"},
                                           LatinCase{u"n", u"ん"}, LatinCase{u"n'", u"ん"}, LatinCase{u"nn", u"んん"},
                                           LatinCase{u"onna", u"おんな"}, LatinCase{u"konnichiwa", u"こんにちわ"},
                                           LatinCase{u"konya", u"こにゃ"}, LatinCase{u"kon'ya", u"こんや"},
                                           LatinCase{u"sensei", u"せんせい"}));

INSTANTIATE_TEST_SUITE_P(DoubledConsonants, LatinToKana,
                         ::testing::Values(LatinCase{u"matcha", u"まっちゃ"}, LatinCase{u"kitte", u"きって"},
                                           LatinCase{u"ippai", u"いっぱい"}, LatinCase{u"kekkon", u"けっこん"},
                                           LatinCase{u"mittsu", u"みっつ"}));

INSTANTIATE_TEST_SUITE_P(SpellingsAndContractions, LatinToKana,
                         ::testing::Values(LatinCase{u"sha", u"しゃ"}, LatinCase{u"cha", u"ちゃ"},
                                           LatinCase{u"kya", u"きゃ"}, LatinCase{u"nyo", u"にょ"},
                                           LatinCase{u"ja", u"じゃ"}, LatinCase{u"jya", u"じゃ"},
                                           LatinCase{u"ti", u"ち"}, LatinCase{u"di", u"ぢ"}, LatinCase{u"tu", u"つ"},
                                           LatinCase{u"si", u"し"}, LatinCase{u"hu", u"ふ"},
                                           LatinCase{u"fairu", u"ふぁいる"}, LatinCase{u"wi", u"うぃ"},
                                           LatinCase{u"wo", u"を"}, LatinCase{u"vu", u"ゔ"}));

// Refusals cover a lone consonant, spellings missing from the table, m before b, an apostrophe not
// after n, spaces, hyphens, accented letters, kana input and the empty string.
INSTANTIATE_TEST_SUITE_P(
    Unreadable, LatinToKana,
    ::testing::Values(LatinCase{u"ny", nullptr}, LatinCase{u"sya", nullptr}, LatinCase{u"kwa", nullptr},
                      LatinCase{u"ye", nullptr}, LatinCase{u"shimbun", nullptr}, LatinCase{u"hello", nullptr},
                      LatinCase{u"OK", nullptr}, LatinCase{u"123", nullptr}, LatinCase{u"", nullptr},
                      LatinCase{u"'a", nullptr}, LatinCase{u"n''", nullptr}, LatinCase{u"ka'", nullptr},
                      LatinCase{u"su shi", nullptr}, LatinCase{u"ka-do", nullptr}, LatinCase{u"café", nullptr},
                      LatinCase{u"すし", nullptr}, LatinCase{u"sushiすし", nullptr}, LatinCase{u"k", nullptr}));

TEST(LatinToKana, TableHoldsEveryEntryOnce)
{
    // A repeated key would silently replace an earlier entry.
    EXPECT_EQ(Romaji::kanaTable().size(), 125);
}

TEST(LatinToKana, LongInputEndsWithOneReading)
{
    // Twenty thousand repeats must convert completely, and one trailing x must still refuse the
    // whole word rather than return a partial reading.
    const QString word = QStringLiteral("konnichiwa").repeated(20000);
    const auto got = Romaji::kana(word);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, QStringLiteral("こんにちわ").repeated(20000));
    EXPECT_FALSE(Romaji::kana(QString(word + QStringLiteral("x"))).has_value());
}

}
