/*
 * Records and reads the named moments of one run, taken from the scheduler's now.
 */
#include "OnboardingMarks.h"

#include <chrono>

void OnboardingMarks::mark(const QString& key)
{
    // A repeated mark keeps its first moment, whereas set overwrites it.
    if (!m_marks.contains(key)) m_marks.insert(key, m_scheduler->now());
}

std::optional<Instant> OnboardingMarks::moment(const QString& key) const
{
    const auto found = m_marks.constFind(key);
    if (found == m_marks.constEnd()) return std::nullopt;
    return *found;
}

std::optional<double> OnboardingMarks::elapsed(const QString& key, Instant now) const
{
    const auto from = moment(key);
    if (!from) return std::nullopt;
    // The difference is given in seconds as a double, e.g. a mark made 1.5 s before now gives 1.5.
    return std::chrono::duration<double>(now - *from).count();
}
