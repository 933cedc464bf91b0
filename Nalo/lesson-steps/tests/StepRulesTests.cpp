/*
 * Table-driven tests for the pure StepRules functions: row tints, length text, the sound-off rule,
 * question results, partner text by mode, close marks, the three scroller-input rules, phrase card
 * arrangement and sizes, and headings. Each table row holds its inputs and expected value, and a
 * failure prints or traces that row. The helpers in the anonymous namespace build one fixed
 * outcome of each verdict kind, with heard details that agree with it.
 */
#include "StepRules.h"

#include <gtest/gtest.h>

using namespace StepRules;
using Tint = WaveformView::Tint;

namespace {

SpeechOutcome understood()
{
    return SpeechOutcome::understood("はい", "はい", HeardDetails(HeardResult::understood()));
}
// The mismatch indices go into the heard details; the test below expects closeVerdict({1, 3}) to
// mark words 1 and 3.
SpeechOutcome closeVerdict(QList<qint64> mismatches)
{
    return SpeechOutcome::close("はいです", "はい です", HeardDetails(HeardResult::close(std::move(mismatches))));
}
SpeechOutcome notQuite()
{
    return SpeechOutcome::notQuite("え", "はい", HeardDetails(HeardResult::notUnderstood()));
}

}

// Every case asks about row 1 with line "l-b". The cases vary only the lesson's playing row, the
// player's line ID and whether the row was heard.
TEST(StepRules, RowTintNeedsTheLessonAndThePlayerOnTheSameLine)
{
    struct Case {
        std::optional<qint64> playingLine;
        QString playingID;
        bool heard;
        RowTint expected;
    } cases[] = {
        {1, "l-b", false, {Tint::Playing, 0.4}},
        {1, "l-b", true, {Tint::Playing, 0.4}},  // playing wins over heard
        {1, "l-a", true, {Tint::Heard, 0}},      // the player is still on the line before
        {1, "", false, {Tint::Waiting, 0}},      // nothing plays yet
        {0, "l-b", false, {Tint::Waiting, 0}},   // another row is the lesson's line
        {std::nullopt, "l-b", true, {Tint::Heard, 0}},
        {std::nullopt, "", false, {Tint::Waiting, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowTint(1, "l-b", c.playingLine, c.playingID, 0.4, c.heard), c.expected)
            << c.playingLine.value_or(-1) << " " << c.playingID.toStdString() << " " << c.heard;
    // A progress of 1.7 comes back as 1.0, so played never exceeds the end of the line.
    EXPECT_EQ(rowTint(1, "l-b", 1, "l-b", 1.7, false).played, 1.0);
}

TEST(StepRules, LengthsUseAPointAndOneDecimal)
{
    // The default locale is process-wide, so it is saved here and restored at the end; German
    // would format with a decimal comma if the function followed the locale.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(lengthText(1.44), "1.4 s");
    EXPECT_EQ(lengthText(0), "0.0 s");
    // One decimal, rounded: 2.06 gives "2.1 s". A NaN length shows as "0.0 s".
    EXPECT_EQ(lengthText(2.06), "2.1 s");
    EXPECT_EQ(lengthText(std::nan("")), "0.0 s");
    QLocale::setDefault(before);
}

TEST(StepRules, SoundOffTakesTheLaunchVolumeFirst)
{
    // A launch volume of 0.01 counts as off and 0.02 as on, even when the device is silent.
    // Without a launch volume, the device's state alone decides.
    EXPECT_TRUE(soundOff(0.0, false));
    EXPECT_TRUE(soundOff(0.01, false));
    EXPECT_FALSE(soundOff(0.02, true));
    EXPECT_TRUE(soundOff(std::nullopt, true));
    EXPECT_FALSE(soundOff(std::nullopt, false));
}

TEST(StepRules, QuestionResultWithAnAnswerOutsideTheOptionsIsAlwaysWrong)
{
    // With no choice made the line is empty, whatever the answer and explanation.
    EXPECT_EQ(questionResult(std::nullopt, 2, "Coffee."), "");
    EXPECT_EQ(questionResult(2, 2, "Coffee."), "Right. Coffee.");
    EXPECT_EQ(questionResult(1, 2, "Coffee."), "Not quite. Coffee.");
    // Answers -1 and 4 lie outside choices 0 to 3, so every choice gets "Not quite".
    for (qint64 answer : {qint64(-1), qint64(4)})
        for (qint64 chosen = 0; chosen < 4; ++chosen)
            EXPECT_EQ(questionResult(chosen, answer, "Coffee."), "Not quite. Coffee.") << answer << chosen;
}

TEST(StepRules, PartnerTextShownPerTextMode)
{
    struct Case {
        TextMode mode;
        bool revealed, heard, shown;
    } cases[] = {
        {TextMode::show, false, false, true},
        {TextMode::afterFirstListen, false, false, false},
        {TextMode::afterFirstListen, false, true, true},
        {TextMode::afterFirstListen, true, false, true},
        {TextMode::earOnly, false, true, false},
        {TextMode::earOnly, true, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(partnerTextShown(c.mode, c.revealed, c.heard), c.shown)
            << TextModes::rawValue(c.mode).toStdString() << c.revealed << c.heard;
}

TEST(StepRules, OnlyACloseVerdictMarksWords)
{
    EXPECT_EQ(closeMarks(closeVerdict({1, 3})), (QList<qint64>{1, 3}));
    EXPECT_TRUE(closeMarks(understood()).isEmpty());
    EXPECT_TRUE(closeMarks(notQuite()).isEmpty());
    EXPECT_TRUE(closeMarks(SpeechOutcome::noSpeech()).isEmpty());
    EXPECT_TRUE(closeMarks(std::nullopt).isEmpty());
    // A close outcome whose details say otherwise marks nothing.
    EXPECT_TRUE(closeMarks(SpeechOutcome::close("a", "b", HeardDetails(HeardResult::notUnderstood()))).isEmpty());
}

TEST(StepRules, MakeItYoursTargetsAndKeeps)
{
    struct Case {
        const char* name;
        std::optional<SpeechOutcome> outcome;
        bool modelAnswer, opened;
        bool hasReveal;
        QString target, keep;
        bool restsAtTop;
        std::optional<double> wholeBut;
    } cases[] = {
        {"none", std::nullopt, false, false, false, "step.result", "step.keep", false, std::nullopt},
        {"opened", std::nullopt, false, true, true, "miy.note", "step.keep", false, std::nullopt},
        {"self-check reveal", std::nullopt, true, true, true, "step.result", "step.keep", false, std::nullopt},
        {"understood", understood(), true, true, true, "step.result", "step.keep", false, std::nullopt},
        {"close", closeVerdict({0}), true, true, true, "step.result", "step.keep", false, std::nullopt},
        {"notQuite", notQuite(), true, true, true, "miy.model", "miy.cue", false, 18.0},
        {"notQuite before the answer shows", notQuite(), false, true, true, "step.result", "miy.cue", false,
         std::nullopt},
        {"message", SpeechOutcome::offline(), false, true, true, "step.result", "miy.cue", true, std::nullopt},
        {"message, not opened", SpeechOutcome::noSpeech(), false, false, true, "step.result", "miy.cue", true,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reveal = MakeItYoursReveal::of(c.outcome, c.modelAnswer, c.opened);
        EXPECT_EQ(reveal.has_value(), c.hasReveal);
        const ScrollerInputs inputs = makeItYoursInputs(reveal);
        EXPECT_EQ(inputs.target, c.target);
        EXPECT_EQ(inputs.keep, c.keep);
        EXPECT_EQ(inputs.restsAtTop, c.restsAtTop);
        EXPECT_EQ(inputs.wholeBut, c.wholeBut);
        EXPECT_FALSE(inputs.keepsTop);
    }
    // Equal reveals don't trigger again; a new outcome does.
    EXPECT_EQ(MakeItYoursReveal::of(closeVerdict({1}), true, true),
              MakeItYoursReveal::of(closeVerdict({1}), true, true));
    EXPECT_NE(MakeItYoursReveal::of(closeVerdict({1}), true, true),
              MakeItYoursReveal::of(closeVerdict({2}), true, true));
}

TEST(StepRules, SayItRestsAtTheTopOnlyForMessagesAndRevealsTheWholeCardSaidInTheHead)
{
    EXPECT_EQ(sayItInputs(std::nullopt, false),
              (ScrollerInputs{"step.result", "step.keep", false, std::nullopt, false}));
    EXPECT_EQ(sayItInputs(closeVerdict({0}), false),
              (ScrollerInputs{"step.result", "step.keep", false, std::nullopt, false}));
    // A resting message sets both restsAtTop and keepsTop; a verdict sets neither.
    EXPECT_EQ(sayItInputs(SpeechOutcome::resting(Date{1}), false),
              (ScrollerInputs{"step.result", "step.keep", true, std::nullopt, true}));
    // Revealed in the head, the card is what is new, whatever message stood under it.
    for (const auto& outcome : {std::optional<SpeechOutcome>(), std::optional(SpeechOutcome::resting(Date{1}))})
        EXPECT_EQ(sayItInputs(outcome, true), (ScrollerInputs{"step.keep", "", false, std::nullopt, false}));
}

TEST(StepRules, YourTurnStagesAndScrollerInputs)
{
    using R = YourTurnReveal;
    struct Case {
        const char* name;
        std::optional<QString> shownAnswer;
        bool replyLine;
        std::optional<qint64> branch;
        std::optional<SpeechOutcome> outcome;
        bool heard;
        TextMode mode;
        bool revealed;
        bool modelPhrase;
        std::optional<R> reveal;
        QString target, keep;
        // The reveal is empty until the partner is heard. After that it is a Cue, whose showsText
        // follows partnerTextShown, or a Result for an outcome. A Reply wins over an outcome: the
        // reply cases carry an understood outcome and still give Reply. Only the reply with a
        // model phrase keeps yourturn.answer. Not quite and messages keep yourturn.cue, and only
        // the message rests at the top.
        bool restsAtTop;
    } cases[] = {
        {"nothing yet",
         {},
         false,
         {},
         {},
         false,
         TextMode::show,
         false,
         false,
         std::nullopt,
         "step.result",
         "step.result",
         false},
        {"cue",
         {},
         false,
         {},
         {},
         true,
         TextMode::show,
         false,
         false,
         R{R::Cue{true}},
         "yourturn.cue",
         "step.result",
         false},
        {"cue, ear only",
         {},
         false,
         {},
         {},
         true,
         TextMode::earOnly,
         false,
         false,
         R{R::Cue{false}},
         "yourturn.cue",
         "step.result",
         false},
        {"cue, ear only, revealed",
         {},
         false,
         {},
         {},
         true,
         TextMode::earOnly,
         true,
         false,
         R{R::Cue{true}},
         "yourturn.cue",
         "step.result",
         false},
        {"understood",
         {},
         false,
         {},
         understood(),
         true,
         TextMode::show,
         false,
         false,
         R{R::Result{understood()}},
         "step.result",
         "step.result",
         false},
        {"not quite",
         {},
         false,
         {},
         notQuite(),
         true,
         TextMode::show,
         false,
         false,
         R{R::Result{notQuite()}},
         "step.result",
         "yourturn.cue",
         false},
        {"message",
         {},
         false,
         {},
         SpeechOutcome::offline(),
         true,
         TextMode::show,
         false,
         false,
         R{R::Result{SpeechOutcome::offline()}},
         "step.result",
         "yourturn.cue",
         true},
        {"reply with model phrase", QString("いいえ"), true, 1, understood(), true, TextMode::show, false, true,
         R{R::Reply{1, QString("いいえ")}}, "yourturn.reply", "yourturn.answer", false},
        {"reply without", std::nullopt, true, 0, understood(), true, TextMode::show, false, false,
         R{R::Reply{0, std::nullopt}}, "yourturn.reply", "step.result", false},
        {"answer shown in the head", QString("はい"), false, std::nullopt, std::nullopt, true, TextMode::show, false,
         false, R{R::Reply{std::nullopt, QString("はい")}}, "yourturn.reply", "step.result", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reveal = R::of(c.shownAnswer, c.replyLine, c.branch, c.outcome, c.heard, c.mode, c.revealed);
        EXPECT_EQ(reveal, c.reveal);
        const ScrollerInputs inputs = yourTurnInputs(reveal, c.outcome, c.modelPhrase);
        EXPECT_EQ(inputs.target, c.target);
        EXPECT_EQ(inputs.keep, c.keep);
        EXPECT_EQ(inputs.restsAtTop, c.restsAtTop);
        EXPECT_EQ(inputs.wholeBut, std::nullopt);
    }
    // The chosen branch alone tells two replies apart, even when neither has an answer.
    EXPECT_NE((R{R::Reply{1, std::nullopt}}), (R{R::Reply{std::nullopt, std::nullopt}}));
}

TEST(StepRules, PhraseCardArrangements)
{
    struct Case {
        bool hidden, compact;
        qint64 fitted;
        PhraseArrangement expected;
    } cases[] = {
        {false, true, 0, PhraseArrangement::compact}, {false, true, 2, PhraseArrangement::compact},
        {false, false, 1, PhraseArrangement::fitted}, {false, false, 5, PhraseArrangement::fitted},
        {true, true, 0, PhraseArrangement::hidden},   {true, false, 2, PhraseArrangement::hidden},
        {false, false, 0, PhraseArrangement::full},   {false, false, -3, PhraseArrangement::full},
    };
    for (const Case& c : cases)
        EXPECT_EQ(arrangement(c.hidden, c.compact, c.fitted), c.expected) << c.hidden << c.compact << c.fitted;
    // compactSize gives the same values as the step sizes, and 0 gives 21 like 1.
    EXPECT_EQ(compactSize(0), 21);
    EXPECT_EQ(compactSize(2), 17);
    EXPECT_EQ(compactSize(9), 14);
}

TEST(StepRules, FittedSizesFollowTheTextScale)
{
    struct Case {
        qint64 fitted;
        double scale, callout;
        FittedSizes expected;
    } cases[] = {
        {1, 100, 16, {21, 21, 13}}, {2, 100, 16, {17, 17, 12}},  // 0.6 × 17 = 10.2, raised to 12
        {5, 100, 16, {14, 14, 12}},                              // 5 acts as 3
        {3, 100, 16, {14, 14, 12}}, {1, 310, 29, {21, 34, 20}},  // the largest scale: 1.6 × 21 = 33.6
        {1, 310, 18, {21, 34, 18}},                              // the meaning never passes the callout size
        {2, 125, 20, {17, 21, 13}},                              // 21.25 → 21, 12.6 → 13
        {1, 150, 24, {21, 32, 19}},                              // 31.5 rounds away from zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(fittedSizes(c.fitted, c.scale, c.callout), c.expected) << c.fitted << " " << c.scale;
}

TEST(StepRules, HeadingsKeepTheCount)
{
    // The number is printed as given, after the step and a comma.
    EXPECT_EQ(heading("Say it", 3, 3), "Say it, 3 of 3");
    EXPECT_EQ(heading("Your turn", 1, 2), "Your turn, 1 of 2");
}
