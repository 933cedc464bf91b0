/*
 * Turns the state of an onboarding flow, a frame moment and a reduce-motion option into the values
 * the column's views read. The static rules are pure functions of their arguments: the fade-in
 * curve, controls per beat, instruction visibility, the understood fade, hold flags and press
 * gating. The instance readers feed those rules from the flow in m_flow, and fall back to empty,
 * zero or false when there is none. Time-based reads turn m_now into an instant on the flow's
 * clock through instantAt and look up marks by name. setFlow relays the flow's signals to both
 * changed and frameChanged, while setNow raises only frameChanged.
 */
#include "OnboardingColumnModel.h"

#include "AppModel.h"
#include "CourseLines.h"
#include "OnboardingMarks.h"
#include "Player.h"
#include "StageCurves.h"
#include "StageGeometry.h"

#include <QMetaMethod>

#include <algorithm>

// A missing mark, or any moment up to the delay, gives 0, so exactly at the delay the result is
// still 0. Reduce Motion ignores duration: with delay 1.0 and elapsed 1.15, x is 0.15 and the
// opacity 0.15 / 0.3 = 0.5. Otherwise progress is clamped to 1 before easing, so delay 1.0,
// duration 0.5 and elapsed 1.25 give progress 0.5, eased to 0.875. A non-positive duration jumps
// straight to the eased end.
double OnboardingColumnModel::fadeIn(std::optional<double> elapsed, double delay, double duration, bool reduce)
{
    if (!elapsed) return 0;
    const double x = *elapsed - delay;
    if (x < 0) return 0;
    if (reduce) return std::min(x / 0.3, 1.0);
    return StageCurves::easeOut(duration > 0 ? std::min(x / duration, 1.0) : 1.0);
}

// Only the two speaking beats read the flags: saying it in the head or having no microphone swaps
// hold for inHead. Beats without controls fall through to an empty string.
QString OnboardingColumnModel::controlsFor(Beat beat, bool saidInHead, bool noMicrophone)
{
    switch (beat) {
    case Beat::name:
        return QStringLiteral("begin");
    case Beat::microphone:
        return QStringLiteral("consent");
    case Beat::yourOrder:
    case Beat::yourAnswer:
        return saidInHead || noMicrophone ? QStringLiteral("inHead") : QStringLiteral("hold");
    case Beat::hearYourself:
        return QStringLiteral("continue");
    case Beat::howItContinues:
        return QStringLiteral("start");
    case Beat::promise:
    case Beat::hearHer:
    case Beat::sheAsks:
    case Beat::coffee:
        break;
    }
    return {};
}

// The comparison with 0.6 is strict, so a pressedOnce age of 0.59 s still shows the instruction
// and 0.6 s hides it. Any other beat, or ready tiles, hides it whatever the mark.
bool OnboardingColumnModel::instructionShownFor(Beat beat, bool tilesReady, std::optional<double> sincePressedOnce)
{
    return beat == Beat::yourOrder && !tilesReady && (!sincePressedOnce || *sincePressedOnce < 0.6);
}

// The delay is the settle time for the tile count, so more tiles start the fade later; for four
// tiles the tests expect 1.81 s, or 0.54 s under Reduce Motion.
double OnboardingColumnModel::understoodOpacityFor(std::optional<double> sinceTiles, qint64 tiles, bool reduce)
{
    // The same moment the screen's result presentation waits for: the last tile has landed.
    return fadeIn(sinceTiles, StageGeometry::settle(tiles, reduce), 0.35, reduce);
}

// Checking is the one phase where a blocked or tiles-ready control stays undimmed, yet it is
// disabled in every phase; idle and blocked reads Listen first, and ready tiles give an empty
// label.
OnboardingColumnModel::HoldFlags OnboardingColumnModel::holdFlagsFor(PhaseKind phase, bool holdBlocked, bool tilesReady)
{
    HoldFlags flags;
    flags.listening = phase == PhaseKind::listening;
    flags.blocked = holdBlocked;
    flags.dimmed = (holdBlocked || tilesReady) && phase != PhaseKind::checking;
    flags.disabled = tilesReady || holdBlocked;
    flags.label = StageTexts::holdLabel(flags.listening, tilesReady, holdBlocked);
    return flags;
}

bool OnboardingColumnModel::pressSendsFor(bool drawnListening, PhaseKind phase)
{
    // A listening or checking session takes no press, and neither does a control already drawn
    // listening.
    return !drawnListening && (phase == PhaseKind::idle || phase == PhaseKind::result);
}

