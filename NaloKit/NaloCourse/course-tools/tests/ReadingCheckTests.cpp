/*
 * Tests ReadingCheck, which compares each course text's reading with the analyzer's reading and
 * matches every disagreement against resolutions keyed by written form. loadResolutions merges the
 * resolution files of a folder, or fails with a clash, a JSON error or a file error. check sorts
 * what it finds into disagreements, unresolved ones and stale entries, and summary renders that
 * report as text.
 */
#include "ReadingCheck.h"
#include "ToolTestSupport.h"

namespace {

using ReadingCheck::Disagreement;

QString folder(const char* name)
{
    return dataPath("resolutions/") + q(name);
}

// The small course with two texts the analyzer reads otherwise (角 かく, 神保町 じんぼうまち),
// one of them twice.
Course disagreeingCourse()
{
    QJsonValue json = smallCourseJson();
    json = edited(json, {"units", "0", "lessons", "0", "listen", "0", "text"}, jsonText("{角|かど} です。"));
    json =
        edited(json, {"units", "0", "lessons", "0", "listen", "1", "text"}, jsonText("{神保町|じんぼうちょう} です。"));
    json =
        edited(json, {"units", "0", "lessons", "0", "yourTurn", "0", "partner", "text"}, jsonText("{角|かど} です。"));
    return courseFrom(json);
}

// Each disagreement holds the written form, the course's reading and the analyzer's reading; the
// two readings come without the final 。.
const Disagreement corner{q("角です。"), q("かどです"), q("かくです")};
const Disagreement jimbocho{q("神保町です。"), q("じんぼうちょうです"), q("じんぼうまちです")};

TEST(ReadingCheckResolutions, MergesFilesThatAgree)
{
    const auto merged = ReadingCheck::loadResolutions(folder("same"));
    ASSERT_TRUE(merged.has_value());
    EXPECT_EQ(*merged, (ReadingCheck::Resolutions{{q("角です。"), q("ours")}, {q("x"), q("analyzer: y")}}));
}

TEST(ReadingCheckResolutions, NamesBothFilesOfAClashInAscendingOrder)
{
    // b repeats the first file's value, so the clash is between b and c.
    const auto merged = ReadingCheck::loadResolutions(folder("clash"));
    ASSERT_FALSE(merged.has_value());
    // The clash names the text and the two files that disagree, in ascending file-name order.
    const ReadingCheck::ResolutionClash clash{q("角です。"),
                                              {q("reading-resolutions-b.json"), q("reading-resolutions-c.json")}};
    EXPECT_EQ(std::get<ReadingCheck::ResolutionClash>(merged.error()), clash);
    EXPECT_EQ(
        ReadingCheck::message(merged.error()),
        q("reading-check: \"角です。\" is resolved two ways, in reading-resolutions-b.json and reading-resolutions-c.json"));
}

TEST(ReadingCheckResolutions, FailsOnAFileThatIsNotAnObjectAndOnAMissingFolder)
{
    EXPECT_TRUE(std::holds_alternative<JsonError>(ReadingCheck::loadResolutions(folder("non-object")).error()));
    EXPECT_TRUE(
        std::holds_alternative<ReadingCheck::FileError>(ReadingCheck::loadResolutions(folder("missing")).error()));
    // An empty folder is no error: it gives an empty set of resolutions.
    EXPECT_EQ(ReadingCheck::loadResolutions(folder("empty")).value(), ReadingCheck::Resolutions());
}

TEST(ReadingCheckResolutions, ReadsOnlyFilesNamedExactly)
{
    // Files in the filter folder whose names don't match are skipped, leaving only the entry for
    // kept.
    EXPECT_EQ(ReadingCheck::loadResolutions(folder("filter")).value(),
              (ReadingCheck::Resolutions{{q("kept"), q("ours")}}));
}

TEST(ReadingCheckResolutions, AcceptsOursOrAnAnalyzerReason)
{
    // A resolution is exactly "ours", or "analyzer:" followed by text that is not all spaces. Case
    // and surrounding spaces count.
    for (const char* valid : {"ours", "analyzer: it reads well", "analyzer:x"})
        EXPECT_TRUE(ReadingCheck::isResolution(q(valid))) << valid;
    for (const char* invalid : {"Ours", " ours", "ours ", "analyzer:", "analyzer:   ", "analyzer", ""})
        EXPECT_FALSE(ReadingCheck::isResolution(q(invalid))) << invalid;
}

TEST(ReadingCheck, ReportsEveryDisagreementOnceResolvedByItsWrittenForm)
{
    const Course course = disagreeingCourse();
    // The 角 text stands in two places but is resolved by one entry, because resolutions are keyed
    // by the written form.
    const auto report =
        ReadingCheck::check(course, {{q("角です。"), q("ours")}, {q("神保町です。"), q("analyzer: fine")}});
    EXPECT_EQ(report.disagreements, (QList<Disagreement>{corner, jimbocho}));
    EXPECT_TRUE(report.unresolved.isEmpty());
    EXPECT_FALSE(report.failed());
    // The 角 line is checked once though it stands twice.
    EXPECT_EQ(ReadingCheck::summary(report),
              q("reading-check: 11 texts, 2 disagreement(s) with the analyzer, all resolved"));
}

TEST(ReadingCheck, ListsWhatIsUnresolvedAndWhatIsStale)
{
    const Course course = disagreeingCourse();
    // "analyzer:" with nothing but spaces is no resolution, so 角 stays unresolved. zz and aa
    // resolve no disagreement, so both are stale, aa even though its value is invalid.
    const auto report = ReadingCheck::check(
        course,
        {{q("角です。"), q("analyzer:  ")}, {q("zz"), q("ours")}, {q("aa"), q("bad")}, {q("神保町です。"), q("ours")}});
    EXPECT_EQ(report.unresolved, QList<Disagreement>{corner});
    // The stale texts come out in ascending order, though zz was given first.
    EXPECT_EQ(report.stale, (QStringList{q("aa"), q("zz")}));
    EXPECT_EQ(ReadingCheck::summary(report),
              q("reading-check: 1 unresolved disagreement(s) of 11 texts:\n"
                "  角です。  ours かどです  analyzer かくです\n"
                "Resolve each in reading-resolutions.json as \"ours\" or \"analyzer: <why>\".\n"
                "2 stale resolution(s), remove them: aa / zz"));
}

TEST(ReadingCheck, FailsOnStaleEntriesAlone)
{
    const Course course = disagreeingCourse();
    const auto report = ReadingCheck::check(
        course, {{q("角です。"), q("ours")}, {q("神保町です。"), q("ours")}, {q("gone"), q("ours")}});
    // A stale entry alone fails the check even when every disagreement is resolved. The summary
    // then takes the unresolved form, with a count of 0 and no list.
    EXPECT_TRUE(report.failed());
    EXPECT_EQ(ReadingCheck::summary(report),
              q("reading-check: 0 unresolved disagreement(s) of 11 texts:\n1 stale resolution(s), remove them: gone"));
}

TEST(ReadingCheck, AgreesWithTheAnalyzerOnTheSmallCourse)
{
    // With no resolutions and no disagreements nothing is unresolved or stale, so the short
    // summary appears.
    const auto report = ReadingCheck::check(courseFrom(smallCourseJson()), {});
    EXPECT_EQ(ReadingCheck::summary(report),
              q("reading-check: 10 texts, 0 disagreement(s) with the analyzer, all resolved"));
}

}
