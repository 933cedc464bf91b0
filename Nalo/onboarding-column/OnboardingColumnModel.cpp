#include "OnboardingColumnModel.h"

#include "AppModel.h"
#include "HomeContent.h"
#include "OnboardingMarks.h"
#include "OnboardingScreen.h"
#include "Player.h"

#include <QMetaMethod>

#include <algorithm>
#include <cmath>

double OnboardingColumnModel::fadeIn(std::optional<double> elapsed, double delay, double duration, bool reduce)
{
    if (!elapsed) return 0;
    const double x = *elapsed - delay;
    if (x < 0) return 0;
    if (reduce) return std::min(x / 0.3, 1.0);
    const double p = duration > 0 ? std::min(x / duration, 1.0) : 1.0;
    return 1 - std::pow(1 - p, 3);
}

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

bool OnboardingColumnModel::instructionShownFor(Beat beat, bool tilesReady, std::optional<double> sincePressedOnce)
{
    return beat == Beat::yourOrder && !tilesReady && (!sincePressedOnce || *sincePressedOnce < 0.6);
}

double OnboardingColumnModel::understoodOpacityFor(std::optional<double> sinceTiles, qint64 tiles, bool reduce)
{
    // The same moment the screen's result presentation waits for: the last tile has landed.
    const qint64 m = std::max<qint64>(tiles, 1);
    const double delay = OnboardingScreen::settle(reduce) + OnboardingScreen::lastTile(m, reduce);
    return fadeIn(sinceTiles, delay, 0.35, reduce);
}

OnboardingColumnModel::HoldFlags OnboardingColumnModel::holdFlagsFor(PhaseKind phase, bool holdBlocked,
                                                                     bool tilesReady)
{
    HoldFlags flags;
    flags.listening = phase == PhaseKind::listening;
    flags.blocked = holdBlocked;
    flags.dimmed = (holdBlocked || tilesReady) && phase != PhaseKind::checking;
    flags.disabled = tilesReady || holdBlocked;
    flags.label = flags.listening ? QStringLiteral("Listening")
                  : tilesReady    ? QString()
                  : holdBlocked   ? QStringLiteral("Listen first")
                                  : QStringLiteral("Hold to talk");
    return flags;
}

bool OnboardingColumnModel::pressSendsFor(bool drawnListening, PhaseKind phase)
{
    return !drawnListening && (phase == PhaseKind::idle || phase == PhaseKind::result);
}

QString OnboardingColumnModel::instructionTitleFor(bool noMicrophone, bool saidInHead)
{
    if (noMicrophone) return QStringLiteral("No microphone was found. Say it in your head.");
    if (saidInHead) return QStringLiteral("Say it in your head, then reveal.");
    return QStringLiteral("Hold, and order a hot coffee.");
}

QString OnboardingColumnModel::instructionLineFor(bool noMicrophone, bool saidInHead)
{
    return saidInHead || noMicrophone ? QStringLiteral("Listen to the line first.")
                                      : QStringLiteral("Listen, then hold and say it.");
}

QString OnboardingColumnModel::hintTextFor(const std::optional<QString>& note, const std::optional<QString>& hint,
                                           const std::optional<SpeechOutcome::Kind>& outcome, const QString& partner)
{
    if (note) return *note;
    if (hint) return *hint;
    if (outcome == SpeechOutcome::Kind::close)
        return QStringLiteral("Almost. Listen to ") + partner + QStringLiteral(", then try again.");
    if (outcome == SpeechOutcome::Kind::notQuite)
        return QStringLiteral("Not quite. Listen to ") + partner + QStringLiteral(", then try again.");
    return {};
}

void OnboardingColumnModel::setFlow(OnboardingFlow* flow)
{
    if (m_flow == flow) return;
    for (const auto& watch : m_watches) disconnect(watch);
    m_watches.clear();
    m_flow = flow;
    if (flow) {
        // Every property of the flow can change what a frame shows.
        const QMetaMethod changedSignal = QMetaMethod::fromSignal(&OnboardingColumnModel::changed);
        const QMetaObject* meta = flow->metaObject();
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal && method.parameterCount() == 0)
                m_watches.append(connect(flow, method, this, changedSignal));
        }
    }
    emit changed();
}

void OnboardingColumnModel::setNow(double now)
{
    if (m_now == now) return;
    m_now = now;
    emit changed();
}

void OnboardingColumnModel::setReduce(bool reduce)
{
    if (m_reduce == reduce) return;
    m_reduce = reduce;
    emit changed();
}

