/*
 * Names and describes validator findings. caseName turns each Kind into its spelling by indexing a
 * table with the kind's number. hasPayload picks the kinds whose text belongs in the description.
 * qHash mixes every field, so equal issues hash the same.
 */
#include "CourseIssue.h"

#include <array>

bool CourseIssue::hasPayload(Kind kind)
{
    switch (kind) {
    case Kind::badMarkup:
    case Kind::notJoyo:
    case Kind::numberReadingUnknown:
    case Kind::plainFormInPoliteLesson:
    case Kind::badRomajiException:
        return true;
    default:
        return false;
    }
}

QString CourseIssue::caseName(Kind kind)
{
    // Names must follow the enum's order exactly; adding a kind means adding its name at the same
    // position and raising the array size.
    static const std::array<const char*, 27> names{
        "duplicateID",
        "notNFC",
        "badMarkup",
        "notJoyo",
        "numberReadingUnknown",
        "duplicateAnswer",
        "casualBeforeUnit10",
        "plainFormInPoliteLesson",
        "badRomajiException",
        "englishMissing",
        "nonLatinInEnglish",
        "unbalancedEmphasis",
        "unknownSpeaker",
        "unknownPhrase",
        "unknownPlace",
        "badQuestion",
        "noAcceptedAnswer",
        "answerNotAccepted",
        "branchesOverlap",
        "dashOrEmojiInCopy",
        "emptyCopy",
        "lessonTooThin",
        "sayItPhraseUnused",
        "unitNumbering",
        "alsoAcceptedRepeat",
        "missingModelPhrase",
        "emptyUnit",
    };
    return QString::fromLatin1(names[size_t(kind)]);
}

QString CourseIssue::description() const
{
    QString out = caseName(kind);
    // numberReadingUnknown is tested first because hasPayload also counts it. For example, base 3,
    // reading さん and id p1 give "numberReadingUnknown(3|さん) p1".
    if (kind == Kind::numberReadingUnknown)
        out += u'(' + text + u'|' + reading + u')';
    else if (hasPayload(kind))
        out += u'(' + text + u')';
    return out + u' ' + id;
}

size_t qHash(const CourseIssue& issue, size_t seed) noexcept
{
    return qHashMulti(seed, quint8(issue.kind), issue.text, issue.reading, issue.id);
}
