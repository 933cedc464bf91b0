/*
 * Reads the course's Japanese markup into words and segments in a strict and a lenient mode. parse
 * splits on each single ASCII space and refuses empty pieces, other whitespace and pieces that
 * begin with a word-start mark, then reads every piece strictly. displayLine splits on any
 * whitespace, glues a piece that begins with such a mark onto the word before, and reads
 * leniently. segments walks one word's scalars, turning each {base|reading} group into a ruby
 * segment and gathering the text between groups into kana or bare segments. readWords, shared by
 * both, stops at the first refused word and marks particle words.
 */
#include "Markup.h"

#include <QChar>

#include <algorithm>

namespace Markup {

namespace {

constexpr char32_t wordSeparator = U' ';
constexpr char32_t byteOrderMark = 0xFEFF;
constexpr char32_t groupOpen = U'{';
constexpr char32_t groupBar = U'|';
constexpr char32_t groupClose = U'}';

struct Range {
    char32_t first;
    char32_t last;
};

template <size_t N>
bool inRanges(char32_t scalar, const Range (&ranges)[N])
{
    // Returns false at the first range that begins above the scalar, so each table must list its
    // ranges in ascending order without overlap. For example, 0x3006 in the kanji table fails
    // {0x3005, 0x3005} on its upper bound, then {0x3007, 0x3007} ends the search.
    for (const Range& r : ranges) {
        if (scalar < r.first) return false;  // the tables are sorted
        if (scalar <= r.last) return true;
    }
    return false;
}

void append(QString& text, char32_t scalar)
{
    text += QChar::fromUcs4(scalar);
}

QString toString(Unicode::Scalars::const_iterator begin, Unicode::Scalars::const_iterator end)
{
    return Unicode::fromScalars(begin, end);
}

bool isWhiteSpaceOrBom(char32_t scalar)
{
    return scalar == byteOrderMark || Unicode::isWhiteSpace(scalar);
}

bool isHalfWidthPunctuation(char32_t scalar)
{
    // The ASCII blocks ! to /, : to @, [ to ` and ~, leaving out digits, letters and space; { | }
    // are also left out, but segments handles them before this test.
    return (scalar >= 0x21 && scalar <= 0x2F) || (scalar >= 0x3A && scalar <= 0x40)
           || (scalar >= 0x5B && scalar <= 0x60) || scalar == 0x7E;
}

// A "|" carrying a combining mark (or joined by ZWJ, or an emoji modifier) is one
// user-perceived character with it, so it does not separate base from reading.
bool extendsPrevious(char32_t scalar)
{
    // U+200D is the zero-width joiner and U+1F3FB to U+1F3FF the skin-tone modifiers; every other
    // scalar is judged by its general category.
    if (scalar == 0x200D || (scalar >= 0x1F3FB && scalar <= 0x1F3FF)) return true;
    const auto c = Unicode::category(scalar);
    return c == Unicode::Category::nonspacingMark || c == Unicode::Category::spacingMark
           || c == Unicode::Category::enclosingMark;
}

std::unexpected<MarkupError> refuse(const QString& markup, QString reason)
{
    return std::unexpected(MarkupError{markup, std::move(reason)});
}

QString withScalar(QStringView message, char32_t scalar)
{
    QString out = message.toString();
    append(out, scalar);
    return out;
}

bool isParticleWord(const MarkupWord& word)
{
    const bool allKana =
        std::all_of(word.segments.cbegin(), word.segments.cend(), [](const MarkupSegment& s) { return s.isKana(); });
    // Only a word made wholly of kana segments qualifies, so a ruby group read は never counts;
    // punctuation is stripped first, so は。 still matches.
    return allKana && particleWords().contains(strippingPunctuation(word.text()));
}

std::expected<QList<MarkupWord>, MarkupError> readWords(const std::vector<Unicode::Scalars>& pieces,
                                                        const QString& markup, bool lenient)
{
    QList<MarkupWord> words;
    words.reserve(qsizetype(pieces.size()));
    for (const Unicode::Scalars& piece : pieces) {
        auto segs = segments(piece, markup, lenient);
        // The first refused word ends the whole read and the words already read are dropped.
        if (!segs) return std::unexpected(segs.error());
        MarkupWord word{std::move(*segs), false};
        word.isParticle = isParticleWord(word);
        words.append(std::move(word));
    }
    return words;
}

}  // namespace

std::expected<MarkupLine, MarkupError> parse(const QString& markup)
{
    // Without this check an empty line would split into one empty piece and be refused with the
    // spacing message instead.
    if (markup.isEmpty()) return refuse(markup, QStringLiteral("empty line"));

    const Unicode::Scalars all = Unicode::scalars(markup);
    // Starting with one piece means a leading, trailing or doubled space leaves an empty piece for
    // the loop below to refuse; for example, か  き splits into か, an empty piece and き.
    std::vector<Unicode::Scalars> pieces(1);
    for (char32_t s : all) {
        if (s == wordSeparator)
            pieces.emplace_back();
        else
            pieces.back().push_back(s);
    }

    // Every piece is checked for spacing and its first scalar before any is read
    // further, so a spacing fault anywhere wins over a character fault.
    for (const Unicode::Scalars& piece : pieces) {
        if (piece.empty()) return refuse(markup, QStringLiteral("words are separated by exactly one space"));
        if (std::any_of(piece.cbegin(), piece.cend(), isWhiteSpaceOrBom))
            return refuse(markup, QStringLiteral("whitespace other than one ASCII space"));
        if (isWordStartMark(piece.front())) return refuse(markup, withScalar(u"word starts with ", piece.front()));
    }

    auto words = readWords(pieces, markup, false);
    if (!words) return std::unexpected(words.error());
    return MarkupLine{markup, std::move(*words)};
}

std::expected<MarkupLine, MarkupError> displayLine(const QString& text)
{
    std::vector<Unicode::Scalars> words;
    Unicode::Scalars piece;
    // Empty pieces are dropped, so runs of whitespace never make an empty word. A piece that
    // begins with a word-start mark joins the previous word, so です 。 becomes the one word です。;
    // only when no word exists yet does it stand alone.
    const auto takePiece = [&] {
        if (piece.empty()) return;
        if (isWordStartMark(piece.front()) && !words.empty())
            words.back().insert(words.back().end(), piece.begin(), piece.end());
        else
            words.push_back(std::move(piece));
        piece.clear();
    };
    for (char32_t s : Unicode::scalars(text)) {
        if (isWhiteSpaceOrBom(s))
            takePiece();
        else
            piece.push_back(s);
    }
    takePiece();

    // Reached when the text is empty or holds only whitespace.
    if (words.empty()) return refuse(text, QStringLiteral("empty line"));
    // The lenient read still refuses unclosed or malformed groups, empty bases and a stray | or }.
    auto read = readWords(words, text, true);
    if (!read) return std::unexpected(read.error());
    return MarkupLine{text, std::move(*read)};
}

std::expected<QList<MarkupSegment>, MarkupError> segments(const Unicode::Scalars& word, const QString& markup,
                                                          bool lenient)
{
    QList<MarkupSegment> out;
    // Kana and bare text collect apart between groups. flush writes kana before bare, yet order
    // holds because the lenient branches flush whenever the kind changes, so at most one of the
    // two is non-empty at any flush.
    QString pendingKana;
    QString pendingBare;
    const auto flush = [&] {
        if (!pendingKana.isEmpty()) out.append(MarkupSegment::kana(pendingKana));
        if (!pendingBare.isEmpty()) out.append(MarkupSegment::bare(pendingBare));
        pendingKana.clear();
        pendingBare.clear();
    };

    const size_t n = word.size();
    size_t i = 0;
    while (i < n) {
        const char32_t s = word[i];
        if (s == groupOpen) {
            const auto open = word.begin() + qsizetype(i);
            // The group ends at the first } after the {; an inner { before that } is refused
            // below.
            const auto close = std::find(open + 1, word.end(), groupClose);
            if (close == word.end()) return refuse(markup, QStringLiteral("unclosed ruby group"));
            const QString content = toString(open + 1, close);

            // Cut the content at each "|" that stands as a character of its own.
            std::vector<Unicode::Scalars::const_iterator> bars;
            for (auto it = open + 1; it != close; ++it) {
                // A | that a combining mark, ZWJ or skin-tone modifier follows is not a separator,
                // while a | right before } still is.
                if (*it == groupBar && (it + 1 == close || !extendsPrevious(*(it + 1)))) bars.push_back(it);
            }
            // There must be exactly one separating bar and no inner {, so {日ひ} and {日|ひ|び} both
            // fail here.
            if (bars.size() != 1 || std::find(open + 1, close, groupOpen) != close)
                return refuse(markup, u"malformed ruby group {" + content + u'}');

            const auto bar = bars.front();
            if (bar == open + 1) return refuse(markup, u"empty ruby base {" + content + u'}');
            const QString base = toString(open + 1, bar);
            // An empty reading does not count as hiragana, so {日|} is refused in strict mode and
            // read leniently as a bare 日.
            const bool readingIsHiragana = bar + 1 != close && std::all_of(bar + 1, close, isReadingHiragana);
            if (!readingIsHiragana) {
                if (!lenient) return refuse(markup, u"ruby reading must be hiragana {" + content + u'}');
                // In lenient mode a group whose reading is not hiragana keeps only its base, as a
                // bare segment, and its reading is lost.
                flush();
                out.append(MarkupSegment::bare(base));
            } else {
                flush();
                out.append(MarkupSegment::ruby(base, toString(bar + 1, close)));
            }
            // Resumes right after the closing }.
            i = size_t(close - word.begin()) + 1;
            continue;
        }
        // A | or } outside a group is refused in both modes.
        if (s == groupBar || s == groupClose) return refuse(markup, withScalar(u"stray ", s));

        // In strict mode each remaining scalar, such as kana or full-width punctuation, joins the
        // pending kana, so ね。 stays one kana segment.
        if (!lenient) {
            if (isKanji(s)) return refuse(markup, withScalar(u"kanji outside a ruby group: ", s));
            if (Unicode::isDecimalDigit(s)) return refuse(markup, withScalar(u"digit outside a ruby group: ", s));
            if (isLatin(s)) return refuse(markup, withScalar(u"Latin outside a ruby group: ", s));
            if (isHalfWidthPunctuation(s)) return refuse(markup, withScalar(u"half-width punctuation: ", s));
            append(pendingKana, s);
        } else if (isKanji(s) || Unicode::isDecimalDigit(s) || isLatin(s)) {
            if (!pendingKana.isEmpty()) flush();
            append(pendingBare, s);
        } else {
            if (!pendingBare.isEmpty()) flush();
            append(pendingKana, s);
        }
        ++i;
    }
    flush();
    return out;
}

bool isPunctuationOrSymbol(char32_t scalar)
{
    return Unicode::isPunctuation(scalar) || Unicode::isSymbol(scalar);
}

QString strippingPunctuation(QStringView text)
{
    QString out;
    out.reserve(text.size());
    // The text is walked scalar by scalar, so a surrogate pair is judged as one character.
    for (char32_t s : Unicode::scalars(text)) {
        if (!isPunctuationOrSymbol(s)) append(out, s);
    }
    return out;
}

bool isReadingHiragana(char32_t scalar)
{
    // ぁ U+3041 to ゖ U+3096, plus ー U+30FC as the only scalar allowed from the katakana block.
    return (scalar >= 0x3041 && scalar <= 0x3096) || scalar == 0x30FC;
}

bool isHiraganaReading(QStringView text)
{
    const Unicode::Scalars scalars = Unicode::scalars(text);
    // An empty text is rejected even though all_of would accept it.
    return !scalars.empty() && std::all_of(scalars.cbegin(), scalars.cend(), isReadingHiragana);
}

bool isKanji(char32_t scalar)
{
    // Sorted as inRanges needs; besides the ideograph blocks it counts 々 U+3005 and 〇 U+3007 as
    // kanji.
    static constexpr Range ranges[] = {
        {0x2E80, 0x2E99}, {0x2E9B, 0x2EF3}, {0x2F00, 0x2FD5}, {0x3005, 0x3005}, {0x3007, 0x3007}, {0x3021, 0x3029},
        {0x3038, 0x303B}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFA6D}, {0xFA70, 0xFAD9}, {0x20000, 0x323AF},
    };
    return inRanges(scalar, ranges);
}

bool isLatin(char32_t scalar)
{
    // Full-width A to Z and a to z and the Roman numerals U+2160 to U+2188 count as Latin too.
    static constexpr Range ranges[] = {
        {0x41, 0x5A},     {0x61, 0x7A},     {0xAA, 0xAA},     {0xBA, 0xBA},     {0xC0, 0xD6},     {0xD8, 0xF6},
        {0xF8, 0x2B8},    {0x1D00, 0x1DBF}, {0x1E00, 0x1EFF}, {0x2160, 0x2188}, {0x2C60, 0x2C7F}, {0xA720, 0xA7FF},
        {0xAB30, 0xAB6F}, {0xFB00, 0xFB06}, {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A},
    };
    return inRanges(scalar, ranges);
}

const QStringList& particleWords()
{
    static const QStringList words{QStringLiteral("は"), QStringLiteral("へ"), QStringLiteral("を")};
    return words;
}

std::u32string_view wordStartMarks()
{
    return U"。、，．！？」』）・…ーぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ";
}

bool isWordStartMark(char32_t scalar)
{
    return wordStartMarks().find(scalar) != std::u32string_view::npos;
}

}
