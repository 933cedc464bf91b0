/*
 * Converts between Qt's UTF-16 strings and Unicode scalars, splits text into grapheme clusters,
 * and answers character-property questions through ICU. toIcu and fromIcu move UTF-16 buffers
 * between QString and icu::UnicodeString so that the ICU-backed functions can share them.
 * graphemes keeps one ICU character break iterator per thread, and normalization uses ICU's NFC
 * and NFKC instances. When ICU cannot supply these, graphemes falls back to one scalar per element
 * and normalization returns the text unchanged. foldCaseAndWidth combines scalars, NFKC
 * decomposition data, case folding and nfc.
 */
#include "Unicode.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace Unicode {

Scalars scalars(QStringView text)
{
    Scalars out;
    // Reserving text.size() is an upper bound, since a surrogate pair gives one scalar from two
    // units.
    out.reserve(size_t(text.size()));
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        // A high surrogate pairs only with an immediately following low one: "𠮷" is D842 DFB7 and
        // becomes the single scalar 0x20BB7, while a high surrogate at the end or a lone low
        // surrogate becomes U+FFFD.
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            out.push_back(QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(u)) {
            out.push_back(0xFFFD);
        } else {
            out.push_back(u);
        }
    }
    return out;
}

// Values above 0x10FFFF and surrogate code points become U+FFFD, so the result is always
// well-formed UTF-16. The reserve counts one unit per scalar and grows for scalars that need a
// pair.
QString fromScalars(Scalars::const_iterator begin, Scalars::const_iterator end)
{
    QString out;
    out.reserve(qsizetype(end - begin));
    for (auto it = begin; it != end; ++it) {
        char32_t scalar = *it;
        if (scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) scalar = 0xFFFD;
        out += QChar::fromUcs4(scalar);  // no string per scalar
    }
    return out;
}

QString fromScalars(const Scalars& s)
{
    return fromScalars(s.begin(), s.end());
}

QString fromScalar(char32_t scalar)
{
    if (scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) scalar = 0xFFFD;
    const char32_t one[1] = {scalar};
    return QString::fromUcs4(one, 1);
}

