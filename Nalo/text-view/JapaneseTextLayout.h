#pragma once
#include "HorizontalAlignment.h"
#include "JapaneseMetrics.h"
#include "JapaneseRun.h"
#include "JapaneseRunGeometry.h"
#include "MarkupSegment.h"
#include "MarkupWord.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <optional>

// The layout engine of Japanese text: words become runs, runs are measured into
// boxes of base text and ruby readings, and lines are broken between runs. Plain
// functions of their inputs, run on the main thread; all measuring goes through the
// caches of JapaneseMetrics.
namespace JapaneseTextLayout {

constexpr qreal unlimited = std::numeric_limits<qreal>::infinity();

// --- Characters -------------------------------------------------------------

// The Characters (grapheme clusters) of a text, kept once split.
QStringList characters(const QString& text);
// A Character that is exactly one scalar of numeric type decimal (ASCII or full width).
bool isDigit(const QString& character);
// Every Character is a decimal digit; true for an empty text.
bool isAllDigits(const QString& text);
// Every scalar is kana (U+3041–U+30FF) or, on its own, punctuation; true for an empty text.
bool isKanaOrPunctuation(const QString& text);
// A one-scalar Character that is punctuation, or a symbol other than "ー".
bool isSign(const QString& character);

QList<qreal> midpoints(const QList<qreal>& a, const QList<qreal>& b);
QList<JapaneseRunGeometry::Box> readingBoxes(const QStringList& texts, const QList<qreal>& xs,
                                             const QList<qreal>& widths, qreal size, qint64 firstPiece);

// --- Runs -------------------------------------------------------------------

// The 42 Characters that may not begin a run (stops, commas, closing brackets, the
// middle dot, the ellipsis, the long-vowel mark, colons, the small kana).
const QSet<QString>& joiners();
// The twelve one-kana particles: は が を に へ で と も の か ね よ.
const QSet<QString>& particles();

// The kana standing between a run and its neighbour, and whether a ruby group lies
// right beyond it. A before-stretch reads nearest-first (backwards).
struct KanaStretch {
    QString kana;
    bool rubyBeyond = false;

    friend bool operator==(const KanaStretch&, const KanaStretch&) = default;
};

QList<JapaneseRun> runs(const QList<MarkupWord>& words);
QString text(const QList<JapaneseRun::Piece>& pieces);
QString leadingPunctuation(const QList<JapaneseRun::Piece>& pieces);
QString trailingPunctuation(const QList<JapaneseRun::Piece>& pieces);
KanaStretch kanaAfter(const QList<JapaneseRun::Piece>& pieces, const std::optional<JapaneseRun::Piece>& next);
KanaStretch kanaBefore(const std::optional<QList<JapaneseRun::Piece>>& twoBefore,
                       const QList<JapaneseRun::Piece>& previous);
// Two or more ruby groups whose base is a number.
bool hasDigitRubies(const QList<JapaneseRun>& runs);
// The units of a base, digit groups kept whole: 1,000円 gives 1,000 and 円.
QStringList baseUnits(const QString& text);
QList<qint64> markedRuns(const QList<JapaneseRun>& runs, const QSet<qint64>& marks);
bool isParticleWord(const QList<MarkupSegment>& segments);
// Per run, whether it must stay on the line of the run before it.
QList<bool> glue(const QList<JapaneseRun>& runs, const QList<MarkupWord>& words);

// --- Ruby sizes and run geometry ----------------------------------------------

// The candidate ruby sizes for a base size, largest first.
QList<qreal> rubySizes(qreal size);
// The candidates under a cap; never empty.
QList<qreal> rubySizes(qreal cap, bool all, bool firstTwo, qreal size);
// How far a number reading may reach over the kana beside it.
qreal kanaOverhang(const std::optional<QString>& kana, bool rubyBeyond, const JapaneseMetrics& metrics, qreal size,
                   qreal taken);
JapaneseRunGeometry geometry(const QList<JapaneseRun::Piece>& pieces, const JapaneseMetrics& metrics,
                             const std::optional<KanaStretch>& before, const std::optional<KanaStretch>& after,
                             qreal rubyMargin, qreal digitStart, std::optional<qreal> cap, bool digitRubies);
// The x of the first base box of a run that begins with a number ruby.
std::optional<qreal> digitStart(qint64 run, const QList<JapaneseRun>& runs, const QList<JapaneseRunGeometry>& geometry);
QList<qreal> digitStarts(qint64 from, qint64 to, const QList<JapaneseRun>& runs,
                         const QList<JapaneseRunGeometry>& geometry);

// --- Ruby groups --------------------------------------------------------------

// The kana beside a piece inside its own run; `edge` is the run's own stretch on that side.
KanaStretch localKana(const QList<JapaneseRun::Piece>& pieces, const std::optional<KanaStretch>& edge);

struct GroupReadingMeasure {
    QList<qreal> widths;
    qreal gap = 0;
    qreal total = 0;
    // Allowances before and after the group, possibly negative.
    qreal before = 0;
    qreal after = 0;
};
GroupReadingMeasure groupReadings(const QStringList& readings, const JapaneseMetrics& metrics, bool digitRubies,
                                  const std::optional<KanaStretch>& before, qreal size, qreal baseWidth,
                                  const QList<JapaneseRun::Piece>& pieces, const std::optional<KanaStretch>& after);

struct GroupBoxes {
    QList<JapaneseRunGeometry::Box> bases;
    QList<JapaneseRunGeometry::Box> readings;
    qreal advance = 0;
    qreal hang = 0;
};
GroupBoxes groupBoxes(const QList<JapaneseRun::Piece>& pieces, qint64 start, qreal cursor,
                      const JapaneseMetrics& metrics, const std::optional<KanaStretch>& before, qreal rubyMargin,
                      const std::optional<KanaStretch>& after, std::optional<qreal> cap, bool digitRubies);

// --- Line breaking --------------------------------------------------------------

struct Placement {
    qint64 line = 0;
    // The run's origin from the left edge of the text.
    qreal x = 0;
    // Below 1 when the line had to shrink to fit.
    qreal scale = 1;

    friend bool operator==(const Placement&, const Placement&) = default;
};

QList<Placement> placements(const QList<JapaneseRunGeometry>& geometry, HorizontalAlignment alignment, bool balanced,
                            const QList<bool>& glue, qreal width);
QList<QList<qint64>> breakLines(const QList<qreal>& widths, bool balanced, const QList<qreal>& leftOverhangs,
                                const QList<qreal>& rightOverhangs, const QList<bool>& glue, bool firstLineFix,
                                qreal gap, qreal width);
QList<qreal> mapPlacements(const QList<Placement>& placements, const QList<JapaneseRunGeometry>& geometry,
                           const std::function<qreal(qint64, const Placement&, const JapaneseRunGeometry&)>& transform);

// --- Word progress ----------------------------------------------------------------

enum class WordState { hidden, current, said };

// A share [start, end) of the whole line.
struct Span {
    double start = 0;
    double end = 0;

    friend bool operator==(const Span&, const Span&) = default;
};

// Each word's share of the line, in proportion to its morae (at least one).
QList<Span> wordSpans(const QList<MarkupWord>& words);
QList<WordState> wordStates(const QList<MarkupWord>& words, double progress);
// The same from spans already worked out.
QList<WordState> wordStates(const QList<Span>& spans, double progress);

}
