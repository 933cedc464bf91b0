#pragma once
#include "HeardToken.h"
#include "Lexicon.h"
#include "WorkBudget.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <optional>
#include <string_view>

// Every plausible reading of the heard tokens: node i lies before token i, and
// each edge reads one token or a run of adjacent tokens. Runs are looked up
// within a cap on the number of run edges and the check's shared work budget.
struct Lattice {
    // Where a reading comes from; the order of the cases is part of the hash.
    enum class Source : quint8 { analyzer, lexicon, multiReading, number, bare };

    struct Edge {
        qint64 from = 0;
        // One past the last token covered; always greater than `from`.
        qint64 to = 0;
        // The covered tokens' surfaces as heard, joined.
        QString surface;
        // Hiragana; empty for bare and silent edges.
        QString reading;
        // Mora keys of the reading; empty for a silent edge.
        QStringList keys;
        Source source = Source::analyzer;
        bool particle = false;
        // The reading to show above the heard text; empty for bare and silent edges.
        QString display;
        bool number = false;
        // Reads exactly one token.
        bool base = true;

        friend bool operator==(const Edge&, const Edge&) = default;
    };

    // Identifies an edge for de-duplication: no two edges share start, end and keys.
    struct EdgeKey {
        qint64 from = 0;
        qint64 to = 0;
        QStringList keys;
        friend bool operator==(const EdgeKey&, const EdgeKey&) = default;
    };

    struct Candidate {
        QString reading;
        Source source = Source::lexicon;
        QStringList keys;
        friend bool operator==(const Candidate&, const Candidate&) = default;
    };

    QList<Edge> edges;
    qint64 tokenCount = 0;
    // Tokens that nothing could read and that got a bare edge.
    QSet<qint64> bare;

    // `cap` limits the run edges of this lattice (values below 0 count as 0).
    static Lattice build(const QList<HeardToken>& tokens, const Lexicon& lexicon, WorkBudget& budget, qint64 cap);

    // The kana reading of one token; `surface` is its folded surface. Latin words
    // are read by the table and the romaji rules, never by their own reading.
    static std::optional<QString> tokenKana(const std::optional<QString>& reading, QStringView surface);
    static std::optional<QString> latinWordReading(QStringView word);
    // Any ASCII digit or scalar of `numeralScalars`.
    static bool hasNumeral(QStringView text);
    // The readings the lexicon, the several-readings table and the number rules
    // give a folded text, in that order.
    static QList<Candidate> candidates(const QString& text, const Lexicon& lexicon);

    // OK, Suica, Wi-Fi… with their fixed readings.
    static const QHash<QString, QString>& latinWords();
    // 〇零一二三四五六七八九十百千万億兆
    static std::u32string_view numeralScalars();
    // The hyphens, dashes, minus and ー that may join number tokens.
    static std::u32string_view dashScalars();

    friend bool operator==(const Lattice&, const Lattice&) = default;
};

size_t qHash(const Lattice::Edge& edge, size_t seed = 0) noexcept;
size_t qHash(const Lattice::EdgeKey& key, size_t seed = 0) noexcept;
