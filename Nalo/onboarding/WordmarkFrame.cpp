/*
 * A change to t or reduce recomputes the cached Timing from both, so the numeric getters only read
 * it. The path strings are rebuilt on every read instead.
 */
#include "WordmarkFrame.h"

void WordmarkFrame::setT(double t)
{
    if (m_t == t) return;
    m_t = t;
    m_timing = WordmarkArt::timing(m_reduce, m_t);
    emit changed();
}

void WordmarkFrame::setReduce(bool reduce)
{
    if (m_reduce == reduce) return;
    m_reduce = reduce;
    m_timing = WordmarkArt::timing(m_reduce, m_t);
    emit changed();
}

QString WordmarkFrame::flourish() const
{
    return m_reduce ? WordmarkArt::flourishPath() : WordmarkArt::flourishPath() + WordmarkArt::tail(false, m_t);
}

QString WordmarkFrame::calmTail() const
{
    return m_reduce ? QStringLiteral("M175.1 70.40") + WordmarkArt::tail(true, m_t) : QString();
}
