/*
 * Judges spoken answers in bulk for the course tools. run splits the input at line feeds and
 * decodes each line as a Pair. When a pair carries no tokens, run reads them from the heard text
 * with DeviceReader, then hands the pair to compare. compare takes the verdict from
 * HeardComparison and adds the kana key count of the expected markup and the words behind each
 * mismatch index. Each verdict is written as one JSON object per output line, and describe gives
 * the same judgement as a short text.
 */
#include "AnswerCompare.h"

#include "DeviceReader.h"
#include "HeardComparison.h"
#include "Kana.h"
#include "Markup.h"
#include "Unicode.h"

namespace AnswerCompare {

namespace {

QList<MarkupWord> expectedWords(const QString& expected)
{
    // Markup that does not parse gives no words, so wordAt later yields empty strings for every
    // index.
    auto line = Markup::parse(expected);
    return line ? line->words : QList<MarkupWord>{};
}

QString wordAt(const QList<MarkupWord>& words, qint64 index)
{
    // Indices out of range, negative ones included, give an empty string rather than failing.
    return index >= 0 && index < words.size() ? words[index].text() : QString();
}

// One kana word per analyzer token: its reading, or its surface when it has none.
QList<MarkupWord> tokenWords(const QList<HeardToken>& tokens)
{
    QList<MarkupWord> words;
    for (const HeardToken& token : tokens)
        words.append(MarkupWord{{MarkupSegment::kana(token.reading.value_or(token.surface))}, token.particle});
    return words;
}

bool isBlankLine(QStringView line)
{
    // A piece of only white space, such as a lone carriage return left from CR LF, counts as
    // blank.
    for (char32_t s : Unicode::scalars(line))
        if (!Unicode::isWhiteSpace(s)) return false;
    return true;
}

}

JsonResult<Pair> Pair::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value, QStringLiteral("Pair"));
    Pair pair;
    pair.id = r.required<QString>(QStringLiteral("id"));
    pair.expected = r.required<QString>(QStringLiteral("expected"));
    pair.heard = r.required<QString>(QStringLiteral("heard"));
    // Tokens may be absent or null; run then reads the heard text itself.
    pair.tokens = r.optional<QList<HeardToken>>(QStringLiteral("tokens"));
    if (!r.ok()) return r.failure();
    return pair;
}

JsonResult<Verdict> Verdict::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value, QStringLiteral("Verdict"));
    Verdict v;
    v.id = r.required<QString>(QStringLiteral("id"));
    v.result = r.required<QString>(QStringLiteral("result"));
    v.mismatches = r.required<QList<qint64>>(QStringLiteral("mismatches"));
    v.digitMatched = r.required<QList<qint64>>(QStringLiteral("digitMatched"));
    v.similarity = r.required<double>(QStringLiteral("similarity"));
    v.expectedMorae = r.required<qint64>(QStringLiteral("expectedMorae"));
    v.mismatchedWords = r.required<QStringList>(QStringLiteral("mismatchedWords"));
    v.analyzerReading = r.optional<QString>(QStringLiteral("analyzerReading"));
    v.analyzerAgrees = r.optional<bool>(QStringLiteral("analyzerAgrees"));
    if (!r.ok()) return r.failure();
    return v;
}

QJsonValue Verdict::toJson() const
{
    QJsonObject o{
        {QStringLiteral("id"), id},
        {QStringLiteral("result"), result},
        {QStringLiteral("mismatches"), Json::encode(mismatches)},
        {QStringLiteral("digitMatched"), Json::encode(digitMatched)},
        {QStringLiteral("similarity"), similarity},
        {QStringLiteral("expectedMorae"), expectedMorae},
        {QStringLiteral("mismatchedWords"), QJsonArray::fromStringList(mismatchedWords)},
    };
    // The analyzer fields are written only when set, which compare does only in analyzer-only
    // mode.
    if (analyzerReading) o.insert(QStringLiteral("analyzerReading"), *analyzerReading);
    if (analyzerAgrees) o.insert(QStringLiteral("analyzerAgrees"), *analyzerAgrees);
    return o;
}

