/*
 * Checks the text form of CourseIssue: kind name, the payload in parentheses when there is one,
 * then a space and the id. Also checks that equality takes both id and payload into account.
 */
#include "CourseIssue.h"

#include <gtest/gtest.h>

namespace {

using Kind = CourseIssue::Kind;

struct Case {
    CourseIssue issue;
    const char* description;
};

class IssueDescription : public ::testing::TestWithParam<Case> {};

TEST_P(IssueDescription, NamesTheCaseThenThePayloadThenTheId)
{
    EXPECT_EQ(GetParam().issue.description().toStdString(), GetParam().description);
}

// Parentheses inside a payload are kept as given. numberReadingUnknown joins text and reading with
// |, so the bar stays after an empty reading, and an issue with an empty id still ends in a space.
INSTANTIATE_TEST_SUITE_P(
    EachPayloadKind, IssueDescription,
    ::testing::Values(
        Case{CourseIssue(Kind::unitNumbering, QStringLiteral("u3")), "unitNumbering u3"},
        Case{CourseIssue(Kind::badMarkup, QStringLiteral("unclosed ruby group"), QStringLiteral("p1")),
             "badMarkup(unclosed ruby group) p1"},
        Case{CourseIssue(Kind::badMarkup, QStringLiteral("reason (with a note)"), QStringLiteral("p1")),
             "badMarkup(reason (with a note)) p1"},
        Case{CourseIssue(Kind::notJoyo, QString::fromUtf8("鬱"), QStringLiteral("l1")), "notJoyo(鬱) l1"},
        Case{CourseIssue::numberReadingUnknown(QString::fromUtf8("3人"), QString::fromUtf8("さんにん"),
                                               QStringLiteral("l2")),
             "numberReadingUnknown(3人|さんにん) l2"},
        Case{CourseIssue::numberReadingUnknown(QStringLiteral("3"), QString(), QStringLiteral("l2")),
             "numberReadingUnknown(3|) l2"},
        Case{CourseIssue(Kind::plainFormInPoliteLesson, QString::fromUtf8("{元気|げんき}だ"), QStringLiteral("lesson")),
             "plainFormInPoliteLesson({元気|げんき}だ) lesson"},
        Case{CourseIssue(Kind::badRomajiException, QStringLiteral("a b"), QStringLiteral("romajiExceptions")),
             "badRomajiException(a b) romajiExceptions"},
        Case{CourseIssue(Kind::emptyUnit, QString()), "emptyUnit "}));

// The same kind and payload with another id, or the same id with another payload, must compare
// unequal.
TEST(CourseIssue, DiffersByIdAndByPayload)
{
    const CourseIssue a(Kind::notJoyo, QString::fromUtf8("鬱"), QStringLiteral("x"));
    EXPECT_NE(a, CourseIssue(Kind::notJoyo, QString::fromUtf8("鬱"), QStringLiteral("y")));
    EXPECT_NE(a, CourseIssue(Kind::notJoyo, QString::fromUtf8("薔"), QStringLiteral("x")));
    EXPECT_EQ(a, CourseIssue(Kind::notJoyo, QString::fromUtf8("鬱"), QStringLiteral("x")));
}

}
