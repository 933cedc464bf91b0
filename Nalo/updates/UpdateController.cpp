/*
 * Runs the update check through the injected actions and keeps the result on offer. evaluate
 * applies the once-a-day rule to the stored checked-at date, and arm keeps at most one pending
 * timer, whose callback evaluates again. join lets every caller share one running check task, and
 * runCheck stores the next due date and the new state. install checks the staged package again
 * before open hands it to the desktop. Each coroutine holds a QPointer and stops after any wait
 * that outlived the controller.
 */
#include "UpdateController.h"

UpdateController::UpdateController(Actions actions, UserDefaults& defaults, Scheduler& scheduler, QObject* parent)
    : QObject(parent),
      m_actions(std::move(actions)),
      m_defaults(defaults),
      m_scheduler(scheduler)
{}

bool UpdateController::automatic() const
{
    return m_defaults.boolObject(automaticKey).value_or(true);
}

QString UpdateController::changedPackageText()
{
    return QStringLiteral("The update changed after Amvi checked it, so Amvi did not open it.");
}

QString UpdateController::unopenedPackageText(const QString& package)
{
    return QStringLiteral("Amvi could not open the update with a package installer. The verified package waits at ")
           + package + u'.';
}

void UpdateController::setState(UpdateState state)
{
    // Equal states emit nothing, so setting the same failure or offer again does not wake the
    // views.
    if (m_state == state) return;
    m_state = std::move(state);
    emit stateChanged();
}

void UpdateController::arm(Date at)
{
    // Only one timer is pending at a time; a call made while one waits is dropped, so the date
    // armed first stands.
    if (m_armed) return;
    m_armed = true;
    const QPointer<UpdateController> self(this);
    Scheduler& scheduler = m_scheduler;
    // The callback may fire after the controller is destroyed, and the QPointer turns it into a
    // no-op then. m_armed is cleared before evaluating so that the evaluation can arm the next
    // timer.
    m_actions.schedule(at, [self, &scheduler] {
        if (!self) return;
        self->m_armed = false;
        startTask(scheduler, evaluate(self));
    });
}

Async<> UpdateController::evaluate()
{
    return evaluate(this);
}

Async<> UpdateController::evaluate(QPointer<UpdateController> self)
{
    if (!self) co_return;
    const Date now = self->m_actions.now();
    const std::optional<Date> checkedAt = self->m_defaults.date(checkedAtKey);
    // No stored date means no check has been counted yet, so only the date is stored and the timer
    // set a day ahead.
    if (!checkedAt) {
        // The first day passes without a check.
        self->m_defaults.setDate(checkedAtKey, now);
        self->arm(now.addingSeconds(day));
        co_return;
    }
    // With automatic checks off nothing is armed; turning them on again evaluates anew.
    if (!self->automatic()) co_return;
    // Positive when the stored date is in the past; for example, a check 10 hours ago gives
    // 36,000.
    const double age = now.secondsSince(*checkedAt);
    // A date more than a day ahead came from a clock set wrong: waiting for it would stop
    // the checks until then.
    if (age >= day || age < -day) {
        // Both a check due today and a date more than a day in the future lead to a check now.
        co_await join(self);
        co_return;
    }
    // Not yet due: a check 10 hours ago arms 14 hours from now, and a date 3 hours ahead arms 27
    // hours from now.
    self->arm(checkedAt->addingSeconds(day));
}

Async<> UpdateController::checkNow()
{
    return join(this);
}

Async<> UpdateController::join(QPointer<UpdateController> self)
{
    if (!self) co_return;
    // A second caller waits on the task already running instead of starting another.
    if (self->m_running) {
        const Task<> running = self->m_running;
        co_await running;
        co_return;
    }
    const Task<> running = startTask(self->m_scheduler, runCheck(self));
    // Stored before it is awaited, so calls arriving during the check find it and join.
    self->m_running = running;
    co_await running;
    // Cleared only if the controller still exists and still holds this very task.
    if (self && self->m_running == running) self->m_running = {};
}

Async<> UpdateController::runCheck(QPointer<UpdateController> self)
{
    if (!self) co_return;
    std::optional<UpdateState> offer;
    // An install on offer before the check is remembered, so that a failed re-check can put it
    // back.
    if (self->canInstall()) offer = self->m_state;
    self->setState(UpdateState::checking());

    const UpdateResult result = co_await self->m_actions.check();
    // The controller may have been destroyed while the check ran.
    if (!self) co_return;

    const Date now = self->m_actions.now();
    // A failure is dated 82,800 seconds back, so the next arm at checkedAt plus 86,400 falls 3,600
    // seconds, an hour, from now.
    const Date checkedAt = result.kind == UpdateResult::Kind::failed ? now.addingSeconds(-failedCheckSetBack) : now;
    self->m_defaults.setDate(checkedAtKey, checkedAt);

    switch (result.kind) {
    case UpdateResult::Kind::ready:
        self->m_readyItem = result.item;
        self->setState(UpdateState::ready(result.item.shortVersion, result.package));
        break;
    case UpdateResult::Kind::failed:
        // A failed re-check keeps a package that was already verified and offered, instead of
        // replacing it with the error.
        if (offer && self->m_readyItem) {
            self->setState(*offer);
        } else {
            self->m_readyItem.reset();
            self->setState(UpdateState::failed(result.message));
        }
        break;
    case UpdateResult::Kind::upToDate:
        self->m_readyItem.reset();
        self->setState(UpdateState::upToDate());
        break;
    }
    // A manual check with automatic checks off arms nothing; if a timer is already pending, this
    // arm is ignored.
    if (self->automatic()) self->arm(checkedAt.addingSeconds(day));
}

std::optional<QString> UpdateController::install()
{
    if (!canInstall()) return std::nullopt;
    const QString package = m_state.package;
    // The staged file is verified again against the item, because it can change between the check
    // and the press.
    if (m_actions.verify(package, *m_readyItem)) return package;
    m_readyItem.reset();
    setState(UpdateState::failed(changedPackageText()));
    return std::nullopt;
}

bool UpdateController::open(const QString& package)
{
    if (m_actions.open(package)) return true;
    // Offered again, the same failure would follow every press.
    m_readyItem.reset();
    setState(UpdateState::failed(unopenedPackageText(package)));
    return false;
}

void scheduleOnMainThread(Scheduler& clock, std::function<Date()> now, Date date, std::function<void()> action)
{
    // The clock is captured by reference and must outlive the task; the remaining seconds are
    // measured when the task runs.
    const auto wait = [&clock, now = std::move(now), date, action = std::move(action)]() -> Async<> {
        const double seconds = date.secondsSince(now());
        // A date already reached skips the sleep, and the action runs at once.
        if (seconds > 0) co_await clock.sleep(std::chrono::duration<double>(seconds));
        action();
    };
    startTask(clock, wait);
}
