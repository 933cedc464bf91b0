// nalo-tool: the course authoring tools on the command line. Every subcommand reads
// the course (and the files named on the command line), writes its result to stdout
// and its errors to stderr; nothing else is written.
#include "AnswerCompare.h"
#include "AudioManifest.h"
#include "CourseLoader.h"
#include "CourseValidator.h"
#include "DeviceReader.h"
#include "Joyo.h"
#include "NaloCourse.h"
#include "ReadingCheck.h"
#include "ReviewSheet.h"
#include "VoiceBases.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <optional>

namespace {

// Process exit codes: ok on success, failed when a check finds problems (validate, reading-check),
// and error for unreadable input, a missing course or bad usage.
enum Exit { ok = 0, failed = 1, error = 2 };

// Appended to the parser's description, so both --help and every usage error list the subcommands
// and their arguments.
const char* const subcommands =
    "Subcommands:\n"
    "  validate                           list the course's issues (exit 1 when there are any)\n"
    "  compare-answers [--analyzer-only] [file]\n"
    "                                     judge JSON lines of answer pairs (from stdin without a file)\n"
    "  describe-answer <expected> <heard> describe one comparison\n"
    "  reading-check [--resolutions folder]\n"
    "                                     compare the course's readings with the analyzer's\n"
    "                                     (exit 1 when unresolved or stale)\n"
    "  review-sheet                       write the course review sheet (Markdown)\n"
    "  audio-manifest                     write the audio manifest (JSON)\n"
    "  voice-manifest                     write the voice-reading manifest (JSON)\n"
    "Exit status 2: the course or an input could not be read, or bad usage.";

// Writes the bytes as given, with no line feed added, and flushes at once so the output is out
// before main returns.
void writeOut(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Adds one line feed per message, so usage prints the problem and the help text on separate lines.
void writeErr(const QString& text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Always yields error (exit 2), so callers can simply return usage(...).
int usage(const QCommandLineParser& parser, const QString& problem)
{
    writeErr(problem);
    writeErr(parser.helpText().trimmed());
    return error;
}

// An empty result could mean an empty input or a failed read; the device's error state tells the
// two apart.
std::optional<QByteArray> readAll(QFile& file)
{
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return data;
}

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nalo-tool"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Course authoring tools.\n") + QString::fromUtf8(subcommands));
    parser.addHelpOption();
    const QCommandLineOption courseOption(QStringLiteral("course"),
                                          QStringLiteral("The course bundle folder (default: the program's own)."),
                                          QStringLiteral("folder"));
    const QCommandLineOption analyzerOnlyOption(
        QStringLiteral("analyzer-only"), QStringLiteral("compare-answers: read with the analyzer alone, no lexicon."));
    const QCommandLineOption resolutionsOption(
        QStringLiteral("resolutions"),
        QStringLiteral("reading-check: the folder of reading-resolutions*.json files (default: the current folder)."),
        QStringLiteral("folder"));
    parser.addOptions({courseOption, analyzerOnlyOption, resolutionsOption});
    parser.addPositionalArgument(QStringLiteral("subcommand"), QStringLiteral("One of the subcommands above."));

