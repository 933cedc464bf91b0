#pragma once
#include "Scheduler.h"

#include <QHash>
#include <QString>

#include <optional>

// The moments of the named events of one onboarding run, which every fade, dimming and
// highlight of the onboarding is computed from. Moments are taken from the app's
// monotonic scheduler, so a wall clock set back mid-run neither stalls a beat nor
// freezes a drawing. Writing a mark redraws nothing: the views read them every frame.
class OnboardingMarks {
public:
    // What an age reads for a mark that has not been set: far in the future, so that
    // nothing keyed to it has started.
    static constexpr double unset = -1000.0;

    explicit OnboardingMarks(Scheduler& scheduler) : m_scheduler(&scheduler) {}

    // Stores the current moment only when the key has none yet: the first moment wins.
    void mark(const QString& key);
    // Stores the current moment whether or not the key has one: the last moment wins.
    void set(const QString& key) { m_marks.insert(key, m_scheduler->now()); }
    void set(const QString& key, Instant moment) { m_marks.insert(key, moment); }

    std::optional<Instant> moment(const QString& key) const;
    bool contains(const QString& key) const { return m_marks.contains(key); }
    const QHash<QString, Instant>& all() const { return m_marks; }

    // Seconds from the key's moment to `now`; none when the key has no moment.
    std::optional<double> elapsed(const QString& key, Instant now) const;
    // The same, with `unset` for a key without a moment.
    double age(const QString& key, Instant now) const { return elapsed(key, now).value_or(unset); }
    double age(const QString& key) const { return age(key, m_scheduler->now()); }

    Scheduler& scheduler() const { return *m_scheduler; }

private:
    Scheduler* m_scheduler;
    QHash<QString, Instant> m_marks;
};
