#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// Unicode work for Japanese text. A QChar is a UTF-16 code unit, not a character:
// kanji outside the BMP are surrogate pairs. Everything that works by character
// goes through here.
namespace Unicode {

using Scalars = std::vector<char32_t>;

// The Unicode scalars of a string, in order (unpaired surrogates become U+FFFD).
Scalars scalars(QStringView text);
QString fromScalars(const Scalars& scalars);
QString fromScalars(Scalars::const_iterator begin, Scalars::const_iterator end);
QString fromScalar(char32_t scalar);

// User-perceived characters (extended grapheme clusters), in order.
QStringList graphemes(QStringView text);

enum class Category {
    uppercaseLetter,
    lowercaseLetter,
    titlecaseLetter,
    modifierLetter,
    otherLetter,
    nonspacingMark,
    spacingMark,
    enclosingMark,
    decimalNumber,
    letterNumber,
    otherNumber,
    connectorPunctuation,
    dashPunctuation,
    openPunctuation,
    closePunctuation,
    initialPunctuation,
    finalPunctuation,
    otherPunctuation,
    mathSymbol,
    currencySymbol,
    modifierSymbol,
    otherSymbol,
    spaceSeparator,
    lineSeparator,
    paragraphSeparator,
    control,
    format,
    surrogate,
    privateUse,
    unassigned,
};

Category category(char32_t scalar);
// The seven punctuation categories (Pc Pd Ps Pe Pi Pf Po).
bool isPunctuation(char32_t scalar);
// The four symbol categories (Sm Sc Sk So).
bool isSymbol(char32_t scalar);
// The White_Space property.
bool isWhiteSpace(char32_t scalar);
// The Ideographic property (the CJK ideographs).
bool isIdeographic(char32_t scalar);
// The Alphabetic property: letters of every script, letter numbers, and the marks and
// symbols that act as letters.
bool isAlphabetic(char32_t scalar);
// The Emoji property (digits, # and * have it too) and Emoji_Presentation (shown as
// an emoji without a variation selector).
bool isEmoji(char32_t scalar);
bool isEmojiPresentation(char32_t scalar);
// Any numeric type: decimal digits, other digits and numerals (kanji numerals included).
bool isNumeric(char32_t scalar);
// General category Nd, any script.
bool isDecimalDigit(char32_t scalar);
// The value 0-9 of an Nd scalar; -1 for anything else.
int digitValue(char32_t scalar);

QString nfkc(QStringView text);
QString nfc(QStringView text);

// Case- and width-insensitive form, with no locale: full case folding and the wide and
// narrow compatibility mappings only (① stays ①), composed (half-width ｶﾞ gives ガ).
QString foldCaseAndWidth(QStringView text);

}
