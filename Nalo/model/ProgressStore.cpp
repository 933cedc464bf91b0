#include "ProgressStore.h"

#include "Json.h"
#include "Logging.h"
#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

std::optional<QString> ProgressStore::standard(const QProcessEnvironment& environment)
{
    QString base = environment.value(QStringLiteral("XDG_DATA_HOME"));
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
    if (!QDir().mkpath(base)) return std::nullopt;
    return base + QStringLiteral("/Nalo/progress.json");
}

ProgressStore::Loaded ProgressStore::load() const
{
    if (url.isEmpty()) return {emptyProgress(), false};
    const QFileInfo info(url);
    if (!info.exists() && !info.isSymLink()) return {emptyProgress(), true};

    QFile file(url);
    if (!file.open(QIODevice::ReadOnly)) return {emptyProgress(), false};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return {emptyProgress(), false};
    file.close();

    const auto json = Json::parse(bytes);
    auto decoded =
        json ? LearnerProgress::fromJson(*json, unitIDs.isEmpty() ? std::nullopt : std::optional<QStringList>(unitIDs))
             : JsonResult<LearnerProgress>(std::unexpected(json.error()));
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
    return {emptyProgress(), true};
}

std::expected<void, QString> ProgressStore::save(const LearnerProgress& progress) const
{
    if (url.isEmpty()) return std::unexpected(QStringLiteral("There is no folder for the progress file."));
    const QString folder = QFileInfo(url).absolutePath();
    if (!PrivateFolder::make(folder))
        return std::unexpected(QStringLiteral("The folder “%1” could not be created.").arg(folder));

    // QJsonObject keeps its keys in order: every object comes out sorted.
    const QByteArray bytes = Json::write(progress.toJson());
    QSaveFile file(url);
    if (!file.open(QIODevice::WriteOnly)) return std::unexpected(file.errorString());
    // The learner's history, whatever the process umask: readable by them alone.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return std::unexpected(reason);
    }
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return std::unexpected(reason);
    }
    if (!file.commit()) return std::unexpected(file.errorString());
    return {};
}

void ProgressStore::reset() const
{
    if (!url.isEmpty()) QFile::remove(url);
}

std::optional<QString> ProgressStore::quarantine(const QString& file, const std::function<QDateTime()>& now)
{
    const QFileInfo info(file);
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
    if (!QFile::rename(file, target)) return std::nullopt;
    return target;
}
