/*
 * Builds and reads the outcome of one spoken answer. The three verdict factories fill heard,
 * answer and details and leave until and fromRecognizer at their defaults; fromCheck picks among
 * them by the check's HeardResult kind. heardResult answers for the verdicts only, while message
 * and symbol answer for the other kinds only, returning nothing or an empty string for the rest.
 * rawValue gives each Kind a fixed string, and equality compares only the fields that the kind
 * uses.
 */
#include "SpeechOutcome.h"

#include "AnswerCheck.h"
#include "RestingEnd.h"

SpeechOutcome SpeechOutcome::understood(QString heard, QString answer, HeardDetails details)
{
    // Aggregate order is kind, heard, answer, details, until, fromRecognizer; until stays
    // default-constructed for a verdict.
    return {Kind::understood, std::move(heard), std::move(answer), std::move(details), {}, false};
}

SpeechOutcome SpeechOutcome::close(QString heard, QString answer, HeardDetails details)
{
    return {Kind::close, std::move(heard), std::move(answer), std::move(details), {}, false};
}

SpeechOutcome SpeechOutcome::notQuite(QString heard, QString answer, HeardDetails details)
{
    return {Kind::notQuite, std::move(heard), std::move(answer), std::move(details), {}, false};
}

SpeechOutcome SpeechOutcome::fromCheck(QString heard, const AnswerCheck::Check& check)
{
    switch (check.details.result.kind) {
    case HeardResult::Kind::understood:
        return understood(std::move(heard), check.answer, check.details);
    case HeardResult::Kind::close:
        return close(std::move(heard), check.answer, check.details);
    // Any kind not handled above, notUnderstood included, falls to the notQuite verdict after the
    // switch.
    case HeardResult::Kind::notUnderstood:
        break;
    }
    return notQuite(std::move(heard), check.answer, check.details);
}

std::optional<HeardResult> SpeechOutcome::heardResult() const
{
    switch (kind) {
    case Kind::understood:
        return HeardResult::understood();
    case Kind::close:
        // A close verdict keeps its details' result, so the mismatched positions it carries, such
        // as close({0, 5}), reach the caller.
        return details.result;
    case Kind::notQuite:
        return HeardResult::notUnderstood();
    default:
        return std::nullopt;
    }
}

std::optional<QString> SpeechOutcome::message(Date now, const Calendar& calendar) const
{
    switch (kind) {
    case Kind::resting:
        // Worded like every other rest: by the learner's day, which starts at 4:00.
        return QStringLiteral("Speaking checks are resting ") + RestingEnd::words(now, until, calendar)
               + QStringLiteral(". Say it in your head, then reveal.");
    case Kind::noSpeech:
        return QStringLiteral("I didn\u2019t hear anything. Hold the button while you speak.");
    case Kind::offline:
        return QStringLiteral("You\u2019re offline. Say it in your head, then reveal.");
    case Kind::unavailable:
        return QStringLiteral("Couldn\u2019t check that one. Try again, or say it in your head.");
    default:
        return std::nullopt;
    }
}

QString SpeechOutcome::symbol() const
{
    switch (kind) {
    case Kind::resting:
        return QStringLiteral("moon");
    case Kind::noSpeech:
        return QStringLiteral("waveform");
    case Kind::offline:
        return QStringLiteral("wifi.slash");
    case Kind::unavailable:
        return QStringLiteral("exclamationmark.circle");
    default:
        return {};
    }
}

// There is no default case, so each Kind returns its enumerator's own name; the return after the
// switch only covers a value outside the enum.
QString SpeechOutcome::rawValue(Kind kind)
{
    switch (kind) {
    case Kind::understood:
        return QStringLiteral("understood");
    case Kind::close:
        return QStringLiteral("close");
    case Kind::notQuite:
        return QStringLiteral("notQuite");
    case Kind::resting:
        return QStringLiteral("resting");
    case Kind::noSpeech:
        return QStringLiteral("noSpeech");
    case Kind::offline:
        return QStringLiteral("offline");
    case Kind::unavailable:
        return QStringLiteral("unavailable");
    }
    return {};
}

bool operator==(const SpeechOutcome& a, const SpeechOutcome& b)
{
    // Fields a kind does not use are ignored: two resting outcomes with different heard text are
    // still equal, and verdicts ignore until and fromRecognizer.
    if (a.kind != b.kind) return false;
    if (a.isVerdict()) return a.heard == b.heard && a.answer == b.answer && a.details == b.details;
    if (a.kind == SpeechOutcome::Kind::resting) return a.until == b.until;
    if (a.kind == SpeechOutcome::Kind::unavailable) return a.fromRecognizer == b.fromRecognizer;
    return true;
}
