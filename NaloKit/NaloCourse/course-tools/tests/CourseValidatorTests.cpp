/*
 * Tests CourseValidator::validate on the small test course, changed by path edits to its JSON.
 * Each case makes a few edits and expects exactly the listed issue descriptions, in the order the
 * validator walks the course. Separate tests check a many-fault course, where the list order shows
 * the walk, and a kanji set without the Joyo list.
 */
#include "CourseValidator.h"
#include "ToolTestSupport.h"

#include <vector>

namespace {

QStringList descriptions(const QList<CourseIssue>& issues)
{
    QStringList out;
    for (const CourseIssue& issue : issues)
        out.append(issue.description());
    return out;
}

// One edit of the small course: the path, and the new value as a JSON document
// (a bare JSON text such as "\"x\"" or "3"); nullptr removes the element.
struct Edit {
    const char* path;
    const char* json;
};

// name becomes the gtest parameter name through the lambda at the end of the instantiation, so it
// must stay a valid identifier.
struct Case {
    const char* name;
    std::vector<Edit> edits;
    std::vector<const char*> issues;
};

// Each edit's JSON is wrapped in brackets before parsing, so bare scalars like 3 or "x" parse as a
// document. The path is split on / and handed to edited, with an empty value meaning removal, and
// the edits are applied one after another on the result of the last.
Course editedCourse(const std::vector<Edit>& edits)
{
    QJsonValue json = smallCourseJson();
    for (const Edit& edit : edits) {
        std::optional<QJsonValue> value;
        if (edit.json) {
            const QByteArray wrapped = QByteArray("[") + edit.json + "]";
            value = Json::parse(wrapped).value().toArray().at(0);
        }
        json = edited(json, QString::fromLatin1(edit.path).split(u'/'), value);
    }
    return courseFrom(json);
}

QStringList expected(const std::vector<const char*>& issues)
{
    QStringList out;
    for (const char* issue : issues)
        out.append(q(issue));
    return out;
}

// The unedited course is a baseline with no issues, so each case's list comes from its edits
// alone.
TEST(CourseValidator, FindsNothingInTheSmallCourse)
{
    EXPECT_EQ(descriptions(CourseValidator::validate(editedCourse({}), smallAllowed())), QStringList());
}

class CourseValidatorRule : public ::testing::TestWithParam<Case> {};

// Comparing whole lists checks both that nothing extra is reported and the order of what is.
TEST_P(CourseValidatorRule, ReportsExactlyTheseIssuesInWalkOrder)
{
    const Course course = editedCourse(GetParam().edits);
    EXPECT_EQ(descriptions(CourseValidator::validate(course, smallAllowed())), expected(GetParam().issues));
}

// The id of the second listen line of the first lesson, which several cases rename so that it
// collides with another id.
const char* const dup = "units/0/lessons/0/listen/1/id";

// One id shared by a speaker and a lesson, or by three units, gives a single duplicateID, yet each
// empty unit is reported. A line named like a phrase also collides with the phrase's .slow id.
// Romaji keys come out in scalar order: こんにちは ございます (こ, U+3053) precedes どうぞ (ど, U+3069).
// Repointing onboarding's answer leaves p-tea unused, a casual lesson before unit ten is still
// checked for kanji but not for plain forms, and three overlapping branches give one
// branchesOverlap.
INSTANTIATE_TEST_SUITE_P(
    Rules, CourseValidatorRule,
    ::testing::Values(
        // Ids and recordings.
        Case{"SpeakerAndLessonShareAnId",
             {{"cast/0/id", "\"u1-l1\""},
              {"units/0/lessons/0/listen/0/speaker", "\"u1-l1\""},
              {"units/0/lessons/0/yourTurn/0/partner/speaker", "\"u1-l1\""},
              {"units/0/lessons/0/yourTurn/0/branches/0/reply/speaker", "\"u1-l1\""},
              {"onboarding/welcome/speaker", "\"u1-l1\""},
              {"onboarding/ask/speaker", "\"u1-l1\""},
              {"onboarding/served/speaker", "\"u1-l1\""}},
             {"duplicateID u1-l1"}},
        Case{"ThreeUnitsShareAnIdOnce",
             {{"units/1", R"({"id":"u1","number":2,"title":"T","situation":"S","lessons":[]})"},
              {"units/2", R"({"id":"u1","number":3,"title":"T","situation":"S","lessons":[]})"}},
             {"duplicateID u1", "emptyUnit u1", "emptyUnit u1"}},
        Case{"LineNamedLikeTheSlowRecordingOfAnother", {{dup, "\"u1-l1-1.slow\""}}, {"duplicateID u1-l1-1.slow"}},
        Case{"PhraseAndLineShareAnId", {{dup, "\"p-hello\""}}, {"duplicateID p-hello", "duplicateID p-hello.slow"}},
        // Romaji exceptions, in ascending order of their keys.
        Case{"RomajiExceptionOfTwoWordsOrBlank",
             {{"romajiExceptions", R"({"どうぞ": " ", "こんにちは ございます": "x", "ください": "kudasai"})"}},
             {"badRomajiException(こんにちは ございます) romajiExceptions",
              "badRomajiException(どうぞ) romajiExceptions"}},
        // Phrases.
        Case{"BlankNoteAndBlankTranslation",
             {{"phrases/0/note", "\"  \""}, {"phrases/0/translation", "\" \\n\""}},
             {"englishMissing p-hello", "emptyCopy p-hello"}},
        Case{"AlsoAcceptedThatReadsLikeTheText",
             {{"phrases/2/alsoAccepted/1", "\"コーヒー お{願|ねが}いします\""}},
             {"alsoAcceptedRepeat p-coffee"}},
        // Onboarding.
        Case{"OnboardingNamesAMissingPhrase",
             {{"onboarding/answerPhraseID", "\"p-none\""}},
             {"unknownPhrase onboarding", "sayItPhraseUnused p-tea"}},
        Case{"OnboardingLineInPlainForm",
             {{"onboarding/ask/text", "\"ホット だ よ。\""}},
             {"plainFormInPoliteLesson(ホット だ よ。) onboarding"}},
        // Units.
        Case{"UnitNumberedOtherThanItsPosition", {{"units/0/number", "2"}}, {"unitNumbering u1"}},
        Case{"PlaceWithACapital",
             {{"units/0/place", "\"Cafe\""}, {"units/0/lessons/0/place", "\"Cafe\""}},
             {"unknownPlace u1", "unknownPlace u1-l1"}},
        // Lessons.
        Case{"CasualLessonBeforeUnitTenIsNotScannedForPlainForms",
             {{"units/0/lessons/0/register", "\"casual\""},
              {"units/0/lessons/0/listen/0/text", "\"{元気|げんき}だ。\""}},
             {"casualBeforeUnit10 u1-l1", "notJoyo(元) u1-l1-1", "notJoyo(気) u1-l1-1"}},
        Case{"PoliteLessonWithAPlainLineTwice",
             {{"units/0/lessons/0/listen/0/text", "\"そう だ ね。\""},
              {"units/0/lessons/0/listen/1/text", "\"そう だ ね。\""}},
             {"plainFormInPoliteLesson(そう だ ね。) u1-l1"}},
        Case{"QuestionAnswerOutOfRange", {{"units/0/lessons/0/question/answer", "3"}}, {"badQuestion u1-l1"}},
        Case{"QuestionAnswerNegative", {{"units/0/lessons/0/question/answer", "-1"}}, {"badQuestion u1-l1"}},
        Case{"QuestionWithTwoOptions", {{"units/0/lessons/0/question/options/2", nullptr}}, {"badQuestion u1-l1"}},
        Case{"TooFewSayItPhrases", {{"units/0/lessons/0/sayIt/2", nullptr}}, {"lessonTooThin u1-l1"}},
        Case{"TooManyListenLinesAndNoSteps",
             {{"units/0/lessons/0/yourTurn/0", nullptr},
              {"units/0/lessons/0/listen/2", R"({"id":"l3","speaker":"hana","text":"はい。","translation":"Yes."})"},
              {"units/0/lessons/0/listen/3", R"({"id":"l4","speaker":"hana","text":"はい。","translation":"Yes."})"},
              {"units/0/lessons/0/listen/4", R"({"id":"l5","speaker":"hana","text":"はい。","translation":"Yes."})"},
              {"units/0/lessons/0/listen/5", R"({"id":"l6","speaker":"hana","text":"はい。","translation":"Yes."})"},
              {"units/0/lessons/0/listen/6", R"({"id":"l7","speaker":"hana","text":"はい。","translation":"Yes."})"}},
             {"lessonTooThin u1-l1"}},
        Case{"UnknownSpeakerAndSayItPhrase",
             {{"units/0/lessons/0/listen/0/speaker", "\"nobody\""}, {"units/0/lessons/0/sayIt/3", "\"p-none\""}},
             {"unknownSpeaker u1-l1-1", "unknownPhrase u1-l1"}},
        // Prompts.
        Case{"PromptWithoutAcceptedAnswers",
             {{"units/0/lessons/0/makeItYours/0/accepted", "[]"}},
             {"noAcceptedAnswer u1-l1-m1"}},
        Case{"PromptThatDoesNotAcceptItsModel",
             {{"units/0/lessons/0/makeItYours/0/accepted/0", "\"どうも。\""}},
             {"answerNotAccepted u1-l1-m1"}},
        Case{"PromptWithAMissingModelPhrase",
             {{"units/0/lessons/0/makeItYours/0/answerPhraseID", "\"p-none\""}},
             {"unknownPhrase u1-l1-m1"}},
        Case{"PromptAnswersThatReadAlike",
             {{"units/0/lessons/0/makeItYours/0/accepted/1", "\"こんにちは！\""},
              {"units/0/lessons/0/makeItYours/0/accepted/2", "\"こんにちは\""}},
             {"duplicateAnswer u1-l1-m1"}},
        // Your-turn steps.
        Case{"StepWithoutBranches", {{"units/0/lessons/0/yourTurn/0/branches", "[]"}}, {"noAcceptedAnswer u1-l1-t1"}},
        Case{"BranchWithoutModelPhrase",
             {{"units/0/lessons/0/yourTurn/0/branches/0/modelPhraseID", nullptr},
              {"units/0/lessons/0/yourTurn/0/branches/0/accepted/1", "\"{鬱|うつ}\""}},
             {"notJoyo(鬱) u1-l1-t1", "missingModelPhrase u1-l1-t1"}},
        Case{"ThreeBranchesThatOverlapGiveOneIssue",
             {{"units/0/lessons/0/yourTurn/0/branches/1",
               R"({"accepted":["コーヒー、 お{願|ねが}いします。"],"modelPhraseID":"p-coffee"})"},
              {"units/0/lessons/0/yourTurn/0/branches/2",
               R"({"accepted":["コーヒー お{願|ねが}いします"],"modelPhraseID":"p-coffee"})"}},
             {"answerNotAccepted u1-l1-t1", "branchesOverlap u1-l1-t1"}},
        // The bank.
        Case{"PhraseNothingUses",
             {{"phrases/4", R"({"id":"p-extra","text":"はい。","translation":"Yes."})"}},
             {"sayItPhraseUnused p-extra"}},
        Case{"PhraseUsedOnlyByABranchModel",
             {{"onboarding/orderPhraseID", "\"p-tea\""}, {"units/0/lessons/0/sayIt/2", "\"p-tea\""}},
             {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Many faults at once: the order of the list is the order of the walk.
TEST(CourseValidator, ReportsInTheOrderOfItsWalk)
{
    // Twelve faults are made in an unrelated order; the expected list follows the walk. It runs
    // through ids, cast, romaji exceptions, phrases, onboarding, the unit, then the lesson's
    // register, question, prompts, steps and size, and last the unused phrases.
    const Course course = editedCourse({
        {"phrases/4", R"({"id":"p-extra","text":"はい。","translation":"Yes."})"},
        {"units/0/lessons/0/yourTurn/0/branches/0/modelPhraseID", nullptr},
        {"units/0/lessons/0/makeItYours/1/accepted", "[]"},
        {"units/0/lessons/0/question/answer", "5"},
        {"units/0/lessons/0/register", "\"casual\""},
        {"units/0/number", "4"},
        {"onboarding/served/translation", "\"\""},
        {"phrases/1/note", "\"Say it *{鬱|うつ}* twice\""},
        {"romajiExceptions", R"({"a b": "x"})"},
        {"cast/1/role", "\"You — the learner\""},
        {dup, "\"u1\""},
        {"units/0/lessons/0/sayIt/1", nullptr},
    });
    // Renaming the dup line to u1 collides with the unit id, and emptying makeItYours/1 names the
    // second prompt u1-l1-m2. Removing sayIt/1 makes the lesson too thin, and the note on
    // phrases/1 reports notJoyo under p-thanks.
    EXPECT_EQ(descriptions(CourseValidator::validate(course, smallAllowed())),
              expected({"duplicateID u1", "dashOrEmojiInCopy alex", "badRomajiException(a b) romajiExceptions",
                        "notJoyo(鬱) p-thanks", "englishMissing ob-served", "unitNumbering u1",
                        "casualBeforeUnit10 u1-l1", "badQuestion u1-l1", "noAcceptedAnswer u1-l1-m2",
                        "missingModelPhrase u1-l1-t1", "lessonTooThin u1-l1", "sayItPhraseUnused p-extra"}));
}

TEST(CourseValidator, ReadsTheKanjiListOfTheGivenSet)
{
    // Without the list, every kanji of the course is reported, once per text.
    const QStringList issues = descriptions(CourseValidator::validate(editedCourse({}), Joyo::variants()));
    // 願 appears in three texts and is reported in each, showing the once-per-text rule across the
    // whole course.
    EXPECT_EQ(issues, expected({"notJoyo(願) p-coffee", "notJoyo(茶) p-tea", "notJoyo(願) p-tea",
                                "notJoyo(注) u1-l1-t1", "notJoyo(文) u1-l1-t1", "notJoyo(願) u1-l1-t1"}));
}

}
