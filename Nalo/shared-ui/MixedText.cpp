/*
 * Builds the mixed-text views' text in stages. spans splits copy at asterisks and parses the
 * Japanese markup. attributed turns the spans into runs, with unbreakable Japanese and optional
 * romaji. spaceJapaneseRuns narrows spaces beside Japanese glyphs that already leave blank, and
 * richText renders the runs as HTML.
 */
#include "MixedText.h"

#include "Fonts.h"
#include "Markup.h"
#include "Unicode.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

namespace MixedText {

namespace {

// U+2060 forbids a line break where it stands and has no width.
const QChar wordJoiner(0x2060);
const QChar hairSpace(0x200A);

void append(Attributed& text, Run run)
{
    // Empty runs are dropped, and a run of the same kind as the last is merged into it, so a list
    // built here has no two neighbours of one kind.
    if (run.text.isEmpty()) return;
    if (!text.isEmpty() && text.last().japanese == run.japanese && text.last().romaji == run.romaji)
        text.last().text += run.text;
    else
        text.append(std::move(run));
}

}

TextStyles::Style nsTextStyle(TextStyles::Style style)
{
    // The listed styles come back unchanged; Body, and any value outside the enum, fall through to
    // Body.
    switch (style) {
    case TextStyles::LargeTitle:
    case TextStyles::Title:
    case TextStyles::Title2:
    case TextStyles::Title3:
    case TextStyles::Headline:
    case TextStyles::Subheadline:
    case TextStyles::Callout:
    case TextStyles::Footnote:
    case TextStyles::Caption:
    case TextStyles::Caption2:
        return style;
    case TextStyles::Body:
        break;
    }
    return TextStyles::Body;
}

QList<Span> spans(const QString& copy, const Romaji::Exceptions& exceptions)
{
    const QStringList pieces = copy.split(u'*', Qt::KeepEmptyParts);
    // An even count of pieces means an odd count of asterisks. "a *b* c*" splits into "a ", "b", "
    // c" and "", so the whole copy stays plain.
    if (pieces.size() % 2 == 0) return {Span{copy, false, std::nullopt, std::nullopt}};
    QList<Span> spans;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        // Empty pieces come from asterisks at the ends or side by side, and they add nothing.
        if (piece.isEmpty()) continue;
        // Even indices lie outside the asterisk pairs: in "a *b* c" only "b", at index 1, is
        // Japanese.
        if (i % 2 == 0) {
            spans.append({piece, false, std::nullopt, std::nullopt});
            continue;
        }
        const auto line = Markup::parse(piece);
        if (!line) {
            spans.append({piece, true, std::nullopt, std::nullopt});
            continue;
        }
        QStringList words;
        for (const MarkupWord& word : line->words)
            words.append(word.text());
        spans.append({line->text(), true, Romaji::line(line->words, exceptions).words.join(u' '), words});
    }
    return spans;
}

QString joinedUnbroken(const QStringList& words)
{
    QString joined;
    for (const QString& word : words)
        joined += Unicode::graphemes(word).join(wordJoiner);
    return joined;
}

Attributed attributed(const QString& copy, bool showRomaji, const Romaji::Exceptions& exceptions)
{
    Attributed text;
    for (const Span& span : spans(copy, exceptions)) {
        if (!span.japanese) {
            append(text, {span.text, false, false});
            continue;
        }
        // Without parsed words, the whole span text counts as one word.
        append(text, {joinedUnbroken(span.words.value_or(QStringList{span.text})), true, false});
        if (showRomaji && span.romaji && !span.romaji->isEmpty())
            append(text, {QStringLiteral(" (") + *span.romaji + u')', false, true});
    }
    return text;
}

InkExtents inkExtents(const QString& text, double size)
{
    // Only finds the font that resolves the first glyph, at a size rounded to whole pixels and at
    // least 1.
    QTextLayout layout(text, Fonts::japanese(qMax(1, qRound(size)), FontWeight::medium));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setNumColumns(text.size());
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty() || runs.first().glyphIndexes().isEmpty()) return {};
    // Glyph boxes come in whole pixels: read them at a large size and scale down, so that
    // a blank of a fraction of a point still counts.
    constexpr double fine = 1000;
    QRawFont font = runs.first().rawFont();
    font.setPixelSize(fine);
    const quint32 glyph = runs.first().glyphIndexes().first();
    const QRectF ink = font.boundingRect(glyph);
    if (!(ink.width() > 0)) return {};
    const double advance = font.advancesForGlyphIndexes(QList<quint32>{glyph}).value(0).x();
    const double scale = size / fine;
    // Negative bearings count as no blank. At size 12, a left bearing of 250 at size 1000 gives a
    // leading of 3.
    return {std::max(0.0, ink.left()) * scale, std::max(0.0, advance - ink.right()) * scale};
}

void spaceJapaneseRuns(Attributed& text, double size)
{
    // At size 12, a glyph must leave more than 1 point of blank to earn a hair space.
    const double threshold = size / 12;
    // Where each run starts in the whole text.
    QList<qsizetype> starts;
    QString whole;
    for (const Run& run : text) {
        starts.append(whole.size());
        whole += run.text;
    }
    QList<qsizetype> noted;
    for (qsizetype r = 0; r < text.size(); ++r) {
        if (!text[r].japanese || text[r].text.isEmpty()) continue;
        const QStringList characters = Unicode::graphemes(text[r].text);
        const qsizetype from = starts[r];
        const qsizetype to = from + text[r].text.size();
        // The space just before the run is noted when the run's first character leaves enough
        // blank on its leading side.
        if (from > 0 && whole[from - 1] == u' ' && inkExtents(characters.first(), size).leading > threshold)
            noted.append(from - 1);
        if (to < whole.size() && whole[to] == u' ' && inkExtents(characters.last(), size).trailing > threshold)
            noted.append(to);
    }
    // A space is one code unit, so replacing it moves nothing.
    for (const qsizetype at : noted) {
        // The run holding position `at` is the last one whose start is not past it.
        const auto run = std::upper_bound(starts.begin(), starts.end(), at) - starts.begin() - 1;
        text[run].text[at - starts[run]] = hairSpace;
    }
}

QString richText(const Attributed& text, const std::optional<QColor>& romajiColor)
{
    // pre-wrap keeps runs of spaces and line breaks as written.
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    for (const Run& run : text) {
        const QString escaped = run.text.toHtmlEscaped();
        if (run.japanese)
            html += QStringLiteral("<span style=\"font-family:'") + Fonts::japaneseFamily() + QStringLiteral("'\">")
                    + escaped + QStringLiteral("</span>");
        else if (run.romaji && romajiColor)
            html += QStringLiteral("<span style=\"color:rgba(%1,%2,%3,%4)\">")
                        .arg(romajiColor->red())
                        .arg(romajiColor->green())
                        .arg(romajiColor->blue())
                        .arg(romajiColor->alphaF())
                    + escaped + QStringLiteral("</span>");
        else
            html += escaped;
    }
    return html + QStringLiteral("</span>");
}

}