void OnboardingColumnModel::setFlow(OnboardingFlow* flow)
{
    if (m_flow == flow) return;
    // The old relays are cut first so a previous flow stops driving this model.
    for (const auto& watch : m_watches)
        disconnect(watch);
    m_watches.clear();
    m_flow = flow;
    if (flow) {
        // Every property of the flow can change what a frame shows.
        const QMetaMethod changedSignal = QMetaMethod::fromSignal(&OnboardingColumnModel::changed);
        const QMetaMethod frameSignal = QMetaMethod::fromSignal(&OnboardingColumnModel::frameChanged);
        const QMetaObject* meta = flow->metaObject();
        // The loop starts past QObject's own methods, so only the flow's own zero-argument signals
        // are relayed; slots and invokables are skipped. Each signal feeds both changed and
        // frameChanged, because a flow change can move clock-dependent reads too.
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal || method.parameterCount() != 0) continue;
            m_watches.append(connect(flow, method, this, changedSignal));
            m_watches.append(connect(flow, method, this, frameSignal));
        }
    }
    // Raised even when the flow is cleared, so the views fall back to their empty values.
    flowMoved();
}

void OnboardingColumnModel::flowMoved()
{
    emit changed();
    emit frameChanged();
}

void OnboardingColumnModel::setNow(double now)
{
    // Only frameChanged: a new moment alters nothing that notifies on changed.
    if (m_now == now) return;
    m_now = now;
    emit frameChanged();
}

void OnboardingColumnModel::setReduce(bool reduce)
{
    if (m_reduce == reduce) return;
    m_reduce = reduce;
    // Reduce Motion alters every fade, so all readers are told.
    flowMoved();
}

std::optional<double> OnboardingColumnModel::elapsed(const QString& mark) const
{
    if (!m_flow) return std::nullopt;
    // Without a flow there is no age, which fadeIn reads as 0.
    return m_flow->marks().elapsed(mark, m_flow->instantAt(m_now));
}

double OnboardingColumnModel::fadeIn(const QString& mark, double delay, double duration, double now) const
{
    // Uses the caller's `now` instead of m_now, so the QML binding re-evaluates with the frame
    // value it passes.
    if (!m_flow) return 0;
    return fadeIn(m_flow->marks().elapsed(mark, m_flow->instantAt(now)), delay, duration, m_reduce);
}

double OnboardingColumnModel::since(const QString& mark, double now) const
{
    if (!m_flow) return OnboardingMarks::unset;
    // An unset mark becomes the OnboardingMarks::unset sentinel, because QML receives a plain
    // double.
    return m_flow->marks().elapsed(mark, m_flow->instantAt(now)).value_or(OnboardingMarks::unset);
}

OnboardingColumnModel::PhaseKind OnboardingColumnModel::phase() const
{
    // No flow or no speaking session counts as idle, so pressSends can still be true.
    return m_flow && m_flow->speaking() ? m_flow->speaking()->phase().kind : PhaseKind::idle;
}

bool OnboardingColumnModel::noMicrophone() const
{
    return m_flow && m_flow->app().noMicrophone();
}

bool OnboardingColumnModel::pressSends(bool drawnListening) const
{
    return pressSendsFor(drawnListening, phase());
}

QString OnboardingColumnModel::controls() const
{
    return m_flow ? controlsFor(m_flow->beat(), m_flow->saidInHead(), noMicrophone()) : QString();
}

QString OnboardingColumnModel::primaryTitle() const
{
    const QString kind = controls();
    if (kind == QLatin1String("begin")) return QStringLiteral("Begin");
    if (kind == QLatin1String("continue")) return QStringLiteral("Continue");
    if (kind == QLatin1String("start")) return QStringLiteral("Start Unit 1");
    return {};
}

double OnboardingColumnModel::primaryOpacity() const
{
    const QString kind = controls();
    // Each button fades from its own mark: Begin from appear after 6.4 s, Continue from hear after
    // 1 s and Start from close after 1.4 s, each over 0.5 s. For Begin at 6.65 s, progress is 0.5
    // and the opacity 0.875.
    if (kind == QLatin1String("begin")) return fadeIn(elapsed(QStringLiteral("appear")), 6.4, 0.5, m_reduce);
    if (kind == QLatin1String("continue")) return fadeIn(elapsed(QStringLiteral("hear")), 1.0, 0.5, m_reduce);
    if (kind == QLatin1String("start")) return fadeIn(elapsed(QStringLiteral("close")), 1.4, 0.5, m_reduce);
    return 0;
}

bool OnboardingColumnModel::primaryTakesClicks() const
{
    const QString kind = controls();
    // Begin keeps the stage's timing: clicks only once the title has been up for 6 s.
    if (kind == QLatin1String("begin")) {
        // Clicks open after 6 s, while the fade starts only at 6.4 s, so Begin briefly takes
        // clicks while transparent; an absent appear mark keeps clicks shut.
        const auto age = elapsed(QStringLiteral("appear"));
        return age && *age > 6;
    }
    return kind == QLatin1String("continue") || kind == QLatin1String("start");
}

