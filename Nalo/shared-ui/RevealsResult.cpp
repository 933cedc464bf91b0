/*
 * Drives reveal scrolls for one flickable and owns the RevealFrameStore it hands to that
 * flickable's ViewEnvironment. After completion, a trigger change to a present value starts
 * landings, which calls land at 90, 540 and 1040 ms. land is also called on each block-frame
 * change while pending. land either animates contentY, or first sets spare space as the
 * flickable's bottomMargin and then scrolls 60 ms later. The spare belongs to the item current
 * when it was set.
 */
#include "RevealsResult.h"

#include "ProbeMark.h"
#include "RevealFrameStore.h"
#include "ViewEnvironment.h"

#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QQuickItem>

#include <chrono>

using namespace std::chrono_literals;

namespace {

bool isPresent(const QVariant& value)
{
    // Both invalid and null variants count as absent.
    return value.isValid() && !value.isNull();
}

QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // A cubic Bézier from (0,0) with control points (0,0) and (0.58,1), ending at (1,1): the
    // common ease-out curve.
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

}

RevealsResult::RevealsResult(QObject* parent) : RevealsResult(Scheduler::monotonic(), parent) {}

RevealsResult::RevealsResult(Scheduler& scheduler, QObject* parent)
    : QObject(parent),
      m_scheduler(scheduler),
      m_store(new RevealFrameStore(this)),
      m_probe(new ProbeMark(this))
{
    m_probe->setName(QStringLiteral("reveal.spare"));
    // Points of 0 make the probe report a size, here the spare height kept up to date by
    // applySpare.
    m_probe->setPoints(0);
    connect(m_store, &RevealFrameStore::revealFramesChanged, this, &RevealsResult::framesChanged);
}

RevealsResult::~RevealsResult()
{
    m_landing.cancel();
    m_following.cancel();
}

QQuickItem* RevealsResult::flickable() const
{
    return m_flickable;
}

void RevealsResult::setFlickable(QQuickItem* flickable)
{
    if (m_flickable == flickable) return;
    // The old flickable's environment gives up the store before the new one receives it.
    if (m_flickable) ViewEnvironment::of(m_flickable)->resetRevealFrameStore();
    m_flickable = flickable;
    if (m_flickable) ViewEnvironment::of(m_flickable)->setRevealFrameStore(m_store);
    m_probe->setTarget(m_flickable);
    // The current spare becomes the new flickable's bottom margin.
    applySpare();
    emit flickableChanged();
}

void RevealsResult::setTrigger(const QVariant& trigger)
{
    // Value and validity must both match, so a switch between an invalid variant and one that
    // compares equal to it still counts.
    if (m_trigger == trigger && m_trigger.isValid() == trigger.isValid()) return;
    m_trigger = trigger;
    emit triggerChanged();
    if (!m_complete) return;  // the value the step is first shown with starts nothing
    // Both tasks are cancelled and cleared, so a landing or follow from the previous trigger
    // cannot scroll.
    m_landing.cancel();
    m_following.cancel();
    m_landing = {};
    m_following = {};
    setPending(isPresent(trigger));
    // Only a present trigger starts landings; an absent one just ends pending.
    if (m_pending) m_landing = startTask(m_scheduler, landings(this, m_scheduler));
}

void RevealsResult::setTarget(const QString& target)
{
    if (m_settings.target == target) return;
    m_settings.target = target;
    emit settingsChanged();
}

void RevealsResult::setItem(const QVariant& item)
{
    if (m_item == item && m_item.isValid() == item.isValid()) return;
    // spare() depends on m_item matching m_spareItem, so a new item can drop the spare to 0, and
    // the margin must follow.
    const double before = spare();
    m_item = item;
    emit itemChanged();
    if (spare() != before) {
        applySpare();
        emit spareChanged();
    }
}

void RevealsResult::setKeep(const QString& keep)
{
    if (m_settings.keep == keep) return;
    m_settings.keep = keep;
    emit settingsChanged();
}

void RevealsResult::setRestsAtTop(bool restsAtTop)
{
    if (m_settings.restsAtTop == restsAtTop) return;
    m_settings.restsAtTop = restsAtTop;
    emit settingsChanged();
}

QVariant RevealsResult::wholeBut() const
{
    return m_settings.wholeBut ? QVariant(*m_settings.wholeBut) : QVariant();
}

void RevealsResult::setWholeBut(const QVariant& wholeBut)
{
    bool ok = false;
    const double value = wholeBut.toDouble(&ok);
    // A null or non-numeric value leaves wholeBut absent.
    const std::optional<double> given = isPresent(wholeBut) && ok ? std::optional<double>(value) : std::nullopt;
    if (m_settings.wholeBut == given) return;
    m_settings.wholeBut = given;
    emit settingsChanged();
}

