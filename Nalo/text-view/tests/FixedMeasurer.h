#pragma once
#include "JapaneseTextLayout.h"
#include "MeasureCache.h"
#include "TextMeasurer.h"

#include <QHash>

#include <functional>
#include <memory>

// A measurer of fixed advances, so the layout's rules come out as plain numbers:
// every Character advances one em (the font size) unless `advances` says otherwise
// (in ems), ASCII half an em. Ink sits a tenth of the advance inside each side.
class FixedMeasurer : public TextMeasurer {
public:
    QHash<QString, qreal> advances;
    qreal ascent = 1.0;
    qreal descent = 0.25;

    qreal advance(const QString& character, qreal size) const
    {
        if (auto found = advances.constFind(character); found != advances.constEnd()) return *found * size;
        if (character.size() == 1 && character.at(0).unicode() < 0x80) return 0.5 * size;
        return size;
    }

    qreal width(const QString& text, const MeasureFont& font, const QList<CharacterKern>& kerns) override
    {
        qreal w = 0;
        for (const QString& character : JapaneseTextLayout::characters(text))
            w += advance(character, font.size);
        for (const CharacterKern& kern : kerns)
            w += kern.kern;
        return w;
    }

    FontExtent extent(const MeasureFont& font) override { return {ascent * font.size, descent * font.size, 0}; }

    QList<QRectF> inkRects(const QString& text, const MeasureFont& font) override
    {
        QList<QRectF> rects;
        qreal x = 0;
        for (const QString& character : JapaneseTextLayout::characters(text)) {
            const qreal a = advance(character, font.size);
            rects.append(QRectF(x + a * 0.1, -font.size * 0.8, a * 0.8, font.size));
            x += a;
        }
        return rects;
    }
};

// A fresh measuring cache over a fixed measurer, per test.
struct FixedFonts {
    FixedMeasurer* measurer = nullptr;
    std::unique_ptr<MeasureCache> cache;

    FixedFonts()
    {
        auto owned = std::make_unique<FixedMeasurer>();
        measurer = owned.get();
        cache = std::make_unique<MeasureCache>(std::move(owned));
    }
};
