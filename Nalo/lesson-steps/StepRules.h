#pragma once
#include "SpeechOutcome.h"
#include "TextMode.h"
#include "WaveformView.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// What the four lesson step screens work out from the running lesson: the tints of the
// listen rows, what each step has revealed and where its scroller goes, which text
// shows, how a phrase card is arranged and sized, and the headings. Plain values and
// functions, so that the screens stay bindings and the rules are tested without one.
namespace StepRules {

// The tint of a first-listen row's waveform, and how far through the line the player is.
struct RowTint {
    WaveformView::Tint tint = WaveformView::Tint::Waiting;
    double played = 0;
    friend bool operator==(const RowTint&, const RowTint&) = default;
};
// Playing only while the lesson plays this row and the player plays this very line:
// the lesson's mark alone lags the player by a clip when lines follow each other.
RowTint rowTint(qint64 index, const QString& lineID, std::optional<qint64> playingLine, const QString& playerPlayingID,
                double playerProgress, bool heard);

// A line's length as the rows show it, "1.4 s", with a point whatever the locale.
QString lengthText(double seconds);

// The sound-off notice: a volume given at launch wins over what the output device says.
bool soundOff(std::optional<double> launchVolume, bool outputSilent);

// "Say it, 2 of 3". The number is the lesson's item number, already capped at the count.
QString heading(const QString& step, qint64 number, qint64 count);

// The line under the answered question, or empty while it is not answered. An answer
// index that names none of the options (a course fault) makes every choice wrong.
QString questionResult(std::optional<qint64> chosen, qint64 answer, const QString& explanation);

// Whether the your-turn partner's Japanese shows in a text mode.
bool partnerTextShown(TextMode mode, bool partnerRevealed, bool partnerHeard);

// The words a close verdict marks on the phrase card; none for anything else.
QList<qint64> closeMarks(const std::optional<SpeechOutcome>& outcome);

// Whether an outcome is a message rather than a verdict (the scroller then rests at the top).
bool isMessage(const std::optional<SpeechOutcome>& outcome);

// What has been revealed of a make-it-yours prompt.
struct MakeItYoursReveal {
    std::optional<SpeechOutcome> outcome;
    bool modelAnswer = false;
    bool opened = false;

    // None until something is there: an outcome, the model answer, or the opening pause over.
    static std::optional<MakeItYoursReveal> of(std::optional<SpeechOutcome> outcome, bool modelAnswer, bool opened);

    QString target() const;
    QString keep() const;
    bool revealsWhole() const { return target() == QLatin1String("miy.model"); }

    friend bool operator==(const MakeItYoursReveal&, const MakeItYoursReveal&) = default;
};

// What the reveal scroller of a step is handed besides its trigger.
struct ScrollerInputs {
    QString target;
    QString keep;
    bool restsAtTop = false;
    std::optional<double> wholeBut;
    bool keepsTop = false;
    friend bool operator==(const ScrollerInputs&, const ScrollerInputs&) = default;
};

ScrollerInputs makeItYoursInputs(const std::optional<MakeItYoursReveal>& reveal);
// A phrase said in the head and then revealed brings its whole card, Play and Slow
// under it, into view; an outcome brings its feedback.
ScrollerInputs sayItInputs(const std::optional<SpeechOutcome>& outcome, bool revealedInHead);

// The newest part of a your-turn exchange.
struct YourTurnReveal {
    struct Cue {
        bool showsText = true;
        friend bool operator==(const Cue&, const Cue&) = default;
    };
    struct Result {
        SpeechOutcome outcome;
        friend bool operator==(const Result&, const Result&) = default;
    };
    struct Reply {
        std::optional<qint64> branch;
        std::optional<QString> answer;
        friend bool operator==(const Reply&, const Reply&) = default;
    };
    using Stage = std::variant<Cue, Result, Reply>;
    Stage stage;

    // In this order: an answer or reply line shown, an outcome, the partner's line heard.
    static std::optional<YourTurnReveal> of(const std::optional<QString>& shownAnswer, bool hasReplyLine,
                                            std::optional<qint64> chosenBranch,
                                            const std::optional<SpeechOutcome>& outcome, bool partnerHeard,
                                            TextMode mode, bool partnerRevealed);

    friend bool operator==(const YourTurnReveal&, const YourTurnReveal&) = default;
};

ScrollerInputs yourTurnInputs(const std::optional<YourTurnReveal>& reveal, const std::optional<SpeechOutcome>& outcome,
                              bool hasModelPhrase);

// The phrase card's arrangements, chosen in this order: compact, fitted, hidden, full.
enum class PhraseArrangement { compact, fitted, hidden, full };
PhraseArrangement arrangement(bool hidden, bool compact, qint64 fitted);

// The step sizes of the fitted and compact cards: 1 → 21, 2 → 17, 3 or more → 14.
double stepSize(qint64 fitted);
// The Japanese size of the compact card.
double compactSize(qint64 fitted);

struct FittedSizes {
    double base = 21;      // handed to the Japanese text, which scales it itself
    double japanese = 21;  // as displayed
    double meaning = 13;
    friend bool operator==(const FittedSizes&, const FittedSizes&) = default;
};
// `scale`: the text scale in percent (100 at the default size); `callout`: the scaled
// callout size, the meaning's upper bound.
FittedSizes fittedSizes(qint64 fitted, double scale, double callout);

}
