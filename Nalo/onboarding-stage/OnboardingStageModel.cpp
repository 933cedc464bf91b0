/*
 * Turns an OnboardingFlow and the container's per-frame inputs into the values the onboarding
 * stage's QML binds to. Each setter stores its input, emits inputsChanged and, for inputs the
 * frame depends on, calls refresh. refresh copies the flow's state into m_snapshot, derives
 * m_frame from it with StageGeometry::frame, updates the hold and emits changed once. takePhrases
 * and readDurations cache per-phrase data (the two learner lines, their tile rows and their
 * model-line lengths) so that refresh, which runs every frame, does not rebuild them; they run
 * again only when the flow, the mac flag or the player's durations change. The hold-button
 * invokables forward to OnboardingActions, gated on the speaking session's phase.
 */
#include "OnboardingStageModel.h"

#include "AppModel.h"
#include "AudioSpeed.h"
#include "CourseLines.h"
#include "JapaneseText.h"
#include "Markup.h"
#include "Player.h"
#include "Recorder.h"

using Beat = OnboardingFlow::Beat;

namespace {

// The tile rows of the stage: 72-point tiles across the 1000-point canvas, shrunk to 70 %
// under "You said"; the narrow design's 48-point tiles across 393 points.
OnboardingTileRow::Style rowStyle(bool mac)
{
    return mac ? OnboardingTileRow::Style{72, 34, 18, 1000, 80, 0.7}
               : OnboardingTileRow::Style{48, 22, 11, 393, 16, 0.74};
}

// Wraps each placement in a QVariant so QML receives a plain list in the same order; no tiles
// gives an empty list.
QVariantList tileList(const QList<TilePlacement>& tiles)
{
    QVariantList out;
    out.reserve(tiles.size());
    for (const TilePlacement& tile : tiles)
        out.append(QVariant::fromValue(tile));
    return out;
}

}

OnboardingStageModel::OnboardingStageModel(QObject* parent) : QObject(parent) {}

OnboardingStageModel::~OnboardingStageModel() = default;

// Switching flows moves every connection: the old flow's and its player's signals are cut from
// this model, and the new flow's are attached. Afterwards the cached phrases and the frame are
// rebuilt.
void OnboardingStageModel::setFlow(OnboardingFlow* flow)
{
    // Setting the same flow again returns here, so connections are never doubled and each flow
    // signal still calls refresh exactly once.
    if (m_flow == flow) return;
    if (m_flow) {
        // Removes every connection from the old flow to this model, so its changes can no longer
        // refresh the stage against the new flow.
        disconnect(m_flow, nullptr, this, nullptr);
        disconnect(&m_flow->app().player(), nullptr, this, nullptr);
    }
    m_flow = flow;
    // The hold is left on every change of flow, including a change to null, before the new flow's
    // signals are attached.
    m_hold.leave();
    if (m_flow) {
        // A model line the voice renders gets its length after the stage has read the phrases.
        connect(&m_flow->app().player(), &Player::durationsChanged, this, [this] {
            readDurations();
            refresh();
        });
        // Between frames too: a flow change shows on the stage at once (tests have no frames).
        for (const auto signal :
             {&OnboardingFlow::beatChanged, &OnboardingFlow::speakingChanged, &OnboardingFlow::keptChanged,
              &OnboardingFlow::tilesChanged, &OnboardingFlow::revealedChanged, &OnboardingFlow::markedChanged,
              &OnboardingFlow::derivedChanged})
            connect(m_flow, signal, this, &OnboardingStageModel::refresh);
    }
    // Runs with a null flow too, so the lines, rows and partner name of the previous flow are
    // cleared rather than left showing.
    takePhrases();
    // yourLines is notified by inputsChanged, so this must follow takePhrases for QML to reread
    // the new lines.
    emit inputsChanged();
    refresh();
}

// Actions are read only by the invokables below, so no refresh is needed.
void OnboardingStageModel::setActions(OnboardingActions* actions)
{
    if (m_actions == actions) return;
    m_actions = actions;
    emit inputsChanged();
}

