/*
 * Checks the Unicode helpers on Japanese and Latin text: splitting UTF-16 into scalars and back,
 * grapheme splitting, character properties and categories, and NFC/NFKC normalization.
 */
#include "Unicode.h"

#include <gtest/gtest.h>

TEST(Unicode, ScalarsJoinSurrogatePairs)
{
    // 𠮟 (U+20B9F) is one scalar but two UTF-16 code units.
    const QString text = QStringLiteral("𠮟る");
    // This guards the premise of the test: QString counts UTF-16 units, so the supplementary
    // character takes two.
    ASSERT_EQ(text.size(), 3);
    const auto s = Unicode::scalars(text);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0], U'\U00020B9F');
    EXPECT_EQ(s[1], U'る');
    // Joining the scalars must give back the very same UTF-16 text.
    EXPECT_EQ(Unicode::fromScalars(s), text);
}

TEST(Unicode, LoneSurrogateBecomesReplacement)
{
    QString text;
    text.append(QChar(0xD842));
    text.append(QChar(u'a'));
    const auto s = Unicode::scalars(text);
    // The lone high surrogate is replaced rather than joined with the following a, so both scalars
    // survive.
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0], U'\uFFFD');
}

TEST(Unicode, GraphemesKeepCombiningMarksAndPairs)
{
    // The voiced mark and the acute accent stay with their base letters, and the surrogate pair
    // stays whole, which gives four graphemes.
    const QStringList g = Unicode::graphemes(QStringLiteral("か\u3099|𠮟e\u0301"));
    ASSERT_EQ(g.size(), 4);
    EXPECT_EQ(g[0], QStringLiteral("か\u3099"));
    EXPECT_EQ(g[1], QStringLiteral("|"));
    EXPECT_EQ(g[2], QStringLiteral("𠮟"));
    EXPECT_EQ(g[3], QStringLiteral("e\u0301"));
    EXPECT_TRUE(Unicode::graphemes(QString()).isEmpty());
}

TEST(Unicode, Properties)
{
    EXPECT_TRUE(Unicode::isWhiteSpace(U'\u3000'));
    EXPECT_TRUE(Unicode::isWhiteSpace(U'\t'));
    // The byte-order mark is not white space, though ideographic space and tab are.
    EXPECT_FALSE(Unicode::isWhiteSpace(U'\uFEFF'));
    EXPECT_TRUE(Unicode::isDecimalDigit(U'３'));
    EXPECT_EQ(Unicode::digitValue(U'３'), 3);
    // Digit values come from any decimal digit script, not only ASCII; a letter gives -1.
    EXPECT_EQ(Unicode::digitValue(U'٧'), 7);
    EXPECT_EQ(Unicode::digitValue(U'a'), -1);
    EXPECT_TRUE(Unicode::isPunctuation(U'。'));
    EXPECT_TRUE(Unicode::isPunctuation(U'「'));
    EXPECT_TRUE(Unicode::isSymbol(U'¥'));
    EXPECT_FALSE(Unicode::isPunctuation(U'ー'));
    // The prolonged sound mark counts as a modifier letter, not as punctuation.
    EXPECT_EQ(Unicode::category(U'ー'), Unicode::Category::modifierLetter);
}

TEST(Unicode, Normalization)
{
    // NFKC folds full-width Latin letters and digits, and joins half-width katakana with its
    // separate voiced mark into one full-width letter.
    EXPECT_EQ(Unicode::nfkc(QStringLiteral("ＡＢ１２ｶﾞ")), QStringLiteral("AB12ガ"));
    EXPECT_EQ(Unicode::nfc(QStringLiteral("か\u3099")), QStringLiteral("が"));
}

TEST(Unicode, LettersAndNumbers)
{
    for (char32_t c : {U'a', U'か', U'ー', U'々', U'〇', U'漢', U'Ⓐ', U'\U00020B9F'}) {
        // The code point is printed as a number, so a failing case can be identified.
        SCOPED_TRACE(uint32_t(c));
        EXPECT_TRUE(Unicode::isAlphabetic(c));
    }
    for (char32_t c : {U'3', U'３', U'½', U'Ⅻ', U'四', U'①'}) {
        SCOPED_TRACE(uint32_t(c));
        EXPECT_TRUE(Unicode::isNumeric(c));
    }
    // Punctuation, a symbol, two spaces and a lone combining mark are neither letters nor numbers.
    for (char32_t c : {U'。', U'!', U'¥', U' ', U'\u3000', U'\u3099'}) {
        SCOPED_TRACE(uint32_t(c));
        EXPECT_FALSE(Unicode::isAlphabetic(c) || Unicode::isNumeric(c));
    }
}
