/*
 * Measures how far a run's reading boxes reach beyond its base text; with no readings both
 * overhangs are 0.
 */
#include "JapaneseRunGeometry.h"

#include <algorithm>

qreal JapaneseRunGeometry::leftOverhang() const
{
    if (readings.isEmpty()) return 0;
    qreal smallest = readings.first().x;
    for (const Box& box : readings)
        smallest = std::min(smallest, box.x);
    // Clamped at 0, so readings lying inside the run report none.
    return std::max<qreal>(0, -smallest);
}

qreal JapaneseRunGeometry::rightOverhang() const
{
    if (readings.isEmpty()) return 0;
    qreal largest = readings.first().x + readings.first().width;
    for (const Box& box : readings)
        largest = std::max(largest, box.x + box.width);
    return std::max<qreal>(0, largest - width);
}