QString resultName(const HeardResult& result)
{
    switch (result.kind) {
    case HeardResult::Kind::understood:
        return QStringLiteral("understood");
    case HeardResult::Kind::close:
        return QStringLiteral("close");
    case HeardResult::Kind::notUnderstood:
        // Breaking to the return after the switch also names any kind outside these cases
        // notUnderstood.
        break;
    }
    return QStringLiteral("notUnderstood");
}

Verdict compare(const QString& id, const QString& expected, const QString& heard, const QList<HeardToken>& tokens,
                const Lexicon& lexicon, bool analyzerOnly)
{
    // In analyzer-only mode the empty lexicon replaces the course lexicon, so the course lexicon
    // plays no part in the comparison.
    const HeardDetails details =
        HeardComparison::compare(expected, heard, tokens, analyzerOnly ? Lexicon::empty() : lexicon);
    const QList<MarkupWord> words = expectedWords(expected);
    const QStringList expectedKeys = Kana::keys(words);

    Verdict v;
    v.id = id;
    v.result = resultName(details.result);
    // Mismatch indices are kept only for close results; any other result reports none, even if the
    // comparison listed some.
    v.mismatches = details.result.isClose() ? details.result.mismatches : QList<qint64>{};
    v.digitMatched = details.digitMatched;
    v.similarity = details.similarity;
    v.expectedMorae = expectedKeys.size();
    for (qint64 index : v.mismatches)
        v.mismatchedWords.append(wordAt(words, index));
    if (analyzerOnly) {
        QString reading;
        for (const HeardToken& token : tokens)
            reading += token.reading.value_or(token.surface);
        v.analyzerReading = reading;
        // The analyzer agrees only when its token readings give exactly the same list of kana keys
        // as the expected markup.
        v.analyzerAgrees = Kana::keys(tokenWords(tokens)) == expectedKeys;
    }
    return v;
}

std::expected<QString, JsonError> run(const QString& input, const Lexicon& lexicon, bool analyzerOnly)
{
    // Only the line feed cuts: a carriage return before it is white space to the JSON
    // reader, so files with CR LF line ends read line by line.
    QStringList verdicts;
    // SkipEmptyParts drops the empty pieces between consecutive line feeds; pieces of spaces only
    // are skipped just below.
    for (const QString& piece : input.split(u'\n', Qt::SkipEmptyParts)) {
        if (isBlankLine(piece)) continue;
        auto object = Json::parseObject(piece.toUtf8());
        // The first line that fails to decode ends the run, and its error replaces every verdict
        // gathered so far.
        if (!object) return std::unexpected(object.error());
        auto pair = Pair::fromJson(*object);
        if (!pair) return std::unexpected(pair.error());
        const QList<HeardToken> tokens = pair->tokens ? *pair->tokens : DeviceReader::read(pair->heard);
        const Verdict verdict = compare(pair->id, pair->expected, pair->heard, tokens, lexicon, analyzerOnly);
        verdicts.append(QString::fromUtf8(Json::write(verdict.toJson())));
    }
    // Input with no pairs gives an empty string, not a lone line feed.
    if (verdicts.isEmpty()) return QString();
    return verdicts.join(u'\n') + u'\n';
}

QString describe(const QString& expected, const QString& heard, const QList<HeardToken>& tokens, const Lexicon& lexicon)
{
    const HeardDetails details = HeardComparison::compare(expected, heard, tokens, lexicon);
    const QList<MarkupWord> words = expectedWords(expected);
    QString out = resultName(details.result);
    // A close result with no mismatch indices prints no mismatches part.
    if (details.result.isClose() && !details.result.mismatches.isEmpty()) {
        QStringList entries;
        for (qint64 index : details.result.mismatches)
            entries.append(QString::number(index) + QStringLiteral(" (") + wordAt(words, index) + u')');
        out += QStringLiteral(" mismatches=") + entries.join(u',');
    }
    return out + QStringLiteral(" similarity=") + QString::asprintf("%.3f", details.similarity);
}

}
