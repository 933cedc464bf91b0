/*
 * Turns markup words into Hepburn romaji with macrons, and gathers them into a capitalised line.
 * line runs word on each word. word checks the course exceptions and peels edge punctuation into
 * ASCII. It then takes a particle spelling, a greeting reading or the general path, where items
 * splits segments into mora, literal and long-mark items and spell joins them, handling っ, ん and
 * long vowels. collapsingDots and capitalizingSentences tidy the joined text, and text drops words
 * whose kanji have no reading before calling line.
 */
#include "Romaji.h"

#include "Kana.h"
#include "Markup.h"

#include <QChar>

#include <algorithm>
#include <optional>

namespace Romaji {

namespace {

bool isVowel(QChar c)
{
    return QStringView(u"aiueo").contains(c);
}

// Any character other than the five plain vowels comes back unchanged.
QString macron(QChar vowel)
{
    switch (vowel.unicode()) {
    case u'a':
        return QStringLiteral("ā");
    case u'i':
        return QStringLiteral("ī");
    case u'u':
        return QStringLiteral("ū");
    case u'e':
        return QStringLiteral("ē");
    case u'o':
        return QStringLiteral("ō");
    default:
        return QString(vowel);
    }
}

// The kana that draw out the vowel of the mora before them. い is missing on
// purpose: おおきい and せんせい keep their i.
bool lengthens(QChar vowel, QStringView kana)
{
    // After a mora ending in o, both う and お draw it out, so とう and とお both give tō; after a or e
    // only the same vowel does, and after i nothing does.
    switch (vowel.unicode()) {
    case u'a':
        return kana == u"あ" || kana == u"ぁ";
    case u'u':
        return kana == u"う" || kana == u"ぅ";
    case u'e':
        return kana == u"え" || kana == u"ぇ";
    case u'o':
        return kana == u"お" || kana == u"ぉ" || kana == u"う" || kana == u"ぅ";
    default:
        return false;
    }
}

// These spellings apply only when the whole word is a single kana particle segment, so は inside はな
// stays ha.
const QHash<QString, QString>& particleRomaji()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("は"), QStringLiteral("wa")},
        {QStringLiteral("へ"), QStringLiteral("e")},
        {QStringLiteral("を"), QStringLiteral("o")},
    };
    return table;
}

// Drops the macron-bearing vowel letter (always one UTF-16 unit here) and puts
// the long form in its place.
void lengthenLast(QStringList& out, QChar vowel)
{
    // There is nothing to lengthen when no spelling has been written yet or the last piece is
    // empty.
    if (out.isEmpty() || out.back().isEmpty()) return;
    QString& last = out.back();
    last.chop(1);
    last += macron(vowel);
}

}  // namespace

RomajiLine line(const QList<MarkupWord>& words, const Exceptions& exceptions)
{
    RomajiLine result;
    result.words.reserve(words.size());
    for (const MarkupWord& w : words)
        result.words.append(word(w.segments, w.isParticle, exceptions));
    // Words are joined before capitalising, so only the line text gets capitals, never the words
    // list.
    result.text = capitalizingSentences(result.words.join(u' '));
    return result;
}

std::optional<RomajiLine> text(const QList<MarkupWord>& words, const Exceptions& exceptions)
{
    // Words are kept or dropped whole, never cut down to their readable segments.
    QList<MarkupWord> kept;
    for (const MarkupWord& w : words) {
        if (!hasBareKanji(w.segments)) kept.append(w);
    }
    // A line is speakable when some kept word's reading holds a scalar that is not punctuation or
    // a symbol; a line of only 。 gives nothing.
    const bool speakable = std::any_of(kept.cbegin(), kept.cend(), [](const MarkupWord& w) {
        const auto scalars = Unicode::scalars(w.reading());
        return std::any_of(scalars.cbegin(), scalars.cend(),
                           [](char32_t s) { return !Markup::isPunctuationOrSymbol(s); });
    });
    if (!speakable) return std::nullopt;
    return line(kept, exceptions);
}

bool hasBareKanji(const QList<MarkupSegment>& segments)
{
    return std::any_of(segments.cbegin(), segments.cend(), [](const MarkupSegment& segment) {
        // Only bare segments count; kanji under ruby have a reading and can still be romanised.
        if (!segment.isBare()) return false;
        const auto scalars = Unicode::scalars(segment.text);
        return std::any_of(scalars.cbegin(), scalars.cend(), Unicode::isIdeographic);
    });
}