static icu::UnicodeString toIcu(QStringView text)
{
    // UChar and QChar are both 16-bit UTF-16 units, so the buffer is reinterpreted as it is.
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

static QString fromIcu(const icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

QStringList graphemes(QStringView text)
{
    QStringList out;
    // Returns before the thread's iterator is made, so empty text costs nothing.
    if (text.isEmpty()) return out;
    // Making a break iterator costs far more than using one: each thread keeps its own
    // (an iterator is not thread-safe) and hands it new text.
    thread_local const std::unique_ptr<icu::BreakIterator> it = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        // The lambda runs once per thread, so a failed creation is not retried: every later call
        // on that thread takes the fallback below.
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    if (!it) {
        // Without ICU's break data fall back to one scalar per character.
        for (char32_t s : scalars(text))
            out.append(fromScalar(s));
        return out;
    }
    const icu::UnicodeString u = toIcu(text);
    it->setText(u);
    // Boundaries are UTF-16 offsets into u, which holds the same units as text, so text.mid cuts
    // the same clusters. For example, カ followed by the combining mark U+3099 comes out as one
    // two-unit element.
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next())
        out.append(text.mid(start, end - start).toString());
    // The iterator keeps a reference to its text: leave it one that outlives it.
    static const icu::UnicodeString none;
    it->setText(none);
    return out;
}

Category category(char32_t scalar)
{
    // Any ICU category without its own case here, U_UNASSIGNED included, reads as unassigned.
    switch (u_charType(UChar32(scalar))) {
    case U_UPPERCASE_LETTER:
        return Category::uppercaseLetter;
    case U_LOWERCASE_LETTER:
        return Category::lowercaseLetter;
    case U_TITLECASE_LETTER:
        return Category::titlecaseLetter;
    case U_MODIFIER_LETTER:
        return Category::modifierLetter;
    case U_OTHER_LETTER:
        return Category::otherLetter;
    case U_NON_SPACING_MARK:
        return Category::nonspacingMark;
    case U_COMBINING_SPACING_MARK:
        return Category::spacingMark;
    case U_ENCLOSING_MARK:
        return Category::enclosingMark;
    case U_DECIMAL_DIGIT_NUMBER:
        return Category::decimalNumber;
    case U_LETTER_NUMBER:
        return Category::letterNumber;
    case U_OTHER_NUMBER:
        return Category::otherNumber;
    case U_CONNECTOR_PUNCTUATION:
        return Category::connectorPunctuation;
    case U_DASH_PUNCTUATION:
        return Category::dashPunctuation;
    case U_START_PUNCTUATION:
        return Category::openPunctuation;
    case U_END_PUNCTUATION:
        return Category::closePunctuation;
    case U_INITIAL_PUNCTUATION:
        return Category::initialPunctuation;
    case U_FINAL_PUNCTUATION:
        return Category::finalPunctuation;
    case U_OTHER_PUNCTUATION:
        return Category::otherPunctuation;
    case U_MATH_SYMBOL:
        return Category::mathSymbol;
    case U_CURRENCY_SYMBOL:
        return Category::currencySymbol;
    case U_MODIFIER_SYMBOL:
        return Category::modifierSymbol;
    case U_OTHER_SYMBOL:
        return Category::otherSymbol;
    case U_SPACE_SEPARATOR:
        return Category::spaceSeparator;
    case U_LINE_SEPARATOR:
        return Category::lineSeparator;
    case U_PARAGRAPH_SEPARATOR:
        return Category::paragraphSeparator;
    case U_CONTROL_CHAR:
        return Category::control;
    case U_FORMAT_CHAR:
        return Category::format;
    case U_SURROGATE:
        return Category::surrogate;
    case U_PRIVATE_USE_CHAR:
        return Category::privateUse;
    default:
        return Category::unassigned;
    }
}

bool isPunctuation(char32_t scalar)
{
    const auto c = category(scalar);
    // The check relies on the declaration order in Category: the seven punctuation values sit
    // together from connectorPunctuation to otherPunctuation. Reordering the enum changes this
    // answer, and the same holds for the four symbol values in isSymbol.
    return c >= Category::connectorPunctuation && c <= Category::otherPunctuation;
}

bool isSymbol(char32_t scalar)
{
    const auto c = category(scalar);
    return c >= Category::mathSymbol && c <= Category::otherSymbol;
}

bool isWhiteSpace(char32_t scalar)
{
    return u_isUWhiteSpace(UChar32(scalar));
}

bool isIdeographic(char32_t scalar)
{
    return u_hasBinaryProperty(UChar32(scalar), UCHAR_IDEOGRAPHIC);
}

bool isAlphabetic(char32_t scalar)
{
    return u_hasBinaryProperty(UChar32(scalar), UCHAR_ALPHABETIC);
}

bool isEmoji(char32_t scalar)
{
    return u_hasBinaryProperty(UChar32(scalar), UCHAR_EMOJI);
}

bool isEmojiPresentation(char32_t scalar)
{
    return u_hasBinaryProperty(UChar32(scalar), UCHAR_EMOJI_PRESENTATION);
}

bool isNumeric(char32_t scalar)
{
    // Kanji numerals such as 三 carry a numeric type without being Nd, so they count here but not
    // in isDecimalDigit.
    return u_getIntPropertyValue(UChar32(scalar), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isDecimalDigit(char32_t scalar)
{
    return u_charType(UChar32(scalar)) == U_DECIMAL_DIGIT_NUMBER;
}

int digitValue(char32_t scalar)
{
    // Only Nd scalars get a value: fullwidth ５ gives 5, but 五 gives -1.
    return isDecimalDigit(scalar) ? u_charDigitValue(UChar32(scalar)) : -1;
}

static QString normalize(const icu::Normalizer2* n, QStringView text)
{
    // A null normalizer, or a normalize call that fails, returns the text unchanged, so callers
    // never see an error.
    if (!n) return text.toString();
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString out = n->normalize(toIcu(text), status);
    return U_FAILURE(status) ? text.toString() : fromIcu(out);
}

QString nfkc(QStringView text)
{
    UErrorCode status = U_ZERO_ERROR;
    return normalize(icu::Normalizer2::getNFKCInstance(status), text);
}

QString nfc(QStringView text)
{
    UErrorCode status = U_ZERO_ERROR;
    return normalize(icu::Normalizer2::getNFCInstance(status), text);
}

QString foldCaseAndWidth(QStringView text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* compatible = icu::Normalizer2::getNFKCInstance(status);
    const Scalars all = scalars(text);
    // Most Japanese text has nothing to fold: give it back as it is.
    const bool plain = std::all_of(all.begin(), all.end(), [](char32_t s) {
        const auto kind = u_getIntPropertyValue(UChar32(s), UCHAR_DECOMPOSITION_TYPE);
        return kind != U_DT_WIDE && kind != U_DT_NARROW
               && !u_hasBinaryProperty(UChar32(s), UCHAR_CHANGES_WHEN_CASEFOLDED);
    });
    if (plain) return nfc(text);
    icu::UnicodeString out;
    for (char32_t s : all) {
        const auto kind = u_getIntPropertyValue(UChar32(s), UCHAR_DECOMPOSITION_TYPE);
        icu::UnicodeString mapped;
        // Only wide and narrow scalars are replaced by their one-step compatibility decomposition,
        // so ① keeps its circle. When the NFKC instance is missing, every scalar is kept as it is.
        if ((kind == U_DT_WIDE || kind == U_DT_NARROW) && compatible
            && compatible->getDecomposition(UChar32(s), mapped))
            out.append(mapped);
        else
            out.append(UChar32(s));
    }
    // Folding runs after the width mapping: fullwidth Ｒ (U+FF32) first maps to R and then folds to
    // r.
    out.foldCase(U_FOLD_CASE_DEFAULT);
    // Composing again joins marks that the mapping split off, such as a narrow voiced mark
    // following the kana it belongs to.
    return nfc(fromIcu(out));
}

}
