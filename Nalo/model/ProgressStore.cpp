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

ProgressStore::Loaded ProgressStore::load()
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
    readFrom = PrivateFolder::linkedPlace(folder.get(), url);
    const auto read =
        OwnedFolder::readFile(folder.get(), QFile::encodeName(info.fileName()), std::numeric_limits<qint64>::max(), learners);
    if (!read && read.error() == ENOENT) return {emptyProgress(), writable};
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
    if (decoded) return {std::move(*decoded), writable};

    const QString reason = decoded.error().message;
    if (!writable) {
        qCCritical(lcProgress, "progress file unreadable (%s): left as it is, nothing is saved this run",
                   qUtf8Printable(reason));
        return {emptyProgress(), false};
    }
    const auto aside = quarantine(url);
    if (!aside) {
        qCCritical(lcProgress, "progress file unreadable (%s) and could not be set aside: nothing is saved this run",
                   qUtf8Printable(reason));
        return {emptyProgress(), false};
    }
    qCWarning(lcProgress, "progress file unreadable (%s): set aside as %s", qUtf8Printable(reason),
              qUtf8Printable(*aside));
    return {emptyProgress(), true};
}

std::expected<void, QString> ProgressStore::save(const LearnerProgress& progress) const
{
    if (url.isEmpty()) return std::unexpected(QStringLiteral("There is no folder for the progress file."));
    if (!writable) return std::unexpected(QStringLiteral("Another program may be using the progress file."));
    const QFileInfo info(url);
    const OwnedFolder::Fd folder = PrivateFolder::open(info.absolutePath(), true, learners);
    if (!folder.valid())
        return std::unexpected(QStringLiteral("The folder “%1” could not be created, or is not a folder of this user's.")
                                   .arg(info.absolutePath()));

    // QJsonObject keeps its keys in order: every object comes out sorted. The file is
    // the learner's history: readable by them alone, whatever the umask.
    const auto written =
        OwnedFolder::replaceFile(folder.get(), QFile::encodeName(info.fileName()), Json::write(progress.toJson()),
                                 OwnedFolder::Durability::kept, learners, readFrom);
    if (!written && written.error() == ENODEV)
        return std::unexpected(QStringLiteral("The folder the progress file was read from is not there (its disk "
                                              "may have gone): nothing was written."));
    if (!written) return std::unexpected(OwnedFolder::errorText(written.error()));
    return {};
}

void ProgressStore::removeLeftovers() const
{
    if (url.isEmpty() || !writable) return;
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
    const QFileInfo info(file);
    const OwnedFolder::Fd folder = PrivateFolder::open(info.absolutePath(), false, learners);
    if (!folder.valid()) return std::nullopt;
    const QByteArray stem = QFile::encodeName(info.completeBaseName());
    const auto asideName = [&](int attempt) -> QByteArray {
        QByteArray name = stem + ".corrupt-" + now().toString(QStringLiteral("yyyyMMdd-HHmmss")).toLatin1();
        if (attempt > 1) name += '-' + QByteArray::number(attempt);
        return name + ".json";
    };
    // Behind a link the learner made, the file is set aside in its own folder and the link
    // leads to an empty progress at once, as the next save would write it.
    const auto aside = OwnedFolder::setAside(folder.get(), QFile::encodeName(info.fileName()), asideName,
                                             Json::write(emptyProgress().toJson()), learners);
    if (!aside) {
        qCWarning(lcProgress, "progress file not set aside: %s", qUtf8Printable(OwnedFolder::errorText(aside.error())));
        return std::nullopt;
    }
    return QFileInfo(OwnedFolder::linkedFile(file)).absolutePath() + u'/' + QFile::decodeName(*aside);
}
