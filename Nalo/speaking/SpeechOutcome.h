#pragma once
#include "Calendar.h"
#include "Date.h"
#include "HeardDetails.h"
#include "HeardResult.h"

#include <QString>

#include <optional>

namespace AnswerCheck {
struct Check;
}

// What one spoken answer came to: one of three verdicts (with what was heard, the
// accepted answer that matched best and the comparison's evidence), or a state that is
// no verdict. A plain value; two outcomes are equal when their case and values are.
struct SpeechOutcome {
    enum class Kind { understood, close, notQuite, resting, noSpeech, offline, unavailable };

    Kind kind = Kind::unavailable;
    // The three verdicts only.
    QString heard;
    QString answer;
    HeardDetails details;
    // `resting` only: when the checks may run again.
    Date until;
    // `unavailable` only: the recogniser itself said the check can't be made. A
    // recorder that won't start or a consent withdrawn before the check is not the
    // checks being down, and an owner must not treat it as such.
    bool fromRecognizer = false;

    static SpeechOutcome understood(QString heard, QString answer, HeardDetails details);
    static SpeechOutcome close(QString heard, QString answer, HeardDetails details);
    static SpeechOutcome notQuite(QString heard, QString answer, HeardDetails details);
    static SpeechOutcome resting(Date until) { return {Kind::resting, {}, {}, {}, until, false}; }
    static SpeechOutcome noSpeech() { return {Kind::noSpeech, {}, {}, {}, {}, false}; }
    static SpeechOutcome offline() { return {Kind::offline, {}, {}, {}, {}, false}; }
    static SpeechOutcome unavailable(bool fromRecognizer = false)
    {
        return {Kind::unavailable, {}, {}, {}, {}, fromRecognizer};
    }
    // The verdict of an answer check of what was heard: understood, close or not quite
    // as the check's details say.
    static SpeechOutcome fromCheck(QString heard, const AnswerCheck::Check& check);

    bool isVerdict() const { return kind == Kind::understood || kind == Kind::close || kind == Kind::notQuite; }
    // understood → understood; close → its details' result; notQuite → notUnderstood.
    std::optional<HeardResult> heardResult() const;
    std::optional<QString> heardText() const { return isVerdict() ? std::optional(heard) : std::nullopt; }
    std::optional<QString> answerText() const { return isVerdict() ? std::optional(answer) : std::nullopt; }

    // The sentence shown for an outcome that is no verdict; none for the verdicts. A
    // rest that ends on a later local day says "until tomorrow"; one that ends today
    // names the time, in the locale's short form, rounded up to the minute.
    std::optional<QString> message(Date now, const Calendar& calendar) const;
    // The name of the symbol shown beside that sentence; empty for the verdicts.
    QString symbol() const;

    static QString rawValue(Kind kind);

    friend bool operator==(const SpeechOutcome& a, const SpeechOutcome& b);
};