    // Parse failures such as an unknown option go through usage with the parser's own message.
    if (!parser.parse(QCoreApplication::arguments())) return usage(parser, parser.errorText());
    // Help goes to stdout and exits with ok, unlike usage errors, which go to stderr with exit 2.
    if (parser.isSet(QStringLiteral("help"))) {
        writeOut(parser.helpText().toUtf8());
        return ok;
    }
    QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty()) return usage(parser, QStringLiteral("nalo-tool: no subcommand given"));
    const QString command = arguments.takeFirst();

    static const QStringList known{QStringLiteral("validate"),        QStringLiteral("compare-answers"),
                                   QStringLiteral("describe-answer"), QStringLiteral("reading-check"),
                                   QStringLiteral("review-sheet"),    QStringLiteral("audio-manifest"),
                                   QStringLiteral("voice-manifest")};
    if (!known.contains(command)) return usage(parser, QStringLiteral("nalo-tool: unknown subcommand ") + command);
    // wanted is the exact count of arguments after the subcommand: 2 for describe-answer
    // (expected, heard), 0 for the others, and -1 marks compare-answers, which takes zero or one
    // file. For example "compare-answers a b" leaves 2 arguments and is refused.
    const qsizetype wanted = command == u"describe-answer" ? 2 : command == u"compare-answers" ? -1 : 0;
    if ((wanted >= 0 && arguments.size() != wanted) || (wanted < 0 && arguments.size() > 1))
        return usage(parser, QStringLiteral("nalo-tool: wrong number of arguments for ") + command);
    // Options are checked against the subcommand before the course is loaded, so misuse fails with
    // exit 2 without reading the bundle.
    if (parser.isSet(analyzerOnlyOption) && command != u"compare-answers")
        return usage(parser, QStringLiteral("nalo-tool: --analyzer-only belongs to compare-answers"));
    if (parser.isSet(resolutionsOption) && command != u"reading-check")
        return usage(parser, QStringLiteral("nalo-tool: --resolutions belongs to reading-check"));

    // A --course folder is made absolute against the current folder and cleaned; without it
    // NaloCourse::findBundle chooses among its standard locations.
    std::optional<CourseBundle> bundle;
    if (parser.isSet(courseOption))
        bundle = CourseBundle{QDir::cleanPath(QDir::current().absoluteFilePath(parser.value(courseOption)))};
    else
        bundle = NaloCourse::findBundle(NaloCourse::bundleLocations());
    if (!bundle) {
        writeErr(QStringLiteral("nalo-tool: no course bundle found; name one with --course"));
        return error;
    }
    // Every subcommand needs the course, so a load failure ends the run with exit 2 before
    // anything is written to stdout.
    const auto course = CourseLoader::load(*bundle);
    if (!course) {
        writeErr(CourseLoader::message(course.error()));
        return error;
    }

    if (command == u"validate") {
        // The allowed kanji are the bundle's Joyo list joined with the variant set.
        const QSet<QString> allowed = Joyo::load(*bundle) + Joyo::variants();
        const QList<CourseIssue> issues = CourseValidator::validate(*course, allowed);
        QString out;
        for (const CourseIssue& issue : issues)
            out += issue.description() + u'\n';
        writeOut(out.toUtf8());
        // Issues are written one per line; any issue at all makes the exit status 1.
        return issues.isEmpty() ? ok : failed;
    }
    if (command == u"compare-answers") {
        QByteArray input;
        QFile file;
        // With no file argument the answers come from stdin, wrapped in the same QFile so reading
        // and error reporting share one path.
        if (arguments.isEmpty()) {
            if (!file.open(stdin, QIODevice::ReadOnly))
                return writeErr(QStringLiteral("stdin: ") + file.errorString()), error;
        } else {
            file.setFileName(arguments.first());
            if (!file.open(QIODevice::ReadOnly))
                return writeErr(arguments.first() + QStringLiteral(": ") + file.errorString()), error;
        }
        const auto data = readAll(file);
        if (!data) return writeErr(file.fileName() + QStringLiteral(": ") + file.errorString()), error;
        const bool analyzerOnly = parser.isSet(analyzerOnlyOption);
        // In analyzer-only mode the course lexicon is replaced by an empty one, and the flag is
        // passed on as well.
        const auto output = AnswerCompare::run(QString::fromUtf8(*data),
                                               analyzerOnly ? Lexicon::empty() : course->lexicon(), analyzerOnly);
        if (!output) return writeErr(output.error().message), error;
        writeOut(output->toUtf8());
        return ok;
    }
    if (command == u"describe-answer") {
        // arguments[0] is the expected text and arguments[1] what was heard; the heard tokens
        // passed to describe come from DeviceReader::read of that text.
        const QString& heard = arguments[1];
        writeOut((AnswerCompare::describe(arguments[0], heard, DeviceReader::read(heard), course->lexicon()) + u'\n')
                     .toUtf8());
        return ok;
    }
    if (command == u"reading-check") {
        // Without --resolutions the resolution files are looked for in the current working folder.
        const QString folder = parser.isSet(resolutionsOption) ? parser.value(resolutionsOption) : QDir::currentPath();
        const auto resolutions = ReadingCheck::loadResolutions(folder);
        if (!resolutions) return writeErr(ReadingCheck::message(resolutions.error())), error;
        const ReadingCheck::Report report = ReadingCheck::check(*course, *resolutions);
        writeOut((ReadingCheck::summary(report) + u'\n').toUtf8());
        // The summary is always written; the exit status is 1 only when the report says it failed.
        return report.failed() ? failed : ok;
    }
    if (command == u"review-sheet") {
        writeOut(ReviewSheet::markdown(*course).toUtf8());
        return ok;
    }
    if (command == u"audio-manifest") {
        writeOut(AudioManifest::json(*course));
        return ok;
    }
    // Only voice-manifest reaches here: the command passed the known list, and every other
    // subcommand has already returned.
    writeOut(VoiceBases::manifest(*course));
    return ok;
}
