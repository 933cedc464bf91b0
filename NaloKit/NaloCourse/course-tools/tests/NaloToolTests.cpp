/*
 * Runs the built command-line tool at NALO_TOOL as a child process and checks its exit code,
 * stdout and stderr for each subcommand: validate, compare-answers, describe-answer,
 * reading-check, review-sheet and the two manifests. The tool helper writes the optional input to
 * stdin and then closes it, so a subcommand that reads stdin sees the end of input. Across these
 * tests, exit 0 is success and exit 1 is a course or check with listed issues. Exit 2 is an
 * unloadable course, unreadable input or bad usage.
 */
#include "CourseLoader.h"
#include "ReviewSheet.h"
#include "ToolTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ToolRun {
    // Stays -1 unless the process exits normally, so a crashed or killed tool can never pass for
    // exit 0.
    int exit = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun tool(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(QStringLiteral(NALO_TOOL), arguments);
    EXPECT_TRUE(process.waitForStarted());
    // Closing the write channel after the input gives the tool end of input. Without it, a command
    // that reads stdin would wait until the 60-second timeout.
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

QStringList course(const char* name, QStringList arguments)
{
    // The subcommand and its own arguments come first, and --course with the data folder's path is
    // appended after them.
    return arguments + QStringList{QStringLiteral("--course"), dataPath(name)};
}

TEST(NaloTool, ValidatesQuietlyAndListsIssuesWithExitOne)
{
    const ToolRun clean = tool(course("small-course", {QStringLiteral("validate")}));
    EXPECT_EQ(clean.exit, 0);
    EXPECT_EQ(clean.out, QByteArray());

    // The sheet course breaks rules; its kanji are not in its bundle's list (it has none).
    const ToolRun faulty = tool(course("sheet-course", {QStringLiteral("validate")}));
    EXPECT_EQ(faulty.exit, 1);
    // Issues are printed one per line as a kind with its detail in parentheses, followed by the
    // id. Only the first two lines are pinned; the rest of the list must still end in a newline.
    EXPECT_TRUE(faulty.out.startsWith("notJoyo(願) p-coffee\nbadMarkup(unclosed ruby group) p-coffee\n"))
        << faulty.out.toStdString();
    EXPECT_TRUE(faulty.out.endsWith("\n"));
    // Listed issues go to stdout only; stderr stays empty.
    EXPECT_EQ(faulty.err, QByteArray());
}

// The small course as a bundle of "course.json" and one unit file, then damaged: validate
// names the file of a bundle that can't be loaded (exit 2), and lists a unit that is
// missing from the middle as misnumbered (exit 1).
TEST(NaloTool, ValidateNamesWhatIsWrongWithADamagedBundle)
{
    struct Case {
        const char* name;
        // A plain function pointer, so each case's lambda must capture nothing.
        void (*damage)(const QString& bundle, const QJsonObject& unitFile);
        int exit;
        const char* named;  // the file or folder the error begins with, in the bundle
        const char* says;   // what the error, or the list of issues, holds
    };
    // Creates the parent folder first, since QFile::open does not create missing folders.
    const auto write = [](const QString& path, const QJsonValue& value) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Json::write(value));
    };
    // Static, so the captureless damage lambdas below can call it without capturing it.
    static const auto writeUnit = [](const QString& path, const QJsonValue& value) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(Json::write(value));
    };
    const Case cases[] = {
        {"NoCourseFile", [](const QString& b, const QJsonObject&) { QFile::remove(b + "/course.json"); }, 2,
         "course.json", ": missing"},
        {"NoUnits", [](const QString& b, const QJsonObject&) { QDir(b + "/units").removeRecursively(); }, 2, "units",
         ": noUnits"},
        {"UnitFileIsAFolder", [](const QString& b, const QJsonObject&) { QDir().mkpath(b + "/units/unit-2.json"); }, 2,
         "units/unit-2.json", ": notAFile"},
        {"UnitFileCopied",
         [](const QString& b, const QJsonObject& unit) { writeUnit(b + "/units/unit-1-copy.json", unit); }, 2,
         "units/unit-1.json", ": duplicateID"},
        {"FirstUnitFileMissing",
         [](const QString& b, const QJsonObject& unit) {
             // The only unit file is replaced by one for unit 2. Unit 1 is then missing, so
             // validate lists a unitNumbering issue with exit 1 rather than refusing the load.
             QFile::remove(b + "/units/unit-1.json");
             QJsonObject second = unit;
             QJsonObject numbered = unit.value("unit").toObject();
             numbered.insert("number", 2);
             second.insert("unit", numbered);
             writeUnit(b + "/units/unit-2.json", second);
         },
         1, "", "unitNumbering "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString bundle = dir.path();
        QJsonObject course = smallCourseJson().toObject();
        // The small course's first unit moves into its own unit file with an empty phrase list,
        // and course.json keeps no units. The bundle is only whole if the loader reads that unit
        // file.
        const QJsonObject unitFile{{"phrases", QJsonArray{}}, {"unit", course.value("units").toArray().first()}};
        course.insert("units", QJsonArray{});
        write(bundle + "/course.json", course);
        write(bundle + "/units/unit-1.json", unitFile);
        QFile::copy(dataPath("small-course/joyo.txt"), bundle + "/joyo.txt");
        // The undamaged bundle, with the small course's joyo.txt copied in, must validate with
        // exit 0. Each case's failure then comes from its damage alone.
        ASSERT_EQ(tool({QStringLiteral("validate"), QStringLiteral("--course"), bundle}).exit, 0);

        c.damage(bundle, unitFile);
        const ToolRun run = tool({QStringLiteral("validate"), QStringLiteral("--course"), bundle});
        EXPECT_EQ(run.exit, c.exit) << run.err.toStdString();
        // A refusal (exit 2) goes to stderr and begins with the bundle path and the file it names.
        // Issues (exit 1) go to stdout, where only their text is checked.
        const QString report = QString::fromUtf8(c.exit == 2 ? run.err : run.out);
        if (c.exit == 2) {
            EXPECT_TRUE(report.startsWith(bundle + u'/' + q(c.named))) << report.toStdString();
        }
        EXPECT_TRUE(report.contains(q(c.says))) << report.toStdString();
    }
}

