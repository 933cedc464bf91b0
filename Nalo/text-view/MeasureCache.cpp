/*
 * Builds the measuring tables around a given measurer, and keeps one process-wide instance that
 * measures with FontTextMeasurer.
 */
#include "MeasureCache.h"

#include "FontTextMeasurer.h"

MeasureCache::MeasureCache(std::unique_ptr<TextMeasurer> measurer) : m_measurer(std::move(measurer)) {}

MeasureCache& MeasureCache::shared()
{
    static MeasureCache cache(std::make_unique<FontTextMeasurer>());
    return cache;
}
