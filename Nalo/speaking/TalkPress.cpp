/*
 * Turns the talk button's touches and its accessibility action into pressed and released signals,
 * going by the phase and mode its owner sets, and remembers in m_began whether a hold started
 * here. The static helpers pick the caption and count characters without touching any state.
 */
#include "TalkPress.h"

#include "Unicode.h"

void TalkPress::setPhase(const QString& phase)
{
    // Emitting only on a real change keeps bindings from re-running when the same phase is written
    // again.
    if (m_phase == phase) return;
    m_phase = phase;
    emit phaseChanged();
}

void TalkPress::setTapToTalk(bool on)
{
    if (m_tapToTalk == on) return;
    m_tapToTalk = on;
    emit tapToTalkChanged();
}

void TalkPress::setBegan(bool began)
{
    if (m_began == began) return;
    m_began = began;
    emit beganChanged();
}

void TalkPress::touchChanged(bool touching)
{
    if (!m_tapToTalk) {
        // A touch down outside idle leaves began false, so its lift emits nothing: a hold while
        // checking yields no press and no release.
        if (touching && m_phase == u"idle") {
            setBegan(true);
            emit pressed();
        } else if (!touching && m_began) {
            // A hold that began while idle always ends in a release, whatever the
            // phase has become meanwhile.
            setBegan(false);
            emit released();
        }
        return;
    }
    // Click mode acts on the lift alone, by the phase at that moment; checking and disabled emit
    // nothing.
    if (touching) return;
    if (m_phase == u"idle")
        emit pressed();
    else if (m_phase == u"listening")
        emit released();
}

void TalkPress::activate()
{
    if (m_phase == u"idle")
        emit pressed();
    else if (m_phase == u"listening")
        emit released();
}

QString TalkPress::captionKind(const QString& closed, const QString& spaceHint, bool spaceReady, const QString& label)
{
    if (!closed.isEmpty()) return QStringLiteral("closed");
    if (!spaceHint.isEmpty()) return spaceReady ? QStringLiteral("ready") : QStringLiteral("notReady");
    if (!label.isEmpty()) return QStringLiteral("plain");
    return {};
}

QString TalkPress::caption(const QString& closed, const QString& spaceHint, bool spaceReady, const QString& label,
                           const QString& phase)
{
    const QString kind = captionKind(closed, spaceHint, spaceReady, label);
    if (kind == u"closed") return closed;
    if (kind == u"ready") return QStringLiteral("Hold Space ") + spaceHint;
    if (kind == u"notReady") return QStringLiteral("Click, then hold Space ") + spaceHint;
    if (kind == u"plain") return phase == u"disabled" ? QStringLiteral("Listen first") : label;
    return {};
}

int TalkPress::characterCount(const QString& text)
{
    return int(Unicode::graphemes(text).size());
}
