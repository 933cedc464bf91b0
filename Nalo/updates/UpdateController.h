#pragma once
#include "AppcastItem.h"
#include "Date.h"
#include "Tasks.h"
#include "UpdateResult.h"
#include "UpdateState.h"
#include "UserDefaults.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

// When the update check runs and what the learner is told: at most once a day on its
// own (automatic checks on), at once when asked, never two at a time; keeps the verified
// package on offer and verifies it again before it is opened. Everything outside comes
// in as actions, so the rules run on a fake clock with a fake check. Main thread.
class UpdateController : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<Async<UpdateResult>()> check;
        std::function<Date()> now;
        // Runs the action on the main thread at about the date.
        std::function<void(Date, std::function<void()>)> schedule;
        // Hands the package to the desktop; false when nothing could take it.
        std::function<bool(const QString& package)> open;
        std::function<bool(const QString& package, const AppcastItem& item)> verify;
    };

    static constexpr double day = 86'400;
    static constexpr double failedCheckSetBack = 82'800;  // a failed check is tried again an hour later
    static inline const QString automaticKey = QStringLiteral("amvi.updatesAutomatic");
    static inline const QString checkedAtKey = QStringLiteral("amvi.updatesCheckedAt");

    // `scheduler` runs the controller's own tasks (the check, the timer's evaluation).
    UpdateController(Actions actions, UserDefaults& defaults, Scheduler& scheduler, QObject* parent = nullptr);

    const UpdateState& state() const { return m_state; }
    const std::optional<AppcastItem>& readyItem() const { return m_readyItem; }
    bool isArmed() const { return m_armed; }
    UserDefaults& defaults() const { return m_defaults; }
    Scheduler& scheduler() const { return m_scheduler; }

    // Automatic checks: absent or not a Bool means on.
    bool automatic() const;
    // The once-a-day rule: may store the first date, arm the timer, or run a due check
    // and wait for it.
    Async<> evaluate();
    // Runs a check now, or joins the one already running; returns when it has finished.
    Async<> checkNow();
    bool canInstall() const { return m_readyItem && m_state.kind == UpdateState::Kind::ready; }
    // The staged package to open when it still verifies; otherwise withdraws the offer.
    std::optional<QString> install();
    // Hands the package to the desktop; when nothing takes it, withdraws the offer and
    // says where the package waits, so that the learner can install it by hand.
    bool open(const QString& package);

    static QString changedPackageText();
    static QString unopenedPackageText(const QString& package);

signals:
    void stateChanged();

private:
    static Async<> evaluate(QPointer<UpdateController> self);
    static Async<> join(QPointer<UpdateController> self);
    static Async<> runCheck(QPointer<UpdateController> self);
    void arm(Date at);
    void setState(UpdateState state);

    Actions m_actions;
    UserDefaults& m_defaults;
    Scheduler& m_scheduler;
    UpdateState m_state;
    bool m_armed = false;
    Task<> m_running;
    std::optional<AppcastItem> m_readyItem;
};

// The program's scheduler for the daily timer: a main-thread task that sleeps on
// `clock` (CLOCK_BOOTTIME in the program, so that time asleep counts) until the wall
// clock reads `date`, then runs `action`; a date already past runs it on the next turn.
void scheduleOnMainThread(Scheduler& clock, std::function<Date()> now, Date date, std::function<void()> action);
