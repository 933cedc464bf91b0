/*
 * Provides one partner line for a card. takeLine reads the line chosen by `line` from the course's
 * onboarding script, along with its speaker, Japanese form and wave heights, emits lineChanged and
 * then refreshes. refresh runs on each new moment and whenever the player learns new durations. It
 * builds a small snapshot holding only the three lines' marks, the beat and the phase, asks
 * StageGeometry for the line's state and emits changed. Because the player's playingIDChanged
 * emits changed directly, playing stays current without a refresh.
 */
#include "PartnerCardModel.h"

#include "AppModel.h"
#include "AudioSpeed.h"
#include "CourseLines.h"
#include "JapaneseText.h"
#include "Markup.h"
#include "OnboardingTileRow.h"
#include "Player.h"
#include "StageGeometry.h"
#include "TextKeys.h"

PartnerCardModel::PartnerCardModel(QObject* parent) : QObject(parent) {}

// Only the player's signals are connected here. Flow changes such as a new beat reach the card at
// the next moment given to setNow.
void PartnerCardModel::setFlow(OnboardingFlow* flow)
{
    if (m_flow == flow) return;
    if (m_flow) disconnect(&m_flow->app().player(), nullptr, this, nullptr);
    m_flow = flow;
    if (m_flow) {
        // playing is read live from the player, so a change of playing id only needs the signal,
        // not a refresh.
        connect(&m_flow->app().player(), &Player::playingIDChanged, this, &PartnerCardModel::changed);
        connect(&m_flow->app().player(), &Player::durationsChanged, this, &PartnerCardModel::refresh);
    }
    emit inputsChanged();
    // Runs with a null flow too, clearing the previous line's facts.
    takeLine();
}

void PartnerCardModel::setNow(double now)
{
    if (m_now == now) return;
    m_now = now;
    emit inputsChanged();
    refresh();
}

void PartnerCardModel::setLine(int line)
{
    if (m_line == line) return;
    m_line = line;
    emit inputsChanged();
    takeLine();
}

void PartnerCardModel::setMac(bool mac)
{
    if (m_mac == mac) return;
    m_mac = mac;
    emit inputsChanged();
    takeLine();
}

void PartnerCardModel::takeLine()
{
    m_courseLine = {};
    m_name.clear();
    m_role.clear();
    m_initial.clear();
    m_japanese.clear();
    if (m_flow) {
        const Course& course = m_flow->app().course();
        const Onboarding& script = course.onboarding();
        m_courseLine = m_line == 1 ? script.ask : m_line == 2 ? script.served : script.welcome;
        if (const auto who = course.speaker(m_courseLine.speaker)) {
            m_name = who->name;
            m_role = who->role;
            // A speaker that avatarInitial gives no initial for leaves the initial empty.
            m_initial = avatarInitial(who->name).value_or(QString());
        }
        m_japanese = CourseLines::japaneseLine(course, m_courseLine.text);
    }
    const auto parsed = Markup::parse(m_courseLine.text);
    // The word count is at least 1, so an empty line, as with no flow, still asks for the heights
    // of one word.
    m_words = std::max<qint64>(1, parsed ? parsed->words.size() : JapaneseText::plainWords(m_courseLine.text).size());
    m_waveHeights = LineWaveHeights::heights(m_mac ? 40 : 34, m_words);
    emit lineChanged();
    refresh();
}

void PartnerCardModel::refresh()
{
    if (m_flow) {
        static const QString starts[] = {QStringLiteral("l1"), QStringLiteral("l2"), QStringLiteral("l3")};
        static const QString ends[] = {QStringLiteral("l1End"), QStringLiteral("l2End"), QStringLiteral("l3End")};
        // Clamps the line for indexing the mark names: for example, −1 reads the l1 marks and 7
        // reads the l3 marks.
        const int line = std::clamp(m_line, 0, 2);
        const Instant at = m_flow->instantAt(m_now);
        // A fresh snapshot. Only the marks set below, the beat and the phase are filled; every
        // other field keeps its default.
        StageSnapshot s;
        const auto age = [&](StageMark mark, const QString& name) {
            s.ages[size_t(mark)] = m_flow->marks().age(name, at);
        };
        age(StageMark::l1, starts[0]);
        age(StageMark::l1End, ends[0]);
        age(StageMark::l1SpeedS, QStringLiteral("l1SpeedS"));
        age(StageMark::l2, starts[1]);
        age(StageMark::l2End, ends[1]);
        age(StageMark::l3, starts[2]);
        age(StageMark::l3End, ends[2]);
        s.beat = m_flow->beat();
        s.phase = m_flow->speaking() ? m_flow->speaking()->phase().kind : SpeakingSession::PhaseKind::idle;
        // When the line is judged slow, the length is read at slow speed so that it matches the
        // slower playback. A line without an id has length 0.
        const bool slow = StageGeometry::partnerSlow(s, line);
        m_duration = m_courseLine.id.isEmpty()
                         ? 0
                         : m_flow->app()
                               .player()
                               .duration(m_courseLine.id, slow ? AudioSpeed::slow : AudioSpeed::natural)
                               .value_or(0);
        const PartnerLine state = StageGeometry::partnerLineState(s, line, m_duration);
        m_since = m_flow->marks().age(starts[line], at);
        m_state = {state.writeOn, state.translation, state.note, state.wave, state.again, state.againHits};
    }
    // Emitted even without a flow, in which case the previous state is kept.
    emit changed();
}

QString PartnerCardModel::note() const
{
    // Read from the flow's current beat at each read, under the changed signal.
    return m_flow ? StageTexts::partnerNote(m_flow->beat(), m_line) : QString();
}

bool PartnerCardModel::playing() const
{
    // A line with an empty id never counts as playing.
    return m_flow && !m_courseLine.id.isEmpty() && m_flow->app().player().playingIDText() == m_courseLine.id;
}
