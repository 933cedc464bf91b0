/*
 * Measures text widths, font extents and per-glyph ink boxes for the text view. Each string is
 * laid out on one unwrapped QTextLayout line, using the font at the pixel size that Fonts::plan
 * picks, and every result is multiplied back by the plan's scale. QFont objects are built once per
 * pixel size and weight and kept in m_fonts for later calls.
 */
#include "FontTextMeasurer.h"

#include "Fonts.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

namespace {

// Gives the single line as many columns as the text has characters, so nothing wraps. Design
// metrics keep advances fractional instead of snapped to device pixels.
void layOut(QTextLayout& layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setNumColumns(layout.text().size());
    layout.endLayout();
}

}

QFont FontTextMeasurer::fontFor(int pixelSize, FontWeight weight)
{
    // The pixel size is shifted above the low eight bits and the weight's value fills them. For
    // example, 24 px with weight value 2 gives 24·256+2 = 6146. Keys stay distinct only while the
    // weight's value is below 256.
    const quint64 key = (quint64(pixelSize) << 8) | quint64(weight);
    auto found = m_fonts.constFind(key);
    if (found == m_fonts.constEnd()) found = m_fonts.insert(key, Fonts::japanese(pixelSize, weight));
    return *found;
}

qreal FontTextMeasurer::width(const QString& text, const MeasureFont& font, const QList<CharacterKern>& kerns)
{
    if (text.isEmpty()) return 0;
    const Fonts::Plan plan = Fonts::plan(font.size);
    QTextLayout layout(text, fontFor(plan.pixelSize, font.weight));
    if (!kerns.isEmpty()) {
        QList<QTextLayout::FormatRange> formats;
        for (const CharacterKern& kern : kerns) {
            QTextLayout::FormatRange range;
            range.start = int(kern.start);
            range.length = int(kern.length);
            range.format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            // Kerns are in the requested size's units, so dividing by the scale converts them to
            // the laid-out font. The multiply by the scale at the end converts the width back.
            range.format.setFontLetterSpacing(kern.kern / plan.scale);
            formats.append(range);
        }
        layout.setFormats(formats);
    }
    layOut(layout);
    // Nonempty text normally yields one line; with no line the width falls back to 0.
    if (layout.lineCount() == 0) return 0;
    return layout.lineAt(0).horizontalAdvance() * plan.scale;
}

FontExtent FontTextMeasurer::extent(const MeasureFont& font)
{
    const Fonts::Plan plan = Fonts::plan(font.size);
    const QFontMetricsF metrics(fontFor(plan.pixelSize, font.weight));
    return {metrics.ascent() * plan.scale, metrics.descent() * plan.scale, metrics.leading() * plan.scale};
}

QList<QRectF> FontTextMeasurer::inkRects(const QString& text, const MeasureFont& font)
{
    QList<QRectF> rects;
    if (text.isEmpty()) return rects;
    const Fonts::Plan plan = Fonts::plan(font.size);
    QTextLayout layout(text, fontFor(plan.pixelSize, font.weight));
    layOut(layout);
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        // Positions are in layout coordinates, so each glyph's bounding box is moved to where the
        // glyph sits. The loop stops at the shorter list if glyphs and positions differ in length.
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QRectF box = raw.boundingRect(glyphs[i]).translated(positions[i]);
            rects.append(QRectF(box.x() * plan.scale, box.y() * plan.scale, box.width() * plan.scale,
                                box.height() * plan.scale));
        }
    }
    return rects;
}