QString OnboardingColumnModel::inHeadGroup() const
{
    if (!m_flow) return {};
    // Reveal comes first; after that, check stays until the answer is marked, and then the group
    // is empty.
    if (!m_flow->revealed()) return QStringLiteral("reveal");
    return m_flow->marked() ? QString() : QStringLiteral("check");
}

bool OnboardingColumnModel::instructionShown() const
{
    return m_flow && instructionShownFor(m_flow->beat(), m_flow->tilesReady(), elapsed(QStringLiteral("pressedOnce")));
}

double OnboardingColumnModel::instructionOpacity() const
{
    // A step, not a fade: it turns to 1 once the line is heard, so it notifies on changed.
    return m_flow && m_flow->lineHeard() ? 1 : 0;
}

QString OnboardingColumnModel::instructionTitle() const
{
    // The narrow design's texts: the column has no desktop wording.
    return StageTexts::instruction(noMicrophone(), m_flow && m_flow->saidInHead(), false);
}

QString OnboardingColumnModel::instructionLine() const
{
    return StageTexts::instructionSub(noMicrophone(), m_flow && m_flow->saidInHead(), false);
}

bool OnboardingColumnModel::understoodShown() const
{
    return m_flow && m_flow->outcome() && m_flow->outcome()->kind == SpeechOutcome::Kind::understood;
}

double OnboardingColumnModel::understoodOpacity() const
{
    if (!m_flow) return 0;
    const Beat beat = m_flow->beat();
    // The order beat uses tiles1 and every other beat tiles2. A beat missing from tilesByBeat
    // gives a count of 0, which the tests expect to settle like one tile.
    const QString mark = beat == Beat::yourOrder ? QStringLiteral("tiles1") : QStringLiteral("tiles2");
    return understoodOpacityFor(elapsed(mark), m_flow->tilesByBeat().value(beat).size(), m_reduce);
}

QString OnboardingColumnModel::hintText() const
{
    if (!m_flow) return {};
    std::optional<SpeechOutcome::Kind> kind;
    if (m_flow->outcome()) kind = m_flow->outcome()->kind;
    return StageTexts::hint(m_flow->noteText(), m_flow->hintText(), kind, m_flow->partnerName());
}

QString OnboardingColumnModel::reservationHint() const
{
    // Always the close-outcome sentence with no note or hint, so the reserved height does not
    // follow the current outcome.
    return StageTexts::hint({}, {}, SpeechOutcome::Kind::close, m_flow ? m_flow->partnerName() : QString());
}

OnboardingColumnModel::HoldFlags OnboardingColumnModel::holdFlags() const
{
    if (!m_flow) return holdFlagsFor(PhaseKind::idle, false, false);
    return holdFlagsFor(phase(), m_flow->holdBlocked(), m_flow->tilesReady());
}

QVariantMap OnboardingColumnModel::phrase() const
{
    if (!m_flow) return {};
    const auto found = m_flow->phrase(m_flow->beat());
    if (!found) return {};
    return {{QStringLiteral("id"), found->id},
            {QStringLiteral("text"), found->text},
            {QStringLiteral("translation"), found->translation},
            {QStringLiteral("japanese"), CourseLines::japaneseLine(m_flow->app().course(), found->text)}};
}

QString OnboardingColumnModel::orderText() const
{
    if (!m_flow) return {};
    // Always the order beat's phrase, whichever beat is current.
    const auto found = m_flow->phrase(Beat::yourOrder);
    return found ? found->text : QString();
}

QString OnboardingColumnModel::playingID() const
{
    return m_flow ? m_flow->app().player().playingID().value_or(QString()) : QString();
}

QString OnboardingColumnModel::soundOffText() const
{
    return StageTexts::soundOff(m_flow ? m_flow->partnerName() : QString());
}

QString OnboardingColumnModel::hearYourselfHeading() const
{
    return StageTexts::hearTitle(m_flow && !m_flow->yourTakes().isEmpty());
}

QString OnboardingColumnModel::takesNote() const
{
    return StageTexts::takes(m_flow && m_flow->kept());
}

QString OnboardingColumnModel::keepLabel() const
{
    return StageTexts::keepLabel(m_flow && m_flow->kept());
}

QString OnboardingColumnModel::keepHint() const
{
    return StageTexts::keepHint(m_flow && m_flow->kept());
}

QString OnboardingColumnModel::shareHint() const
{
    return StageTexts::shareHint(m_flow ? m_flow->partnerName() : QString());
}

bool OnboardingColumnModel::inHead() const
{
    // The same condition controlsFor uses to offer inHead on the speaking beats.
    return m_flow && (m_flow->saidInHead() || noMicrophone());
}