void OnboardingStageModel::setNow(double now)
{
    // An exact comparison: any change in the frame's moment, however small, rebuilds the frame.
    if (m_now == now) return;
    m_now = now;
    emit inputsChanged();
    refresh();
}

void OnboardingStageModel::setReduce(bool reduce)
{
    if (m_snapshot.reduce == reduce) return;
    m_snapshot.reduce = reduce;
    emit inputsChanged();
    refresh();
}

void OnboardingStageModel::setMac(bool mac)
{
    if (m_snapshot.mac == mac) return;
    m_snapshot.mac = mac;
    // The tile-row style depends on mac, so both rows and both shrunk rows are laid out again
    // before inputsChanged and refresh.
    takePhrases();
    emit inputsChanged();
    refresh();
}

void OnboardingStageModel::setHasCupRest(bool has)
{
    // The three cup inputs are combined into the snapshot's cup rest only at refresh time.
    if (m_hasCupRest == has) return;
    m_hasCupRest = has;
    emit inputsChanged();
    refresh();
}

void OnboardingStageModel::setCupSaucer(QPointF saucer)
{
    if (m_cupSaucer == saucer) return;
    m_cupSaucer = saucer;
    emit inputsChanged();
    refresh();
}

void OnboardingStageModel::setCupScale(double scale)
{
    if (m_cupScale == scale) return;
    m_cupScale = scale;
    emit inputsChanged();
    refresh();
}

QVariant OnboardingStageModel::wall() const
{
    // An unset wall reaches QML as an invalid QVariant, which it sees as undefined.
    return m_snapshot.wall ? QVariant(*m_snapshot.wall) : QVariant();
}

void OnboardingStageModel::setWall(const QVariant& wall)
{
    bool ok = false;
    const double value = wall.toDouble(&ok);
    // Anything that does not convert to a number clears the wall. For example, undefined or the
    // string "abc" gives nullopt, while 12 or "12" gives 12.
    const std::optional<double> next = wall.isValid() && ok ? std::optional<double>(value) : std::nullopt;
    if (m_snapshot.wall == next) return;
    m_snapshot.wall = next;
    emit inputsChanged();
    refresh();
}

void OnboardingStageModel::setStageScale(double scale)
{
    if (m_snapshot.stageScale == scale) return;
    m_snapshot.stageScale = scale;
    emit inputsChanged();
    refresh();
}

void OnboardingStageModel::setBottomInset(double inset)
{
    if (m_snapshot.bottomInset == inset) return;
    m_snapshot.bottomInset = inset;
    emit inputsChanged();
    refresh();
}

// Rebuilds the per-phrase caches. Every field is reset first, so with no flow, or with a missing
// phrase, that side stays empty and its has-flag stays false. Index 0 is always the order and
// index 1 the answer.
void OnboardingStageModel::takePhrases()
{
    StageSnapshot& s = m_snapshot;
    s.hasOrderPhrase = s.hasAnswerPhrase = false;
    s.orderRow = s.orderSmall = s.answerRow = s.answerSmall = {};
    s.partnerName.clear();
    // Two empty maps keep yourLines at two entries even when neither phrase exists.
    m_yourLines = {QVariantMap(), QVariantMap()};
    // The phrases may have changed, so their lengths are read again. With no flow this leaves both
    // lengths at 0.
    readDurations();
    if (!m_flow) return;
    for (int index = 0; index < 2; ++index) {
        const auto phrase = m_flow->phrase(index == 0 ? Beat::yourOrder : Beat::yourAnswer);
        if (!phrase) continue;
        const auto parsed = Markup::parse(phrase->text);
        // The word count comes from the markup when the text parses, and otherwise from a
        // plain-text split. It is at least 1, so an empty text still asks for the heights of one
        // word.
        const qint64 words =
            std::max<qint64>(1, parsed ? parsed->words.size() : JapaneseText::plainWords(phrase->text).size());
        QVariantList heights;
        for (const double h : LineWaveHeights::heights(16, words))
            heights.append(h);
        m_yourLines[index] =
            QVariantMap{{QStringLiteral("id"), phrase->id},
                        {QStringLiteral("japanese"), CourseLines::japaneseLine(m_flow->app().course(), phrase->text)},
                        {QStringLiteral("translation"), phrase->translation},
                        {QStringLiteral("waveHeights"), heights}};
    }
    const auto style = rowStyle(s.mac);
    if (const auto order = m_flow->phrase(Beat::yourOrder)) {
        s.hasOrderPhrase = true;
        // Each phrase is laid out twice with the same style: once at full size, and once at the
        // style's shrink factor for the smaller row.
        s.orderRow = OnboardingTileRow::layout(order->text, style, 1);
        s.orderSmall = OnboardingTileRow::layout(order->text, style, style.shrunk);
    }
    if (const auto answer = m_flow->phrase(Beat::yourAnswer)) {
        s.hasAnswerPhrase = true;
        s.answerRow = OnboardingTileRow::layout(answer->text, style, 1);
        s.answerSmall = OnboardingTileRow::layout(answer->text, style, style.shrunk);
    }
    s.partnerName = m_flow->partnerName();
}

