/*
 * Holds a segmented control's titles, how many of them are enabled and which is selected; each
 * setter emits changed only on a real change. pick and step only emit picked for an enabled
 * segment and leave the selection to whoever handles it.
 */
#include "SegmentedChoice.h"

void SegmentedChoice::setTitles(const QStringList& titles)
{
    if (m_titles == titles) return;
    m_titles = titles;
    emit changed();
}

void SegmentedChoice::setEnabledCount(int count)
{
    if (m_enabledCount == count) return;
    m_enabledCount = count;
    emit changed();
}

void SegmentedChoice::setSelected(int index)
{
    if (m_selected == index) return;
    m_selected = index;
    emit changed();
}

bool SegmentedChoice::isEnabled(int index) const
{
    if (index < 0 || index >= m_titles.size()) return false;
    // A negative count enables every segment; count 2 of four titles enables indexes 0 and 1.
    return m_enabledCount < 0 || index < m_enabledCount;
}

QList<bool> SegmentedChoice::usable() const
{
    QList<bool> flags;
    for (int index = 0; index < m_titles.size(); ++index)
        flags.append(isEnabled(index));
    return flags;
}

void SegmentedChoice::pick(int index)
{
    if (isEnabled(index)) emit picked(index);
}

void SegmentedChoice::step(int delta)
{
    const int direction = delta < 0 ? -1 : 1;
    // Disabled segments are skipped: from 0 with 1 disabled, a step forward picks 2. At either end
    // nothing is picked, and a delta of 0 steps forward.
    for (int index = m_selected + direction; index >= 0 && index < m_titles.size(); index += direction) {
        if (isEnabled(index)) {
            emit picked(index);
            return;
        }
    }
}
