#pragma once
#include <QHashFunctions>
#include <QString>

#include <functional>

// One finding of the course validator: what is wrong, and the id of the element it
// concerns (or "romajiExceptions" / "onboarding" for findings without one).
struct CourseIssue {
    // The order of the cases is the order of their numbers.
    enum class Kind : quint8 {
        duplicateID,
        notNFC,
        badMarkup,
        notJoyo,
        numberReadingUnknown,
        duplicateAnswer,
        casualBeforeUnit10,
        plainFormInPoliteLesson,
        badRomajiException,
        englishMissing,
        nonLatinInEnglish,
        unbalancedEmphasis,
        unknownSpeaker,
        unknownPhrase,
        unknownPlace,
        badQuestion,
        noAcceptedAnswer,
        answerNotAccepted,
        branchesOverlap,
        dashOrEmojiInCopy,
        emptyCopy,
        lessonTooThin,
        sayItPhraseUnused,
        unitNumbering,
        alsoAcceptedRepeat,
        missingModelPhrase,
        emptyUnit,
    };

    Kind kind = Kind::duplicateID;
    // The payload of badMarkup (the reason), notJoyo (the character),
    // plainFormInPoliteLesson (the text), badRomajiException (the key), and the base
    // of numberReadingUnknown; empty for the other kinds.
    QString text;
    // The reading of numberReadingUnknown; empty for every other kind.
    QString reading;
    QString id;

    CourseIssue() = default;
    CourseIssue(Kind kind, QString id) : kind(kind), id(std::move(id)) {}
    CourseIssue(Kind kind, QString text, QString id) : kind(kind), text(std::move(text)), id(std::move(id)) {}
    static CourseIssue numberReadingUnknown(QString base, QString reading, QString id)
    {
        CourseIssue issue(Kind::numberReadingUnknown, std::move(base), std::move(id));
        issue.reading = std::move(reading);
        return issue;
    }

    // Whether the kind carries a payload.
    static bool hasPayload(Kind kind);
    static QString caseName(Kind kind);

    // The case name, "(" payload ")" for the five kinds that have one (base "|"
    // reading for numberReadingUnknown), one space, the id.
    QString description() const;

    friend bool operator==(const CourseIssue&, const CourseIssue&) = default;
};

size_t qHash(const CourseIssue& issue, size_t seed = 0) noexcept;

template <>
struct std::hash<CourseIssue> {
    size_t operator()(const CourseIssue& issue) const noexcept { return qHash(issue); }
};