TEST(NaloTool, ComparesAnswersFromAFileOrStdin)
{
    // One JSON Lines record: an id, the expected answer and what was heard, ended by a newline.
    const QByteArray pair = R"({"id":"a","expected":"はい。","heard":"はい"})"
                            "\n";
    const ToolRun fromStdin = tool(course("small-course", {QStringLiteral("compare-answers")}), pair);
    EXPECT_EQ(fromStdin.exit, 0);
    EXPECT_TRUE(fromStdin.out.startsWith(R"({"digitMatched":[],"expectedMorae":2,"id":"a")"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pairs.jsonl"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pair);
    f.close();
    const ToolRun fromFile =
        tool(course("small-course", {QStringLiteral("compare-answers"), QStringLiteral("--analyzer-only"), file}));
    EXPECT_EQ(fromFile.exit, 0);
    EXPECT_TRUE(fromFile.out.contains(R"("analyzerAgrees":true)"));

    // A valid line followed by a truncated one fails the whole run with exit 2 and no output, not
    // even for the good first line.
    const ToolRun bad = tool(course("small-course", {QStringLiteral("compare-answers")}), pair + "{\"id\":\n");
    EXPECT_EQ(bad.exit, 2);
    EXPECT_EQ(bad.out, QByteArray());
    EXPECT_FALSE(bad.err.isEmpty());

    const ToolRun missing =
        tool(course("small-course", {QStringLiteral("compare-answers"), dir.filePath(QStringLiteral("none"))}));
    EXPECT_EQ(missing.exit, 2);
}

TEST(NaloTool, DescribesOneAnswer)
{
    // The expected text comes first, then the heard text. The trailing 。 makes no difference here:
    // similarity is printed with three decimals as 1.000.
    const ToolRun run = tool(course("small-course", {QStringLiteral("describe-answer"), q("はい。"), q("はい")}));
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.out, QByteArray("understood similarity=1.000\n"));
}

TEST(NaloTool, ChecksReadingsAgainstAResolutionFolder)
{
    // The empty resolution folder is enough, because the small course gives no disagreement with
    // the analyzer.
    const ToolRun passed =
        tool(course("small-course",
                    {QStringLiteral("reading-check"), QStringLiteral("--resolutions"), dataPath("resolutions/empty")}));
    EXPECT_EQ(passed.exit, 0);
    EXPECT_EQ(passed.out, QByteArray("reading-check: 10 texts, 0 disagreement(s) with the analyzer, all resolved\n"));

    // The filter folder resolves the text kept, which the small course never produces as a
    // disagreement. That entry is stale, and exit 1 asks for its removal.
    const ToolRun stale = tool(course("small-course", {QStringLiteral("reading-check"), QStringLiteral("--resolutions"),
                                                       dataPath("resolutions/filter")}));
    EXPECT_EQ(stale.exit, 1);
    EXPECT_TRUE(stale.out.endsWith("1 stale resolution(s), remove them: kept\n"));

    // Two files that resolve one text in two ways make the resolutions unloadable. That is exit 2,
    // with the quoted text in the message on stderr.
    const ToolRun clash = tool(course("small-course", {QStringLiteral("reading-check"), QStringLiteral("--resolutions"),
                                                       dataPath("resolutions/clash")}));
    EXPECT_EQ(clash.exit, 2);
    EXPECT_EQ(clash.out, QByteArray());
    EXPECT_TRUE(clash.err.startsWith("reading-check: \"")) << clash.err.toStdString();
}

TEST(NaloTool, WritesTheSheetByteForByteAndTheManifests)
{
    const ToolRun sheet = tool(course("sheet-course", {QStringLiteral("review-sheet")}));
    EXPECT_EQ(sheet.exit, 0);
    // The tool's sheet must equal, byte for byte, what ReviewSheet writes for the same course
    // loaded as a bundle.
    EXPECT_EQ(sheet.out, ReviewSheet::markdown(*CourseLoader::load(CourseBundle{dataPath("sheet-course")})).toUtf8());

    // Each manifest subcommand shares its name with its golden file's stem, so the same string
    // selects both.
    for (const char* manifest : {"audio-manifest", "voice-manifest"}) {
        const ToolRun run = tool(course("small-course", {q(manifest)}));
        EXPECT_EQ(run.exit, 0);
        EXPECT_EQ(run.out, readFile(dataPath("small-course/") + q(manifest) + QStringLiteral(".json")));
    }
}

TEST(NaloTool, RefusesAnUnloadableCourseAndBadUsageWithExitTwo)
{
    // The resolutions data folder holds no course.json, so the course is refused before validate
    // runs. The path of the missing file and "missing" go to stderr.
    const ToolRun unloadable = tool(course("resolutions", {QStringLiteral("validate")}));
    EXPECT_EQ(unloadable.exit, 2);
    EXPECT_EQ(unloadable.out, QByteArray());
    EXPECT_EQ(unloadable.err, (dataPath("resolutions") + QStringLiteral("/course.json: missing\n")).toUtf8());

    // Each argument list is a usage error: no subcommand, an unknown one, describe-answer with a
    // single text, an option the subcommand doesn't take, or an unknown option. --course is
    // appended to every one of them.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("frobnicate")},
          QStringList{QStringLiteral("describe-answer"), q("a")},
          QStringList{QStringLiteral("validate"), QStringLiteral("--analyzer-only")},
          QStringList{QStringLiteral("review-sheet"), QStringLiteral("--resolutions"), QStringLiteral("x")},
          QStringList{QStringLiteral("validate"), QStringLiteral("--bogus")}}) {
        const ToolRun run = tool(course("small-course", arguments));
        EXPECT_EQ(run.exit, 2) << arguments.join(u' ').toStdString();
        EXPECT_EQ(run.out, QByteArray());
        EXPECT_TRUE(run.err.contains("Usage:")) << run.err.toStdString();
    }

    // --help alone needs no course and prints the usage, subcommands included, to stdout with exit
    // 0.
    const ToolRun help = tool({QStringLiteral("--help")});
    EXPECT_EQ(help.exit, 0);
    EXPECT_TRUE(help.out.contains("reading-check"));
}

}
