#include "ProgressStore.h"

#include "Json.h"
#include "Logging.h"
#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <limits>

namespace {

// The folder and the file are the learner's: a link there is one they made (to keep
// their progress on another disk, or with their other files), and leads on.
constexpr auto learners = OwnedFolder::Links::followed;

}

std::optional<QString> ProgressStore::standard(const QProcessEnvironment& environment)
{
    QString base = environment.value(QStringLiteral("XDG_DATA_HOME"));
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
    if (!OwnedFolder::makePath(base)) return std::nullopt;
    return base + QStringLiteral("/Nalo/progress.json");
}

ProgressStore::Loaded ProgressStore::load() const
{
    if (url.isEmpty()) return {emptyProgress(), false};
    const QFileInfo info(url);
    const QFileInfo folderInfo(info.absolutePath());
    if (!folderInfo.exists() && !folderInfo.isSymLink()) return {emptyProgress(), true};

    const OwnedFolder::Fd folder = PrivateFolder::open(info.absolutePath(), false, learners);
    if (!folder.valid()) {
        // Also a link at the folder that leads to no folder (ENOENT): as with the file, out
        // of reach this run, read through again at the next start.
        const int failure = errno;
        qCCritical(lcProgress, "progress folder %s can't be used (%s): nothing is saved this run",
                   qUtf8Printable(info.absolutePath()), qUtf8Printable(OwnedFolder::errorText(failure)));
        return {emptyProgress(), false};
    }
    const auto read =
        OwnedFolder::readFile(folder.get(), QFile::encodeName(info.fileName()), std::numeric_limits<qint64>::max(), learners);
    if (!read && read.error() == ENOENT) return {emptyProgress(), true};
    // A link that leads to no file is the learner's history out of reach (its disk not
    // mounted, say), not a new learner's: nothing is saved through it this run, and the
    // next start reads through it again.
    if (!read) {
        qCCritical(lcProgress, "progress file %s can't be read (%s): nothing is saved this run", qUtf8Printable(url),
                   qUtf8Printable(OwnedFolder::errorText(read.error())));
        return {emptyProgress(), false};
    }
    JsonResult<LearnerProgress> decoded = std::unexpected(JsonError{});
    if (const auto json = Json::parse(*read))
        decoded =
            LearnerProgress::fromJson(*json, unitIDs.isEmpty() ? std::nullopt : std::optional<QStringList>(unitIDs));
    else
        decoded = std::unexpected(json.error());
    if (decoded) return {std::move(*decoded), true};

    const QString reason = decoded.error().message;
    const auto aside = quarantine(url);
    if (!aside) {
        qCCritical(lcProgress, "progress file unreadable (%s) and could not be set aside: nothing is saved this run",
                   qUtf8Printable(reason));
        return {emptyProgress(), false};
    }
    qCWarning(lcProgress, "progress file unreadable (%s): set aside as %s", qUtf8Printable(reason),
              qUtf8Printable(*aside));
    // The learner's link now leads to no file, which the next start would take for a file
    // out of reach: it leads to a fresh one at once, as the next save would make it.
    if (QFileInfo(url).isSymLink())
        if (const auto saved = save(emptyProgress()); !saved)
            qCWarning(lcProgress, "no fresh progress file behind the link: %s", qUtf8Printable(saved.error()));
    return {emptyProgress(), true};
}

std::expected<void, QString> ProgressStore::save(const LearnerProgress& progress) const
{
    if (url.isEmpty()) return std::unexpected(QStringLiteral("There is no folder for the progress file."));
    const QFileInfo info(url);
    const OwnedFolder::Fd folder = PrivateFolder::open(info.absolutePath(), true, learners);
    if (!folder.valid())
        return std::unexpected(QStringLiteral("The folder “%1” could not be created, or is not a folder of this user's.")
                                   .arg(info.absolutePath()));

    // QJsonObject keeps its keys in order: every object comes out sorted. The file is
    // the learner's history: readable by them alone, whatever the umask.
    const auto written = OwnedFolder::replaceFile(folder.get(), QFile::encodeName(info.fileName()),
                                                  Json::write(progress.toJson()), OwnedFolder::Durability::kept, learners);
    if (!written) return std::unexpected(OwnedFolder::errorText(written.error()));
    return {};
}

void ProgressStore::removeLeftovers() const
{
    if (url.isEmpty()) return;
    const QFileInfo info(url);
    const OwnedFolder::Fd folder = PrivateFolder::open(info.absolutePath(), false, learners);
    if (folder.valid()) OwnedFolder::removeLeftovers(folder.get(), QFile::encodeName(info.fileName()), learners);
}

void ProgressStore::reset() const
{
    if (!url.isEmpty()) QFile::remove(url);
}

std::optional<QString> ProgressStore::quarantine(const QString& file, const std::function<QDateTime()>& now)
{
    // A link at the file's place is the learner's and stays: the file it leads to is set
    // aside, in its own folder.
    const QFileInfo info(OwnedFolder::linkedFile(file));
    if (info.filePath().isEmpty()) return std::nullopt;
    const QString folder = info.absolutePath();
    const QString stem = info.completeBaseName();
    const auto taken = [](const QString& path) {
        const QFileInfo candidate(path);
        return candidate.exists() || candidate.isSymLink();
    };
    const auto stamp = [&now] { return now().toString(QStringLiteral("yyyyMMdd-HHmmss")); };

    QString target = folder + u'/' + stem + QStringLiteral(".corrupt-") + stamp() + QStringLiteral(".json");
    for (qint64 counter = 2; taken(target); ++counter)
        target = folder + u'/' + stem + QStringLiteral(".corrupt-") + stamp() + u'-' + QString::number(counter)
                 + QStringLiteral(".json");
    if (!OwnedFolder::moveAside(info.filePath(), target)) return std::nullopt;
    return target;
}
