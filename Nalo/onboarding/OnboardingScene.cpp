/*
 * Turns mark ages into the café fades of one frame and keeps them on OnboardingScene. Setting the
 * flow, the time or reduce recomputes the fades through SceneFades::at, reading the flow's ages at
 * m_now, and emits changed only when the result differs. Size and photograph changes emit changed
 * directly, because the photograph frame, cup rest and wall read them rather than the fades.
 */
#include "OnboardingScene.h"
#include "OnboardingFlow.h"
#include "OnboardingMarks.h"

#include <algorithm>
#include <cmath>

namespace {
double clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}
double easeOut(double x)
{
    // Cubic ease-out: it moves fast at first and slows near the end, and maps 0 to 0 and 1 to 1.
    return 1 - std::pow(1 - x, 3);
}
double easeInOut(double x)
{
    return x < 0.5 ? 4 * x * x * x : 1 - std::pow(2 - 2 * x, 3) / 2;
}
// An unset mark reads far in the future; a set one is never older than now.
bool exists(double age)
{
    return age >= 0;
}
}

SceneFades SceneFades::at(const std::function<double(const QString&)>& age, bool reduce)
{
    SceneFades fades;
    const double promise = age(QStringLiteral("promise"));
    // With reduce the café fades in linearly over 0.3 s, otherwise eased over 0.9 s. An unset
    // promise age (-1000) clamps to 0, so the café stays hidden.
    const double in = reduce ? clamp01(promise / 0.3) : easeOut(clamp01(promise / 0.9));
    // Fades out cubically over 0.6 s after close. Before close the unset age clamps to 0, which
    // leaves this factor at 1.
    const double out = std::pow(1 - clamp01(age(QStringLiteral("close")) / 0.6), 3);
    fades.cafeOpacity = in * out;

    const double hearHer = age(QStringLiteral("hearHer"));
    fades.soft = reduce ? (exists(hearHer) ? 1.0 : 0.0) : easeInOut(clamp01(hearHer / 0.9));
    fades.recede = easeInOut(clamp01(age(QStringLiteral("hear")) / 0.8));

    const double a = age(QStringLiteral("mic"));
    const double b = age(QStringLiteral("micDone"));
    // There is no dim before mic is set (age ≤ 0) or once micDone is 0.6 s old. Example: 0.2 s
    // after mic with no micDone, the rise is easeOut(0.5) = 0.875 and the falloff stays 1, because
    // an unset b clamps to 0.
    if (a <= 0 || (exists(b) && b >= 0.6)) {
        fades.micDim = 0;
    } else {
        const double rise = reduce ? std::min(a / 0.3, 1.0) : easeOut(clamp01(a / 0.4));
        fades.micDim = rise * std::pow(1 - clamp01(b / 0.4), 3);
    }
    return fades;
}

void OnboardingScene::setFlow(OnboardingFlow* flow)
{
    if (m_flow == flow) return;
    m_flow = flow;
    update();
}

void OnboardingScene::setNow(double now)
{
    if (m_now == now) return;
    m_now = now;
    update();
}

void OnboardingScene::setReduce(bool reduce)
{
    if (m_reduce == reduce) return;
    m_reduce = reduce;
    update();
}

void OnboardingScene::setSize(QSizeF size)
{
    if (m_size == size) return;
    m_size = size;
    emit changed();
}

void OnboardingScene::setPhotograph(bool photograph)
{
    if (m_photograph == photograph) return;
    m_photograph = photograph;
    emit changed();
}

QVariant OnboardingScene::wall() const
{
    if (!m_photograph) return {};
    const auto line = CafePhoto::cafe().wallLine(m_size, design());
    return line ? QVariant(*line) : QVariant();
}

void OnboardingScene::update()
{
    const QPointer<OnboardingFlow> flow = m_flow;
    const double now = m_now;
    // Without a flow every mark reads unset, and each fade then comes out as 0.
    const auto age = [&](const QString& key) { return flow ? flow->age(key, now) : OnboardingMarks::unset; };
    const SceneFades fades = SceneFades::at(age, m_reduce);
    // Skipping equal fades stops a per-frame change of now from emitting changed when nothing
    // moved.
    if (fades == m_fades) return;
    m_fades = fades;
    emit changed();
}
