/*
 * Reports an item's scene frame, and optionally a point size and an ink colour, to the LayoutProbe
 * reached through the item's ViewEnvironment. Setters and environment changes only schedule the
 * ItemFrameWatcher, whose callback is update. update picks the probe, starts or stops watching the
 * item, and passes the values to the Reporter. The Reporter emits only values that differ from the
 * last ones it sent. Nothing is attached before componentComplete, so the target is settled first.
 */
#include "ProbeMark.h"

#include "ItemFrameWatcher.h"
#include "LayoutProbe.h"
#include "ViewEnvironment.h"

#include <QQuickItem>

ProbeMark::ProbeMark(QObject* parent) : QObject(parent), m_watcher(new ItemFrameWatcher([this] { update(); }, this))
{
    // Made from C++ on an item, the mark starts at once.
    if (qobject_cast<QQuickItem*>(parent))
        QMetaObject::invokeMethod(this, &ProbeMark::componentComplete, Qt::QueuedConnection);
}

ProbeMark::~ProbeMark() = default;

void ProbeMark::Reporter::report(LayoutProbe* probe, const QString& name, const QRectF& frame,
                                 std::optional<qreal> points, const std::optional<QColor>& ink)
{
    if (!probe || name.isEmpty()) return;
    // The point size rides along as a fifth number, -1 when absent, so a change of size alone also
    // re-sends the frame.
    const std::array<qreal, 5> numbers{frame.x(), frame.y(), frame.width(), frame.height(), points.value_or(-1)};
    if (m_frame != numbers) {
        m_frame = numbers;
        emit probe->report(name, frame);
        // The size goes out as a square under "pt.<name>"; for example, 17 gives the rect 0, 0,
        // 17, 17.
        if (numbers[4] >= 0) emit probe->report(QStringLiteral("pt.") + name, QRectF(0, 0, numbers[4], numbers[4]));
    }
    if (ink) {
        // Comparing RGB floats keeps one colour given in another spec from re-sending; the four
        // components travel as the rect's x, y, width and height.
        const QColor rgb = ink->toRgb();
        const std::array<qreal, 4> components{rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
        if (m_ink != components) {
            m_ink = components;
            emit probe->report(QStringLiteral("ink.") + name,
                               QRectF(components[0], components[1], components[2], components[3]));
        }
    }
}

void ProbeMark::Reporter::reset()
{
    // Forgetting what was sent makes the next report emit everything again.
    m_frame.reset();
    m_ink.reset();
}

void ProbeMark::setName(const QString& name)
{
    if (m_name == name) return;
    m_name = name;
    emit nameChanged();
    m_watcher->schedule();
}

void ProbeMark::setPoints(qreal points)
{
    if (m_points == points) return;
    m_points = points;
    emit pointsChanged();
    m_watcher->schedule();
}

void ProbeMark::setInk(const QColor& ink)
{
    if (m_ink == ink) return;
    m_ink = ink;
    emit inkChanged();
    m_watcher->schedule();
}

QQuickItem* ProbeMark::target() const
{
    // Without an explicit target the parent is measured; a parent that is not an item gives null.
    return m_target ? m_target.data() : qobject_cast<QQuickItem*>(parent());
}

void ProbeMark::setTarget(QQuickItem* target)
{
    if (m_target == target) return;
    m_target = target;
    emit targetChanged();
    // Before completion the new target waits until componentComplete attaches it.
    if (m_complete) attach();
}

void ProbeMark::componentComplete()
{
    if (m_complete) return;
    m_complete = true;
    attach();
}

void ProbeMark::attach()
{
    // Dropping the old connection keeps a retargeted mark from listening to two environments.
    disconnect(m_environment);
    QQuickItem* item = target();
    if (ViewEnvironment* env = ViewEnvironment::of(item))
        m_environment = connect(env, &ViewEnvironment::changed, m_watcher, &ItemFrameWatcher::schedule);
    m_reporter.reset();
    m_watcher->schedule();
}

void ProbeMark::update()
{
    QQuickItem* item = target();
    ViewEnvironment* env = ViewEnvironment::of(item, false);
    LayoutProbe* probe = env ? env->layoutProbe() : nullptr;
    if (probe != m_probe) {
        // A newly installed probe hears the current frame.
        m_probe = probe;
        m_reporter.reset();
    }
    // Only a mark that can report follows its item's geometry.
    QQuickItem* watched = probe && !m_name.isEmpty() ? item : nullptr;
    if (m_watcher->item() != watched) m_watcher->watch(watched);
    if (!watched) return;
    const QRectF frame = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // A negative points value or an invalid ink means that part is not reported.
    m_reporter.report(probe, m_name, frame, m_points >= 0 ? std::optional<qreal>(m_points) : std::nullopt,
                      m_ink.isValid() ? std::optional<QColor>(m_ink) : std::nullopt);
}
