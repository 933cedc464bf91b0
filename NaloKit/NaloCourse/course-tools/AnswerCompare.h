#pragma once
#include "HeardResult.h"
#include "HeardToken.h"
#include "Json.h"
#include "Lexicon.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

// The heard-speech comparison in bulk: JSON lines of (expected, heard) pairs in, one
// JSON verdict per line out, judged as the application judges a spoken answer.
namespace AnswerCompare {

// One input line. "id", "expected", "heard" required; "tokens" absent or null when the
// pair has none.
struct Pair {
    QString id;
    QString expected;
    QString heard;
    std::optional<QList<HeardToken>> tokens;

    static JsonResult<Pair> fromJson(const QJsonValue& value);
};

// One output line; absent optionals are left out of the JSON.
struct Verdict {
    QString id;
    QString result;  // "understood", "close" or "notUnderstood"
    QList<qint64> mismatches;
    QList<qint64> digitMatched;
    double similarity = 0.0;
    qint64 expectedMorae = 0;
    QStringList mismatchedWords;
    std::optional<QString> analyzerReading;
    std::optional<bool> analyzerAgrees;

    static JsonResult<Verdict> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;

    friend bool operator==(const Verdict&, const Verdict&) = default;
};

// The verdicts of every non-blank line of `input` (cut at each line feed), each
// followed by a line feed; the first line that does not decode fails the whole run.
// Pairs without tokens are read by the system analyzer.
std::expected<QString, JsonError> run(const QString& input, const Lexicon& lexicon, bool analyzerOnly);

// Analyzer-only compares with the empty lexicon and also reports the analyzer's reading.
Verdict compare(const QString& id, const QString& expected, const QString& heard, const QList<HeardToken>& tokens,
                const Lexicon& lexicon, bool analyzerOnly);

// "close mismatches=2 (W) similarity=0.750" and the like.
QString describe(const QString& expected, const QString& heard, const QList<HeardToken>& tokens,
                 const Lexicon& lexicon);

// "understood", "close" or "notUnderstood".
QString resultName(const HeardResult& result);

}
