/*
 * Implements the conversation screen's rules as plain functions that read only their arguments, so
 * the QML models call them with current session values. The largest, controls(), turns a
 * ControlsInput into the strip's phase, label, closed words and hint. ProblemLayout measures once,
 * and size() and place() then work from that one Measure.
 */
#include "TalkConversationContent.h"

#include <algorithm>

namespace TalkConversationContent {

using Kind = TalkSession::Problem::Kind;
using Role = TalkSession::Entry::Role;
using Phase = SpeakingSession::PhaseKind;

qreal bubbleWidth(qreal width)
{
    // With width 836, a is 800 > 640, so 512; with width 436, a is 400 and 0.8 × 400 = 320; with
    // width 136, a is 100 and 80 rises to 160.
    const qreal a = width - 36;
    return a > 640 ? 512 : std::max(0.8 * a, qreal(160));
}

std::optional<qint64> correctionEntryID(const QList<TalkSession::Entry>& entries)
{
    // Walks from the end and stops at the first learner entry met, so an older learner line with
    // corrections is never returned when the newest has none.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->role == Role::learner) return it->corrections.isEmpty() ? std::nullopt : std::optional(it->id);
    return std::nullopt;
}

bool pinsCorrection(const std::optional<CorrectionTop>& top, const std::optional<qint64>& entryID, qreal scrollHeight,
                    qreal headerHeight, qreal contentHeight)
{
    // Pins only when the correction belongs to the same newest learner entry the caller found.
    if (!top || !entryID || *entryID != top->id) return false;
    // With scroll 600 and header 100, visible is 500; a correction at y 900 pins when content
    // height exceeds 900 + 478.5 = 1378.5.
    const qreal visible = scrollHeight - headerHeight;
    // A header as tall as the scroll view leaves no visible room, so nothing pins.
    if (visible <= 0) return false;
    // The fade band hides the last 22 points; half a point of slack for rounding.
    return contentHeight - top->y > visible - 22 + 0.5;
}

QString correctionScrollID(qint64 entryID, qint64 offset, bool keepsCorrection)
{
    // Only offset 0 of a kept correction gets the fixed id; others carry entry and offset, e.g.
    // entry 7 at offset 2 gives talk.correction.7.2.
    if (offset == 0 && keepsCorrection) return QStringLiteral("talk.correction.top");
    return QStringLiteral("talk.correction.%1.%2").arg(entryID).arg(offset);
}

std::optional<Kind> learnerProblem(const TalkSession::Entry& entry, const QList<TalkSession::Entry>& entries,
                                   const std::optional<TalkSession::Problem>& problem, bool linePending)
{
    // Only offline and failed sends attach to a learner bubble; other kinds return nothing.
    if (!problem || (problem->kind != Kind::offline && problem->kind != Kind::failed)) return std::nullopt;
    // An answered entry, or no text waiting to be resent, shows no problem on the bubble.
    if (entry.answered || !linePending) return std::nullopt;
    const auto newest = std::find_if(entries.rbegin(), entries.rend(),
                                     [](const TalkSession::Entry& e) { return e.role == Role::learner; });
    // Only the newest learner entry carries it, matched by id.
    if (newest == entries.rend() || newest->id != entry.id) return std::nullopt;
    return problem->kind;
}

ProblemLayout::Measure ProblemLayout::measure(std::optional<qreal> width, QSizeF button, QSizeF textIdeal,
                                              const std::function<qreal(qreal)>& textHeight) const
{
    Measure m;
    m.button = button;
    // Without an offered width, the row takes the text's ideal width plus spacing and button, so
    // the text is offered its full ideal width.
    const qreal w = width.value_or(textIdeal.width() + spacing + button.width());
    m.width = w;
    // Room beside the button, floored at zero when the button alone is wider than the row.
    const qreal beside = std::max(w - button.width() - spacing, qreal(0));
    // Text takes no more room than it needs, up to what it is offered.
    m.text = QSizeF(std::min(textIdeal.width(), beside), textHeight(beside));
    // Three lines or more beside the button: stack.
    m.stacked = textIdeal.height() > 0 && m.text.height() > 2.5 * textIdeal.height();
    // With a one-line ideal height of 20, a height of 60 beside the button exceeds 50 and stacks,
    // while 40 stays beside; a zero ideal height never stacks. Stacked text takes the full width,
    // so its height is measured again at w.
    if (m.stacked) m.text = QSizeF(w, textHeight(w));
    return m;
}

QSizeF ProblemLayout::size(const Measure& m) const
{
    // Stacked: a small top gap, the text, spacing, then the button under it.
    if (m.stacked) return {m.width, stackedTop + m.text.height() + spacing + m.button.height()};
    // Side by side: the row is as tall as the taller of text and button.
    return {m.text.width() + spacing + m.button.width(), std::max(m.text.height(), m.button.height())};
}

ProblemLayout::Placement ProblemLayout::place(const QRectF& bounds, const Measure& m) const
{
    if (m.stacked) {
        const QRectF text(bounds.left(), bounds.top() + stackedTop, m.text.width(), m.text.height());
        const QRectF button(bounds.left(), text.bottom() + spacing, m.button.width(), m.button.height());
        return {text, button};
    }
    const qreal h = std::max(m.text.height(), m.button.height());
    // Flush right: the pair starts so the button's right edge meets the bounds' right edge, and
    // each part is centred vertically on the taller height.
    const qreal x0 = bounds.right() - m.text.width() - spacing - m.button.width();
    const QRectF text(x0, bounds.top() + (h - m.text.height()) / 2, m.text.width(), m.text.height());
    const QRectF button(x0 + m.text.width() + spacing, bounds.top() + (h - m.button.height()) / 2, m.button.width(),
                        m.button.height());
    return {text, button};
}

double goalFraction(qint64 met, qint64 total)
{
    // A scene with no goals reads as 0 rather than dividing by zero.
    return total > 0 ? double(met) / double(total) : 0.0;
}

QString goalCount(qint64 met, qint64 total)
{
    return QStringLiteral("%1 of %2").arg(met).arg(total);
}

std::optional<QString> nextGoal(const QList<std::pair<TalkSceneInfo::Goal, bool>>& summary)
{
    // Summary order decides; none when every goal is met or the list is empty.
    for (const auto& [goal, met] : summary)
        if (!met) return goal.label;
    return std::nullopt;
}

QString headerLabel(const QString& partner, qint64 met, qint64 total)
{
    return QStringLiteral("%1, %2 of %3 goals").arg(partner).arg(met).arg(total);
}

QString headerHint(bool expanded)
{
    return expanded ? QStringLiteral("Hides the goals") : QStringLiteral("Shows the goals");
}

std::optional<QString> newlyMet(const QSet<QString>& before, const QSet<QString>& after,
                                const QList<TalkSceneInfo::Goal>& goals)
{
    // Only ids new in after count; ids that dropped out of after are ignored.
    const QSet<QString> added = after - before;
    if (added.isEmpty()) return std::nullopt;
    // Several at once: the first of them in the scene's order, so the choice is steady.
    for (const auto& goal : goals)
        if (added.contains(goal.id)) return goal.label;
    // Added ids that no scene goal has give nothing.
    return std::nullopt;
}

Controls controls(const ControlsInput& in)
{
    Controls out;
    const auto kind = in.problem;
    // An offline or failed problem with a line waiting shows on the learner's bubble instead (see
    // learnerProblem), so the strip leaves it out.
    out.problemLine = kind.has_value() && !((*kind == Kind::offline || *kind == Kind::failed) && in.linePending);
    const bool resting = kind && (*kind == Kind::resting || *kind == Kind::speechResting);
    const bool off = kind && *kind == Kind::off;
    if (resting) {
        out.closed = QStringLiteral("Resting ") + in.restingUntil;
        out.closedShort = QStringLiteral("Resting");
    } else if (off) {
        out.closed = out.closedShort = QStringLiteral("Talk is off");
    }

    // A clip the learner started does not block; any other clip does, as does the speaking
    // session's own block.
    const bool blocked = (in.clipPlaying && !in.startedByLearner) || in.extraBlock;
    // A block never cuts into listening already under way, but resting or off always disables.
    if (resting || off || (blocked && in.phase != Phase::listening))
        out.phase = QStringLiteral("disabled");
    else if (in.phase == Phase::listening)
        out.phase = QStringLiteral("listening");
    else if (in.phase == Phase::checking)
        out.phase = QStringLiteral("checking");
    else
        out.phase = QStringLiteral("idle");

    // Answering outranks the phase words, so a partner answering while the learner is listening
    // still reads "… is answering".
    if (in.answering)
        out.label = in.partnerName + QStringLiteral(" is answering");
    else if (in.phase == Phase::listening)
        out.label = QStringLiteral("Listening");
    else if (in.phase == Phase::checking)
        out.label = QStringLiteral("Hearing you");
    else
        out.label = in.tapToTalk ? QStringLiteral("Click to talk") : QStringLiteral("Hold Space to talk");

    // The hint appears only in hold-to-talk mode while idle and able to speak, and never while
    // rest or off closes the talk.
    if (out.closed.isEmpty() && !in.tapToTalk && in.phase == Phase::idle && in.canSpeak)
        out.spaceHint = QStringLiteral("to talk");
    out.dimmed = in.answering;
    return out;
}

bool askEnabled(const QString& english, bool working)
{
    if (working) return false;
    // Text of only spaces and tabs keeps asking disabled; any other character, a newline included,
    // counts as text.
    return std::any_of(english.begin(), english.end(), [](QChar c) { return c != u' ' && c != u'\t'; });
}

HelpState helpState(bool working, bool hasLine, bool hasProblem)
{
    // The order sets priority: a running request hides an earlier answer, and an answer hides a
    // problem.
    if (working) return HelpState::working;
    if (hasLine) return HelpState::answered;
    if (hasProblem) return HelpState::problem;
    return HelpState::nothing;
}

QString helpStateName(HelpState state)
{
    switch (state) {
    case HelpState::nothing:
        return QStringLiteral("nothing");
    case HelpState::working:
        return QStringLiteral("working");
    case HelpState::answered:
        return QStringLiteral("answered");
    case HelpState::problem:
        return QStringLiteral("problem");
    }
    // Reached only for a value outside the enum, giving an empty name.
    return {};
}

bool showsSuggestions(TalkLevel level, qint64 suggestions)
{
    // Suggestions show only at beginner level and only when there is at least one.
    return level == TalkLevel::beginner && suggestions > 0;
}

}
