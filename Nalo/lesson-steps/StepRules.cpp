/*
 * Functions that decide what the lesson step screens show, from plain inputs: tints and texts for
 * rows and headings, the stage a reveal is in, which anchors the scroller aims at and keeps, and
 * the phrase card's arrangement and sizes. None of them keeps state. Callers read the lesson and
 * pass values in, so the same inputs always give the same answer.
 */
#include "StepRules.h"

#include <algorithm>
#include <cmath>

namespace StepRules {

RowTint rowTint(qint64 index, const QString& lineID, std::optional<qint64> playingLine, const QString& playerPlayingID,
                double playerProgress, bool heard)
{
    // Playing needs this row to be the playing line and the player's id to equal the line's id; an
    // empty id never matches. Progress is clamped, so 1.2 gives 1.
    if (playingLine == index && !playerPlayingID.isEmpty() && playerPlayingID == lineID)
        return {WaveformView::Tint::Playing, std::clamp(playerProgress, 0.0, 1.0)};
    // Heard applies only when the row is not the one playing.
    if (heard) return {WaveformView::Tint::Heard, 0};
    return {WaveformView::Tint::Waiting, 0};
}

// NaN or infinite seconds print as "0.0 s".
QString lengthText(double seconds)
{
    // QString::asprintf formats in the C locale.
    return QString::asprintf("%.1f s", std::isfinite(seconds) ? seconds : 0.0);
}

bool soundOff(std::optional<double> launchVolume, bool outputSilent)
{
    // A launch volume decides alone: 0.01 or below is off, so 0.005 is off and 0.02 is on. The
    // device's silence counts only when no launch volume was given.
    if (launchVolume) return *launchVolume <= 0.01;
    return outputSilent;
}

QString heading(const QString& step, qint64 number, qint64 count)
{
    return step + QStringLiteral(", ") + QString::number(number) + QStringLiteral(" of ") + QString::number(count);
}

QString questionResult(std::optional<qint64> chosen, qint64 answer, const QString& explanation)
{
    if (!chosen) return {};
    return (*chosen == answer ? QStringLiteral("Right. ") : QStringLiteral("Not quite. ")) + explanation;
}

bool partnerTextShown(TextMode mode, bool partnerRevealed, bool partnerHeard)
{
    switch (mode) {
    case TextMode::show:
        return true;
    case TextMode::afterFirstListen:
        // afterFirstListen shows the text once the partner is heard or revealed; earOnly shows it
        // only once revealed.
        return partnerRevealed || partnerHeard;
    case TextMode::earOnly:
        return partnerRevealed;
    }
    // Reached only for a value outside the three modes.
    return true;
}

QList<qint64> closeMarks(const std::optional<SpeechOutcome>& outcome)
{
    if (!outcome || outcome->kind != SpeechOutcome::Kind::close) return {};
    // A close kind whose result does not itself report close also gives no marks.
    if (!outcome->details.result.isClose()) return {};
    return outcome->details.result.mismatches;
}

bool isMessage(const std::optional<SpeechOutcome>& outcome)
{
    // An outcome that is not a verdict is a message; no outcome is not a message.
    return outcome && !outcome->isVerdict();
}

std::optional<MakeItYoursReveal> MakeItYoursReveal::of(std::optional<SpeechOutcome> outcome, bool modelAnswer,
                                                       bool opened)
{
    // No reveal exists until there is an outcome, a model answer, or the opening pause has passed.
    if (!outcome && !modelAnswer && !opened) return std::nullopt;
    return MakeItYoursReveal{std::move(outcome), modelAnswer, opened};
}

QString MakeItYoursReveal::target() const
{
    // With only the opening pause passed, aim at the note; a not-quite outcome with the model
    // answer shown aims at the model; anything else aims at the result.
    if (!outcome && !modelAnswer) return QStringLiteral("miy.note");
    if (modelAnswer && outcome && outcome->kind == SpeechOutcome::Kind::notQuite) return QStringLiteral("miy.model");
    return QStringLiteral("step.result");
}

QString MakeItYoursReveal::keep() const
{
    // With no outcome, or with understood or close, the step's top is kept; any other kind keeps
    // the cue in view.
    if (!outcome) return QStringLiteral("step.keep");
    switch (outcome->kind) {
    case SpeechOutcome::Kind::understood:
    case SpeechOutcome::Kind::close:
        return QStringLiteral("step.keep");
    default:
        return QStringLiteral("miy.cue");
    }
}

ScrollerInputs makeItYoursInputs(const std::optional<MakeItYoursReveal>& reveal)
{
    // Without a reveal the defaults aim at the result and keep the step's top.
    if (!reveal) return {QStringLiteral("step.result"), QStringLiteral("step.keep"), false, std::nullopt, false};
    ScrollerInputs inputs{reveal->target(), reveal->keep(), isMessage(reveal->outcome), std::nullopt, false};
    // When the reveal reveals the whole step, wholeBut is set to 18.
    if (reveal->revealsWhole()) inputs.wholeBut = 18;
    return inputs;
}

ScrollerInputs sayItInputs(const std::optional<SpeechOutcome>& outcome, bool revealedInHead)
{
    // The card is the block: nothing is kept above it.
    if (revealedInHead) return {QStringLiteral("step.keep"), QString(), false, std::nullopt, false};
    const bool message = isMessage(outcome);
    // A message both rests at the top and keeps the top; a verdict does neither.
    return {QStringLiteral("step.result"), QStringLiteral("step.keep"), message, std::nullopt, message};
}

std::optional<YourTurnReveal> YourTurnReveal::of(const std::optional<QString>& shownAnswer, bool hasReplyLine,
                                                 std::optional<qint64> chosenBranch,
                                                 const std::optional<SpeechOutcome>& outcome, bool partnerHeard,
                                                 TextMode mode, bool partnerRevealed)
{
    // The order sets precedence: a shown answer or reply line wins over an outcome, which wins
    // over a heard partner cue.
    if (shownAnswer || hasReplyLine) return YourTurnReveal{Reply{chosenBranch, shownAnswer}};
    if (outcome) return YourTurnReveal{Result{*outcome}};
    // The cue's flag is false only in earOnly mode before the partner is revealed.
    if (partnerHeard) return YourTurnReveal{Cue{!(mode == TextMode::earOnly && !partnerRevealed)}};
    return std::nullopt;
}

ScrollerInputs yourTurnInputs(const std::optional<YourTurnReveal>& reveal, const std::optional<SpeechOutcome>& outcome,
                              bool hasModelPhrase)
{
    // restsAtTop follows the outcome passed in, whatever stage the reveal is at.
    ScrollerInputs inputs{QStringLiteral("step.result"), QStringLiteral("step.result"), isMessage(outcome),
                          std::nullopt, false};
    if (!reveal) return inputs;
    if (std::holds_alternative<YourTurnReveal::Cue>(reveal->stage)) {
        inputs.target = QStringLiteral("yourturn.cue");
    } else if (const auto* result = std::get_if<YourTurnReveal::Result>(&reveal->stage)) {
        // Any outcome other than understood keeps the cue in view.
        if (result->outcome.kind != SpeechOutcome::Kind::understood) inputs.keep = QStringLiteral("yourturn.cue");
    } else {
        inputs.target = QStringLiteral("yourturn.reply");
        // The answer is kept in view only when a model phrase matches it.
        if (hasModelPhrase) inputs.keep = QStringLiteral("yourturn.answer");
    }
    return inputs;
}

PhraseArrangement arrangement(bool hidden, bool compact, qint64 fitted)
{
    // Hidden overrides compact and fitted; for example, hidden with compact true gives hidden.
    if (!hidden && compact) return PhraseArrangement::compact;
    if (!hidden && fitted >= 1) return PhraseArrangement::fitted;
    if (hidden) return PhraseArrangement::hidden;
    return PhraseArrangement::full;
}

double stepSize(qint64 fitted)
{
    static constexpr double sizes[] = {21, 17, 14};
    // fitted is clamped to 1..3, so 0 gives 21 and 5 gives 14.
    return sizes[std::clamp<qint64>(fitted, 1, 3) - 1];
}

double compactSize(qint64 fitted)
{
    // A fitted value of zero or below gives 21, the same as level 1.
    return fitted <= 0 ? 21 : stepSize(fitted);
}

FittedSizes fittedSizes(qint64 fitted, double scale, double callout)
{
    const double base = stepSize(fitted);
    // std::round rounds half away from zero.
    const double japanese = std::round(base * std::min(scale / 100.0, 1.6));
    // The meaning size is 0.6 of the Japanese size, at least 12 but never above callout: 20 gives
    // 12, and a callout of 11 would give 11.
    const double meaning = std::min(std::max(std::round(0.6 * japanese), 12.0), callout);
    return {base, japanese, meaning};
}

}