QString word(QList<MarkupSegment> segments, bool isParticle, const Exceptions& exceptions)
{
    // The whole word, punctuation included, is tried against the exceptions first.
    if (!exceptions.isEmpty()) {
        if (const auto it = exceptions.constFind(exceptionKey(segments)); it != exceptions.cend()) return *it;
    }

    // Both edges are peeled before spelling, so edge punctuation ends up as ASCII around the body:
    // はい、 gives an empty prefix, body hai and suffix ','.
    const QString prefix = peelPunctuation(segments, true);
    const QString suffix = peelPunctuation(segments, false);

    QString body;
    // This second lookup keys on the word without its edge punctuation. An exception written for
    // the bare word therefore still matches when punctuation surrounds it, and the punctuation is
    // put back around it.
    if (const auto it = exceptions.isEmpty() ? exceptions.cend() : exceptions.constFind(exceptionKey(segments));
        it != exceptions.cend()) {
        body = *it;
    } else if (isParticle && segments.size() == 1 && segments.front().isKana()
               && particleRomaji().contains(segments.front().text)) {
        body = particleRomaji().value(segments.front().text);
    } else {
        const QString reading = MarkupWord{segments, isParticle}.reading();
        // A reading found in Kana::greetingReadings is spelled from the kana it maps to rather
        // than from the segments.
        const auto greeting = Kana::greetingReadings().constFind(reading);
        if (greeting != Kana::greetingReadings().cend())
            body = spell(items({MarkupSegment::kana(*greeting)}));
        else
            body = spell(items(segments));
    }
    // Collapsing after the join also catches dot runs that cross the prefix, body and suffix.
    return collapsingDots(QString(prefix + body + suffix));
}

QString exceptionKey(const QList<MarkupSegment>& segments)
{
    QString out;
    for (const MarkupSegment& segment : segments) {
        // Ruby segments are keyed as {text|reading}, so exceptions are matched against the word as
        // written in the markup.
        if (segment.isRuby())
            out += u'{' + segment.text + u'|' + segment.reading + u'}';
        else
            out += segment.text;
    }
    return out;
}

QString peelPunctuation(QList<MarkupSegment>& segments, bool leading)
{
    QStringList taken;
    while (!segments.isEmpty()) {
        // The edge segment is edited in place, so the caller's list loses whatever is peeled.
        MarkupSegment& edge = leading ? segments.front() : segments.back();
        // Only kana segments are peeled; a ruby or bare segment at the edge stops the peeling.
        if (!edge.isKana() || edge.text.isEmpty()) break;
        // Take the whole run of punctuation at this edge of the segment at once.
        const Unicode::Scalars scalars = Unicode::scalars(edge.text);
        size_t count = 0;
        // Counts from the start when leading and from the end when trailing; trailing on です。」
        // counts 2.
        while (count < scalars.size()
               && Markup::isPunctuationOrSymbol(leading ? scalars[count] : scalars[scalars.size() - 1 - count]))
            ++count;
        if (count == 0) break;
        for (size_t k = 0; k < count; ++k)
            taken.append(asciiPunctuation(leading ? scalars[k] : scalars[scalars.size() - 1 - k]));
        // Part of the segment remains, so it is trimmed and peeling stops, since the punctuation
        // run at this edge has ended.
        if (count < scalars.size()) {
            edge.text = leading ? Unicode::fromScalars(scalars.begin() + qsizetype(count), scalars.end())
                                : Unicode::fromScalars(scalars.begin(), scalars.end() - qsizetype(count));
            break;
        }
        // The whole segment was punctuation, so it is removed and the loop looks at the next
        // segment in.
        if (leading)
            segments.removeFirst();
        else
            segments.removeLast();
    }
    // Trailing scalars were taken from the end inward; reversing restores text order, so 。」 gives
    // a full stop followed by a quote.
    if (!leading) std::reverse(taken.begin(), taken.end());
    return taken.join(QString());
}

QString asciiPunctuation(char32_t scalar)
{
    switch (scalar) {
    // Full-width and CJK punctuation maps to ASCII; any other scalar is returned as written.
    case 0x2026:
        return QStringLiteral("...");
    case 0x3001:
    case 0xFF0C:
        return QStringLiteral(",");
    case 0x3002:
    case 0xFF0E:
        return QStringLiteral(".");
    case 0x300C:
    case 0x300D:
    case 0x300E:
    case 0x300F:
        return QStringLiteral("\"");
    case 0x301C:
        return QStringLiteral("~");
    case 0x30FB:
        return QStringLiteral(" ");
    case 0xFF01:
        return QStringLiteral("!");
    case 0xFF08:
        return QStringLiteral("(");
    case 0xFF09:
        return QStringLiteral(")");
    case 0xFF1A:
        return QStringLiteral(":");
    case 0xFF1F:
        return QStringLiteral("?");
    default:
        return Unicode::fromScalar(scalar);
    }
}