std::optional<double> OnboardingColumnModel::elapsed(const QString& mark) const
{
    if (!m_flow) return std::nullopt;
    return m_flow->marks().elapsed(mark, m_flow->instantAt(m_now));
}

double OnboardingColumnModel::fadeIn(const QString& mark, double delay, double duration, double now) const
{
    if (!m_flow) return 0;
    return fadeIn(m_flow->marks().elapsed(mark, m_flow->instantAt(now)), delay, duration, m_reduce);
}

double OnboardingColumnModel::since(const QString& mark) const
{
    return elapsed(mark).value_or(OnboardingMarks::unset);
}

OnboardingColumnModel::PhaseKind OnboardingColumnModel::phase() const
{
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
        const auto age = elapsed(QStringLiteral("appear"));
        return age && *age > 6;
    }
    return kind == QLatin1String("continue") || kind == QLatin1String("start");
}

QString OnboardingColumnModel::inHeadGroup() const
{
    if (!m_flow) return {};
    if (!m_flow->revealed()) return QStringLiteral("reveal");
    return m_flow->marked() ? QString() : QStringLiteral("check");
}

bool OnboardingColumnModel::instructionShown() const
{
    return m_flow
           && instructionShownFor(m_flow->beat(), m_flow->tilesReady(), elapsed(QStringLiteral("pressedOnce")));
}

double OnboardingColumnModel::instructionOpacity() const
{
    return m_flow && m_flow->lineHeard() ? 1 : 0;
}

QString OnboardingColumnModel::instructionTitle() const
{
    return instructionTitleFor(noMicrophone(), m_flow && m_flow->saidInHead());
}

QString OnboardingColumnModel::instructionLine() const
{
    return instructionLineFor(noMicrophone(), m_flow && m_flow->saidInHead());
}

bool OnboardingColumnModel::understoodShown() const
{
    return m_flow && m_flow->outcome() && m_flow->outcome()->kind == SpeechOutcome::Kind::understood;
}

double OnboardingColumnModel::understoodOpacity() const
{
    if (!m_flow) return 0;
    const Beat beat = m_flow->beat();
    const QString mark = beat == Beat::yourOrder ? QStringLiteral("tiles1") : QStringLiteral("tiles2");
    return understoodOpacityFor(elapsed(mark), m_flow->tilesByBeat().value(beat).size(), m_reduce);
}

QString OnboardingColumnModel::hintText() const
{
    if (!m_flow) return {};
    std::optional<SpeechOutcome::Kind> kind;
    if (m_flow->outcome()) kind = m_flow->outcome()->kind;
    return hintTextFor(m_flow->note(), m_flow->hint(), kind, m_flow->partnerName());
}

QString OnboardingColumnModel::reservationHint() const
{
    return hintTextFor(std::nullopt, std::nullopt, SpeechOutcome::Kind::close, m_flow ? m_flow->partnerName() : QString());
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
            {QStringLiteral("japanese"), HomeContent::japaneseLine(m_flow->app().course(), found->text)}};
}

QString OnboardingColumnModel::orderText() const
{
    if (!m_flow) return {};
    const auto found = m_flow->phrase(Beat::yourOrder);
    return found ? found->text : QString();
}

QString OnboardingColumnModel::playingID() const
{
    return m_flow ? m_flow->app().player().playingID().value_or(QString()) : QString();
}

QString OnboardingColumnModel::soundOffText() const
{
    return QStringLiteral("Turn your sound up to hear ") + (m_flow ? m_flow->partnerName() : QString())
           + QStringLiteral(".");
}

QString OnboardingColumnModel::hearYourselfHeading() const
{
    return m_flow && !m_flow->yourTakes().isEmpty() ? QStringLiteral("You, speaking Japanese.")
                                                    : QStringLiteral("Your first Japanese.");
}

QString OnboardingColumnModel::takesNote() const
{
    return m_flow && m_flow->kept() ? QStringLiteral("Kept in Review, as Your first words.")
                                    : QStringLiteral("Your takes are deleted when you finish.");
}

QString OnboardingColumnModel::keepHint() const
{
    return m_flow && m_flow->kept() ? QStringLiteral("Removes them from Review")
                                    : QStringLiteral("Keeps your two takes in Review");
}

QString OnboardingColumnModel::shareHint() const
{
    return QStringLiteral("Shares your two takes, each followed by ") + (m_flow ? m_flow->partnerName() : QString());
}

bool OnboardingColumnModel::inHead() const
{
    return m_flow && (m_flow->saidInHead() || noMicrophone());
}
