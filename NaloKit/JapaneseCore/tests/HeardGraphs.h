#pragma once
// Heard step graphs built by hand, so that the comparison is tested on exactly
// the readings a case names, whatever a tokenizer or lexicon would add.
#include "HeardComparison.h"
#include "Kana.h"
#include "Lattice.h"
#include "MarkupSegment.h"
#include "MarkupWord.h"
#include "Unicode.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <string>

namespace heard_graphs {

inline QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// One lattice edge: a reading of the tokens from … to − 1.
struct Piece {
    qint64 from = 0;
    qint64 to = 0;
    const char* surface = "";
    // Empty: a silent piece (punctuation) or, with `bare`, text without reading.
    const char* reading = "";
    bool particle = false;
    bool number = false;
    bool bare = false;
    Lattice::Source source = Lattice::Source::analyzer;
};

inline Lattice::Edge edgeOf(const Piece& piece)
{
    Lattice::Edge edge;
    edge.from = piece.from;
    edge.to = piece.to;
    edge.surface = q(piece.surface);
    edge.base = piece.to == piece.from + 1;
    edge.particle = piece.particle;
    edge.number = piece.number;
    edge.source = piece.bare ? Lattice::Source::bare : piece.source;
    if (piece.bare) {
        for (const char32_t scalar : Unicode::scalars(edge.surface))
            edge.keys.append(u'#' + Unicode::fromScalar(scalar));
        return edge;
    }
    edge.reading = q(piece.reading);
    edge.display = edge.reading;
    if (!edge.reading.isEmpty())
        edge.keys = Kana::keys(QList<MarkupWord>{MarkupWord{{MarkupSegment::kana(edge.reading)}, piece.particle}});
    return edge;
}

inline Lattice latticeOf(std::initializer_list<Piece> pieces, qint64 tokens)
{
    Lattice lattice;
    lattice.tokenCount = tokens;
    for (const Piece& piece : pieces)
        lattice.edges.append(edgeOf(piece));
    return lattice;
}

// A graph judged against answers of `expectedCount` keys (0: not judged).
inline PreparedHeard graph(std::initializer_list<Piece> pieces, qint64 tokens, qint64 expectedCount = 0)
{
    return HeardComparison::prepareHeard(latticeOf(pieces, tokens), expectedCount, expectedCount == 0);
}

// One token per kana reading, each read only as written.
inline PreparedHeard chain(const QStringList& readings, qint64 expectedCount = 0)
{
    Lattice lattice;
    lattice.tokenCount = readings.size();
    for (qsizetype i = 0; i < readings.size(); ++i) {
        const std::string text = readings[i].toStdString();
        lattice.edges.append(edgeOf(Piece{i, i + 1, text.c_str(), text.c_str()}));
    }
    return HeardComparison::prepareHeard(lattice, expectedCount, expectedCount == 0);
}

// Keys written as their strings, for readable expectations.
inline QList<quint64> keys(std::initializer_list<const char*> strings)
{
    QList<quint64> packed;
    for (const char* s : strings)
        packed.append(HeardComparison::packKey(q(s)));
    return packed;
}

inline QList<qint64> steps(const HeardComparison::Path& path)
{
    QList<qint64> out;
    for (const auto& entry : path)
        out.append(entry.step);
    return out;
}

// A heard line or segment list in a compact form: words separated by " | ",
// segments by "+", kana as text, ruby as base(reading), bare as [text], a
// particle word starting with "^".
inline std::string show(const QList<MarkupSegment>& segments)
{
    QStringList parts;
    for (const MarkupSegment& s : segments) {
        if (s.isKana())
            parts.append(s.text);
        else if (s.isRuby())
            parts.append(s.text + u'(' + s.reading + u')');
        else
            parts.append(u'[' + s.text + u']');
    }
    return parts.join(u'+').toStdString();
}

inline std::string show(const QList<MarkupWord>& words)
{
    std::string out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0) out += " | ";
        if (words[i].isParticle) out += "^";
        out += show(words[i].segments);
    }
    return out;
}

}