QList<Item> items(const QList<MarkupSegment>& segments)
{
    QList<Item> out;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const MarkupSegment& segment = segments[i];
        // Bare segments have no kana to read and pass through as literal text, kanji included.
        if (segment.isBare()) {
            out.append(Item::literal(segment.text));
            continue;
        }
        Unicode::Scalars run;
        // Kana are gathered into runs between punctuation marks and handed to Kana::syllables
        // together, so contracted sounds such as きょ stay one mora.
        const auto emitRun = [&] {
            if (run.empty()) return;
            for (Kana::Syllable& unit : Kana::syllables(Unicode::fromScalars(run))) {
                // A ー becomes a long mark, which spell resolves against the vowel before it.
                if (unit.text == QStringView(u"ー"))
                    out.append(Item::longMark());
                else
                    out.append(Item::mora(std::move(unit.text), std::move(unit.key), i));
            }
            run.clear();
        };
        // A ruby segment is read through its reading, a kana segment through its text.
        for (char32_t s : Unicode::scalars(segment.isRuby() ? segment.reading : segment.text)) {
            if (Markup::isPunctuationOrSymbol(s)) {
                emitRun();
                out.append(Item::literal(asciiPunctuation(s)));
            } else {
                run.push_back(s);
            }
        }
        emitRun();
    }
    return out;
}

QString spell(const QList<Item>& items)
{
    QStringList out;
    // sokuon means an っ is waiting to double the next consonant; vowel and vowelSegment hold the
    // last written mora's final vowel and its segment; merged means that vowel was already
    // lengthened, so a further う or ー adds nothing.
    bool sokuon = false;
    QChar vowel;  // null when no vowel is remembered
    qint64 vowelSegment = 0;
    bool merged = false;

    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        switch (item.kind) {
        // Literal text breaks both a pending っ and any long vowel.
        case Item::Kind::literal:
            out.append(item.text);
            sokuon = false;
            vowel = QChar();
            break;
        case Item::Kind::long_:
            // ー after ん, っ, a literal or a lengthening adds nothing.
            if (!vowel.isNull() && !merged) {
                lengthenLast(out, vowel);
                merged = true;
            }
            break;
        case Item::Kind::mora: {
            const QString& key = item.key;
            // Keys beginning with # are written as their kana text and clear the remembered vowel.
            if (key.startsWith(u'#')) {
                out.append(item.text);
                sokuon = false;
                vowel = QChar();
            } else if (key == u"Q") {
                sokuon = true;
                vowel = QChar();
            } else if (key == u"N") {
                // ん takes an apostrophe before a mora whose key starts with a vowel or y: きんえん
                // gives kin'en and こんや gives kon'ya.
                const bool apostrophe = i + 1 < items.size() && items[i + 1].kind == Item::Kind::mora
                                        && !items[i + 1].key.isEmpty()
                                        && QStringView(u"aiueoy").contains(items[i + 1].key.front());
                out.append(apostrophe ? QStringLiteral("n'") : QStringLiteral("n"));
                sokuon = false;
                vowel = QChar();
            } else if (!vowel.isNull() && vowelSegment == item.segment && !merged && lengthens(vowel, item.text)) {
                lengthenLast(out, vowel);
                merged = true;
            } else {
                QString spelling = key;
                // After っ the key's first letter is doubled, except that ch takes a t: って gives
                // tte and っち gives tchi. A key starting with a vowel gets nothing.
                if (sokuon && !key.isEmpty() && !isVowel(key.front()))
                    spelling.prepend(key.startsWith(u"ch") ? QChar(u't') : key.front());
                out.append(spelling);
                // Only a key ending in a vowel can be lengthened later; any other key clears the
                // memory.
                if (!key.isEmpty() && isVowel(key.back())) {
                    vowel = key.back();
                    vowelSegment = item.segment;
                } else {
                    vowel = QChar();
                }
                merged = false;
                sokuon = false;
            }
            break;
        }
        }
    }
    return out.join(QString());
}

QString collapsingDots(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (char32_t s : Unicode::scalars(text)) {
        // A dot is skipped once three dots already end the output, so any run of four or more
        // becomes exactly three.
        if (s == U'.' && out.endsWith(u"...")) continue;
        out += QChar::fromUcs4(s);
    }
    return out;
}

QString capitalizingSentences(QStringView text)
{
    const Unicode::Scalars scalars = Unicode::scalars(text);
    QString out;
    out.reserve(text.size());
    bool startOfSentence = true;
    for (size_t i = 0; i < scalars.size(); ++i) {
        const char32_t s = scalars[i];
        const auto category = Unicode::category(s);
        // Only letter categories take the capital, so digits don't use it up: 10 ji gives 10 Ji.
        const bool isLetter =
            category >= Unicode::Category::uppercaseLetter && category <= Unicode::Category::otherLetter;
        if (startOfSentence && isLetter) {
            out += QChar::fromUcs4(QChar::toUpper(s));
            startOfSentence = false;
            continue;
        }
        out += QChar::fromUcs4(s);
        if (s == U'?' || s == U'!') {
            startOfSentence = true;
        } else if (s == U'.') {
            // A dot ends a sentence only when no dot touches it, so an ellipsis leaves the next
            // word in lower case.
            const bool dotBefore = i > 0 && scalars[i - 1] == U'.';
            const bool dotAfter = i + 1 < scalars.size() && scalars[i + 1] == U'.';
            if (!dotBefore && !dotAfter) startOfSentence = true;
        }
    }
    return out;
}

}
