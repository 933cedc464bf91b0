#pragma once
#include "Lattice.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// One reading of one or several heard tokens, as the alignment sees it: an edge of
// the reading lattice with its mora keys packed into integers, and what its first
// mora may join and what it leaves behind for the step after it.
struct Step {
    // How the step's first mora may join the step before it: a leading う or い
    // that may stand for the second half of an o- or e-sound, or a leading ー that
    // repeats the vowel before it.
    enum class Lead : quint8 { plain, u, i, longVowel };

    qint64 from = 0;
    qint64 to = 0;
    QList<quint64> keys;
    Lead lead = Lead::plain;
    // The context after this step in the ordinary case (see HeardComparison::stepKeys).
    quint64 foldAfter = 0;
    quint64 longAfter = 0;
    // No keys and no leading ー: consumes nothing and passes the context through.
    bool silent = false;
    // Reads a single token; over budget the alignment uses only these.
    bool base = true;
    bool number = false;
    bool particle = false;
    Lattice::Source source = Lattice::Source::analyzer;
    // The heard text the step covers, and the reading to show above it.
    QString surface;
    QString display;
    // How many non-bare edges of the lattice span the same tokens.
    qint64 candidates = 0;

    friend bool operator==(const Step&, const Step&) = default;
};
