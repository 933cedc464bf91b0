/*
 * Keeps one process-wide cache of prepared expected answers, keyed by the answer text and guarded
 * by a mutex.
 */
#include "PreparedAnswers.h"

#include "HeardComparison.h"

PreparedAnswers& PreparedAnswers::shared()
{
    static PreparedAnswers answers;
    return answers;
}

PreparedExpected PreparedAnswers::prepared(const QString& answer)
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        const auto it = m_kept.constFind(answer);
        if (it != m_kept.constEnd()) return *it;
    }
    // Prepared outside the lock, so two threads asking for the same new answer may both prepare
    // it, and the later insert replaces the earlier one.
    PreparedExpected fresh = HeardComparison::prepareExpected(answer);
    const std::lock_guard<std::mutex> hold(m_lock);
    m_kept.insert(answer, fresh);
    return fresh;
}

qsizetype PreparedAnswers::count() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_kept.size();
}
