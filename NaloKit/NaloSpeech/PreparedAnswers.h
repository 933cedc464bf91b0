#pragma once
#include "PreparedExpected.h"

#include <QHash>
#include <QString>

#include <mutex>

// Every accepted answer prepared once per process, under its markup text. Checks
// run on several worker threads at once and share this one table.
class PreparedAnswers {
public:
    static PreparedAnswers& shared();

    // The cached preparation. Preparing runs outside the lock, so two threads may
    // prepare the same answer at once; both results are equal and the later wins.
    PreparedExpected prepared(const QString& answer);

    // How many answer texts have been prepared so far.
    qsizetype count() const;

    PreparedAnswers() = default;
    PreparedAnswers(const PreparedAnswers&) = delete;
    PreparedAnswers& operator=(const PreparedAnswers&) = delete;

private:
    mutable std::mutex m_lock;
    // Entries are only added or replaced, never removed.
    QHash<QString, PreparedExpected> m_kept;
};