void RevealsResult::setKeepsTop(bool keepsTop)
{
    if (m_settings.keepsTop == keepsTop) return;
    m_settings.keepsTop = keepsTop;
    emit settingsChanged();
}

void RevealsResult::setLandsFoot(bool landsFoot)
{
    if (m_settings.landsFoot == landsFoot) return;
    m_settings.landsFoot = landsFoot;
    emit settingsChanged();
}

void RevealsResult::setInner(const QString& inner)
{
    // An empty string means no inner block.
    const std::optional<QString> given = inner.isEmpty() ? std::nullopt : std::optional<QString>(inner);
    if (m_settings.inner == given) return;
    m_settings.inner = given;
    emit settingsChanged();
}

double RevealsResult::spare() const
{
    // The spare counts only while the item it was set for is still current.
    return m_spareItem == m_item && m_spareItem.isValid() == m_item.isValid() ? m_spareHeight : 0;
}

void RevealsResult::componentComplete()
{
    m_complete = true;
    // The probe was created in C++, so its completion is forwarded from here.
    m_probe->componentComplete();
}

Async<> RevealsResult::landings(QPointer<RevealsResult> self, Scheduler& scheduler)
{
    for (const auto delay : {90ms, 450ms, 500ms}) {
        co_await scheduler.sleep(delay);
        // Checked after every sleep: a cancelled task or a destroyed object ends the run.
        if (Tasks::isCancelled() || !self) co_return;
        self->land();
    }
    self->setPending(false);
}

Async<> RevealsResult::follow(QPointer<RevealsResult> self, Scheduler& scheduler, RevealLanding::Scroll scroll)
{
    // Gives the new bottom margin a turn to take effect before scrolling into it.
    co_await scheduler.sleep(60ms);
    if (Tasks::isCancelled() || !self) co_return;
    self->scroll(scroll);
}

void RevealsResult::framesChanged()
{
    // Acts only while pending, and only once the target has a frame of positive height.
    if (!m_pending || m_store->frames.isEmpty()) return;
    const auto target = m_store->frames.constFind(m_settings.target);
    if (target == m_store->frames.constEnd() || !(target->height() > 0)) return;
    land();
}

void RevealsResult::land()
{
    const RevealLanding::Outcome outcome = RevealLanding::land(m_settings, layout());
    switch (outcome.kind) {
    case RevealLanding::Outcome::Kind::nothing:
        return;
    case RevealLanding::Outcome::Kind::scroll:
        scroll(outcome.scroll);
        return;
    case RevealLanding::Outcome::Kind::spareThenScroll:
        // The spare is set for the current item before the follow-up scroll.
        setSpare(m_item, outcome.spare);
        // An earlier follow is cancelled, so only the newest scroll runs.
        m_following.cancel();
        m_following = startTask(m_scheduler, follow(this, m_scheduler, outcome.scroll));
        return;
    }
}

void RevealsResult::scroll(const RevealLanding::Scroll& request)
{
    if (!m_flickable) return;
    // The offset comes from a fresh layout, so a spare set by land is already counted.
    const auto offset = RevealLanding::offset(request, layout());
    if (!offset) return;
    // A running animation is stopped so two never drive contentY at once.
    if (m_animation) m_animation->stop();
    // With reduced motion, contentY jumps instead of animating.
    if (ViewEnvironment::of(m_flickable)->reduceMotion()) {
        m_flickable->setProperty("contentY", *offset);
        return;
    }
    auto* animation = new QPropertyAnimation(m_flickable, "contentY", this);
    animation->setEndValue(*offset);
    animation->setDuration(300);
    animation->setEasingCurve(easeOut());
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

RevealLanding::Layout RevealsResult::layout() const
{
    // The viewport is the flickable's height, or 0 without one.
    return {m_store->frames, m_store->rows.values(), m_store->content, m_flickable ? m_flickable->height() : 0,
            spare()};
}

void RevealsResult::setPending(bool pending)
{
    if (m_pending == pending) return;
    m_pending = pending;
    emit pendingChanged();
}

void RevealsResult::setSpare(const QVariant& item, double height)
{
    const double before = spare();
    m_spareItem = item;
    m_spareHeight = height;
    // Margin and probe change only when the effective spare does.
    if (spare() == before) return;
    applySpare();
    emit spareChanged();
}

void RevealsResult::applySpare()
{
    m_probe->setPoints(spare());
    // The spare as bottom margin lets the flickable scroll past the end of its content.
    if (m_flickable) m_flickable->setProperty("bottomMargin", spare());
}
