#pragma once
#include <QtGlobal>

// Lets asynchronous work find out that it has been superseded: work remembers the value
// it started under, anything that supersedes it advances the counter, and after every
// wait the work goes on only while its value is still current.
class Generation {
public:
    qint64 value() const { return m_value; }
    // Supersedes everything started so far; returns the new value.
    qint64 advance() { return ++m_value; }
    bool isCurrent(qint64 generation) const { return generation == m_value; }

private:
    qint64 m_value = 0;
};