void OnboardingStageModel::readDurations()
{
    // Both lengths fall to 0 when there is no flow, no phrase, or no duration known to the player
    // yet.
    m_durations = {0, 0};
    if (!m_flow) return;
    for (int index = 0; index < 2; ++index) {
        // The model line's length: the player keeps it, so it is read again only when
        // the player has learnt a new one.
        if (const auto phrase = m_flow->phrase(index == 0 ? Beat::yourOrder : Beat::yourAnswer))
            m_durations[size_t(index)] = m_flow->app().player().duration(phrase->id, AudioSpeed::natural).value_or(0);
    }
}

// The setters and every flow signal connected in setFlow call this. It must run before any getter
// that reads m_frame can show the current moment.
void OnboardingStageModel::refresh()
{
    StageSnapshot& s = m_snapshot;
    // The cup rest is rebuilt even without a flow; hasCupRest false drops the saucer and scale
    // entirely.
    s.cupRest = m_hasCupRest ? std::optional<CupRest>(CupRest{m_cupSaucer, m_cupScale}) : std::nullopt;
    s.clock = m_now;
    if (m_flow) {
        const OnboardingFlow& flow = *m_flow;
        // The frame's moment is turned into the flow's instant once, and every mark age below is
        // read at that same instant.
        const Instant at = flow.instantAt(m_now);
        s.readAges(flow.marks(), at);
        s.beat = flow.beat();
        s.finished = flow.finished();
        s.saidInHead = flow.saidInHead();
        s.noMicrophone = flow.app().noMicrophone();
        s.lineHeard = flow.lineHeard();
        s.tilesReady = flow.tilesReady();
        s.holdBlocked = flow.holdBlocked();
        s.showsGoOn = flow.showsGoOn();
        s.soundOff = flow.soundOff();
        s.canSkip = flow.canSkip();
        s.phase = flow.speaking() ? flow.speaking()->phase().kind : SpeakingSession::PhaseKind::idle;
        s.outcome = flow.outcome() ? std::optional(flow.outcome()->kind) : std::nullopt;
        s.hint = flow.hintText();
        s.note = flow.noteText();
        s.offWords = flow.offWords();
        const auto& tiles = flow.tilesByBeat();
        const auto order = tiles.constFind(Beat::yourOrder);
        const auto answer = tiles.constFind(Beat::yourAnswer);
        // Distinguishes a beat with no tile entry (nullopt) from one with an entry of any size,
        // including an empty one (0).
        s.orderWords = order != tiles.constEnd() ? std::optional<qint64>(order->size()) : std::nullopt;
        s.answerWords = answer != tiles.constEnd() ? std::optional<qint64>(answer->size()) : std::nullopt;
        m_orderWords = order != tiles.constEnd() ? *order : QStringList();
        m_answerWords = answer != tiles.constEnd() ? *answer : QStringList();
        // The input level counts only while the session is listening; in every other phase it is
        // 0.
        s.level = s.phase == SpeakingSession::PhaseKind::listening ? double(flow.app().recorder().level()) : 0;
        m_hasTakes = !flow.yourTakes().isEmpty();
        m_kept = flow.kept();
    }
    // The frame is derived only after the snapshot is complete. updateHold comes after it because
    // it reads the frame's talk piece.
    m_frame = StageGeometry::frame(s);
    updateHold();
    emit changed();
}

