#pragma once
#include "HeardDetails.h"
#include "HeardToken.h"
#include "Lattice.h"
#include "Lexicon.h"
#include "MarkupSegment.h"
#include "MarkupWord.h"
#include "PreparedExpected.h"
#include "PreparedHeard.h"
#include "Step.h"
#include "WorkBudget.h"

#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

// Judging heard speech against an accepted answer. Text is never compared: both
// sides become sequences of 64-bit mora keys, the transcript as a graph of every
// plausible reading, and the answer is aligned against all readings at once.
namespace HeardComparison {

// The lowest similarity of a `close` verdict.
inline constexpr double closeThreshold = 0.75;
// Slack in every comparison with a caller's required similarity.
inline constexpr double tolerance = 1e-9;
// Fixed-point costs: one edit, and the preference for consuming heard keys.
inline constexpr qint64 unit = qint64(1) << 40;
inline constexpr qint64 perKey = qint64(1) << 20;
// A cost entry that no path has reached yet. Never used in arithmetic.
inline constexpr qint64 unreached = std::numeric_limits<qint64>::max();

// What the previous step leaves for the first mora of the next one.
struct Context {
    // The key a following leading う or い may also stand for (o or e), or 0.
    quint64 fold = 0;
    // The key a following leading ー repeats, or 0.
    quint64 longVowel = 0;
    friend bool operator==(const Context&, const Context&) = default;
};
size_t qHash(const Context& context, size_t seed = 0) noexcept;

// One entry of a path through the step graph: the step and the context in effect
// before it.
struct PathEntry {
    qint64 step = 0;
    Context context;
    friend bool operator==(const PathEntry&, const PathEntry&) = default;
};
using Path = QList<PathEntry>;

// The keys a step stands for after a given context.
struct StepReading {
    QList<quint64> keys;
    // A second key the first of `keys` may match; 0 for none.
    quint64 alternate = 0;
    Context next;
    friend bool operator==(const StepReading&, const StepReading&) = default;
};

// Where a cost entry came from: the step, the index of the context at the step's
// start node, and the entry of that context's row the path entered the step at.
struct Back {
    qint32 step = -1;
    qint32 context = -1;
    qint32 cell = -1;
    friend bool operator==(const Back&, const Back&) = default;
};

// A cost row after one step, with the start entry each of its entries came from.
struct AlignedRow {
    QList<qint64> row;
    QList<qint32> cells;
    friend bool operator==(const AlignedRow&, const AlignedRow&) = default;
};

struct Alignment {
    // Whole edits on the best path.
    qint64 cost = 0;
    Path path;
    friend bool operator==(const Alignment&, const Alignment&) = default;
};

// One state of the repetition search.
struct State {
    qint64 node = 0;
    Context context;
    // Keys of the answer matched in the current repetition.
    qint64 offset = 0;
    // Whole repetitions completed, counted up to 2.
    qint64 times = 0;
    friend bool operator==(const State&, const State&) = default;
};
size_t qHash(const State& state, size_t seed = 0) noexcept;

// A path's heard keys in one row, as the mismatch walk reads them.
struct FlatPath {
    std::vector<quint64> keys;
    // The alternate of each key: the entry's alternate for its first key, else 0.
    std::vector<quint64> alternates;
    // The path entry each key belongs to.
    std::vector<qint64> entryOf;
    // Each entry covers keys start … end − 1 (empty for an entry without keys).
    std::vector<qint64> starts;
    std::vector<qint64> ends;
};

// The edit distances between prefixes of the expected and of the heard keys.
struct DistanceTable {
    qint64 columns = 0;  // heard keys + 1
    std::vector<qint64> cells;
    qint64 at(qint64 j, qint64 i) const { return cells[size_t(j * columns + i)]; }
};

// One walk back through the distance table.
struct Walk {
    QSet<qint64> marked;
    // Per heard key, the expected key it is aligned with; absent for an extra key.
    QList<std::optional<qint64>> alignedTo;
    QSet<qint64> substituted;
    // For each missing expected key, the heard position before which it is missing.
    QList<qint64> gaps;
    friend bool operator==(const Walk&, const Walk&) = default;
};

// What the mismatch walk finds on the chosen path.
struct WalkResult {
    qint64 distance = 0;
    QList<qint64> mismatches;
    QList<qint64> digitMatched;
    QMap<qint64, QString> heardWords;
    QStringList extraWords;
    QList<MarkupWord> heardLine;
    friend bool operator==(const WalkResult&, const WalkResult&) = default;
};

// --- Keys, answers and transcripts

// Up to 8 UTF-8 bytes packed little-endian; longer strings hashed (top byte 0xFE).
quint64 packKey(QStringView key);
// FNV-1a 64 of the UTF-8 bytes, top byte forced to 0xFE.
quint64 hashKey(QStringView key);
quint64 oKey();
quint64 eKey();

// One accepted answer in course markup. An answer the markup reader refuses is
// read as one kana word, so its non-kana scalars become keys nothing matches.
PreparedExpected prepareExpected(const QString& answer);

// The heard transcript as a step graph. `cap` limits the lattice's run lookups
// (clamped to 0 … 400); `expectedCount` is the most keys of any answer it will be
// compared with. The transcript text itself is not read: the tokens are.
PreparedHeard prepareHeard(const QString& heard, const QList<HeardToken>& tokens, const Lexicon& lexicon,
                           WorkBudget& budget, qint64 cap, qint64 expectedCount, bool skipJudging);
// The same from a built lattice.
PreparedHeard prepareHeard(const Lattice& lattice, qint64 expectedCount, bool skipJudging);

Step makeStep(const Lattice::Edge& edge, qint64 candidates);

// The keys a step stands for after `context`. The alignment, the repetition search
// and the mismatch walk all read steps through this one function.
StepReading stepKeys(const Step& step, const Context& context);

QList<qint64> defaultPath(qint64 nodes, const QList<QList<qint64>>& outgoing, const QList<Step>& steps);

// --- Alignment

// The reading of `heard` closest to `expected`, by edit distance, with ties broken
// towards more heard keys, then fewer steps. Over budget only base steps are used.
// Adds its work to `budget.used`; the caller counts the alignment.
Alignment align(const QList<quint64>& expected, const PreparedHeard& heard, bool overBudget, WorkBudget& budget);

// The cost row after reading one step's keys from `row`.
AlignedRow alignStep(const QList<qint64>& row, const QList<quint64>& keys, quint64 alternate,
                     const QList<quint64>& expected, qint64 unit, qint64& work, qint64 perKey);

// --- Verdict

// One prepared answer against one prepared transcript. Nothing when the result
// could not reach `required` (or the answer has no keys, or the transcript is too
// long); with `force`, details in every case.
std::optional<HeardDetails> compare(const QList<quint64>& expected, const QList<qint64>& word,
                                    const PreparedHeard& heard, WorkBudget& budget, double required, bool force);
// One answer in markup against one transcript, without budget or threshold.
HeardDetails compare(const QString& expected, const QString& heard, const QList<HeardToken>& tokens,
                     const Lexicon& lexicon);

// A complete path that reads as the answer said two or more times over.
std::optional<Path> findRepetition(const QList<quint64>& expected, const PreparedHeard& heard, WorkBudget& budget);
HeardDetails repetitionDetails(const QList<quint64>& expected, const QList<qint64>& word, const PreparedHeard& heard,
                               const Path& path);

// --- Mismatch walk

WalkResult walk(const QList<quint64>& expected, const QList<qint64>& word, const PreparedHeard& heard,
                const Path& path);

FlatPath flatten(const PreparedHeard& heard, const Path& path);
// The heard key, or its alternate when it has one, equals the expected key.
inline bool keyMatches(quint64 expected, quint64 heard, quint64 alternate)
{
    return expected == heard || (alternate != 0 && expected == alternate);
}
DistanceTable distances(const QList<quint64>& expected, const FlatPath& flat);
// Mode 0 prefers the diagonal, mode 1 extra heard keys, mode 2 missing expected keys.
Walk backtrace(int mode, const QList<quint64>& expected, const QList<qint64>& word, const FlatPath& flat,
               const DistanceTable& table);
// Path entries whose aligned keys belong to more than one expected word.
qint64 splitSteps(const Walk& walk, const QList<qint64>& word, const FlatPath& flat);
bool isExactRun(qint64 from, qint64 to, const Walk& walk);
bool isConsecutive(qint64 from, qint64 to, const Walk& walk);
QList<qint64> digitMatchedWords(const QList<qint64>& word, const QList<bool>& flags, const QSet<qint64>& marked);
QMap<qint64, QString> heardWordTexts(const QMap<qint64, QList<qint64>>& entries,
                                     const std::function<QString(qint64)>& text);

// --- Heard line

// The steps as ruby-annotated words; ruby only where the reading is the one
// reading of its text, or was confirmed by an exact match (`exact`, per step).
QList<MarkupWord> heardLine(const QList<qint64>& steps, const QList<bool>& exact, const PreparedHeard& heard);
bool isKanaText(QStringView text);
// The surface split into a kana prefix, a ruby group and a kana suffix.
QList<MarkupSegment> rubySegments(QStringView surface, QStringView display);
bool isKanaLetters(QStringView text);
bool isPunctuationText(QStringView text);

}

template <>
struct std::hash<HeardComparison::Context> {
    size_t operator()(const HeardComparison::Context& context) const noexcept { return qHash(context); }
};
template <>
struct std::hash<HeardComparison::State> {
    size_t operator()(const HeardComparison::State& state) const noexcept { return qHash(state); }
};