void OnboardingStageModel::updateHold()
{
    // The hold is told to be active only while the talk piece is present and the self-check is not
    // shown.
    m_hold.update(m_flow, m_frame.talk.present && !StageGeometry::showsSelfCheck(m_snapshot));
}

QVariantList OnboardingStageModel::orderTiles() const
{
    return tileList(m_frame.orderTiles);
}

QVariantList OnboardingStageModel::answerTiles() const
{
    return tileList(m_frame.answerTiles);
}

QString OnboardingStageModel::holdLabel() const
{
    return StageTexts::holdLabel(listening(), m_snapshot.tilesReady, m_snapshot.holdBlocked);
}

// index is 0 for the order line and 1 for the answer line; no other value is checked. No progress
// from the curve gives an undefined result.
QVariant OnboardingStageModel::writeOn(int index) const
{
    const auto progress = StageGeometry::lineWriteOn(sinceLine(), m_durations[size_t(index)]);
    return progress ? QVariant(*progress) : QVariant();
}

QString OnboardingStageModel::instructionText() const
{
    return StageTexts::instruction(m_snapshot.noMicrophone, m_snapshot.saidInHead, m_snapshot.mac);
}

QString OnboardingStageModel::instructionSub() const
{
    return StageTexts::instructionSub(m_snapshot.noMicrophone, m_snapshot.saidInHead, m_snapshot.mac);
}

QString OnboardingStageModel::hintText() const
{
    return StageTexts::hint(m_snapshot.note, m_snapshot.hint, m_snapshot.outcome, m_snapshot.partnerName);
}

void OnboardingStageModel::recordHeight(const QString& key, double height)
{
    // An unchanged height is ignored. A changed height is stored without a refresh or signal, so
    // it takes effect at the next refresh.
    const auto it = m_snapshot.heights.constFind(key);
    if (it != m_snapshot.heights.constEnd() && *it == height) return;
    m_snapshot.heights.insert(key, height);
}

void OnboardingStageModel::begin()
{
    // Refreshing first makes the hit test use the current moment and flow rather than the last
    // frame's.
    refresh();
    if (m_actions && m_frame.begin.hits) m_actions->begin();
}

void OnboardingStageModel::holdChanged()
{
    // Nothing happens without actions, a flow or a speaking session, or while tiles are ready or
    // the flow blocks the hold.
    if (!m_actions || !m_flow || !m_flow->speaking() || holdBlocked()) return;
    const auto phase = m_flow->speaking()->phase().kind;
    // Presses only from idle or result. A pointer change while listening or checking is ignored,
    // so a running take is not restarted.
    if (phase == SpeakingSession::PhaseKind::idle || phase == SpeakingSession::PhaseKind::result) m_actions->press();
}

void OnboardingStageModel::holdEnded()
{
    // Releases whenever actions exist, even with no flow or session, so lifting always ends a
    // press.
    if (m_actions) m_actions->release();
}

// Toggles the hold for assistive use. While listening it releases without checking the block;
// otherwise it presses unless blocked.
void OnboardingStageModel::holdAction()
{
    if (!m_actions || !m_flow || !m_flow->speaking()) return;
    if (m_flow->speaking()->phase().kind == SpeakingSession::PhaseKind::listening)
        m_actions->release();
    else if (!holdBlocked())
        m_actions->press();
}
