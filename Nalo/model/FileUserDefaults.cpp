#include "FileUserDefaults.h"

#include "Json.h"
#include "Logging.h"
#include "PrivateFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <limits>

namespace {

// The settings folder and file are the learner's: a link there is one they made (a
// dotfile manager's, say), and leads on.
constexpr auto learners = OwnedFolder::Links::followed;

constexpr QLatin1String dataKind{"data"};
constexpr QLatin1String dateKind{"date"};
constexpr QLatin1String objectKind{"object"};

std::optional<DefaultsValue> decodeEntry(const QJsonValue& entry)
{
    if (!entry.isObject()) {
        if (entry.isNull() || entry.isUndefined()) return std::nullopt;
        return DefaultsValue(entry);
    }
    const QJsonObject wrapper = entry.toObject();
    if (wrapper.size() != 1) return std::nullopt;
    const QString kind = wrapper.begin().key();
    const QJsonValue payload = wrapper.begin().value();
    if (kind == dataKind && payload.isString()) {
        auto bytes =
            QByteArray::fromBase64Encoding(payload.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!bytes) return std::nullopt;
        return DefaultsValue(*bytes);
    }
    if (kind == dateKind && payload.isDouble() && std::isfinite(payload.toDouble()))
        return DefaultsValue(Date{payload.toDouble()});
    if (kind == objectKind && payload.isObject()) return DefaultsValue(payload);
    return std::nullopt;
}

QJsonValue encodeEntry(const DefaultsValue& value)
{
    if (const auto* bytes = std::get_if<QByteArray>(&value))
        return QJsonObject{{QString(dataKind), QString::fromLatin1(bytes->toBase64())}};
    if (const auto* moment = std::get_if<Date>(&value))
        return QJsonObject{{QString(dateKind), moment->secondsSinceReferenceDate}};
    const QJsonValue& json = std::get<QJsonValue>(value);
    if (json.isObject()) return QJsonObject{{QString(objectKind), json}};
    return json;
}

}

FileUserDefaults::FileUserDefaults(QString path) : m_path(std::move(path))
{
    const QFileInfo info(m_path);
    const QFileInfo folderInfo(info.absolutePath());
    if (!folderInfo.exists() && !folderInfo.isSymLink()) return;
    // A folder that is not the user's, or a link at the folder that leads to no folder,
    // leaves the store empty and unwritten for the run.
    const OwnedFolder::Fd folder = PrivateFolder::open(info.absolutePath(), false, learners);
    if (!folder.valid()) {
        const int failure = errno;
        qCCritical(lcModel, "defaults folder %s can't be used (%s): nothing is saved this run",
                   qUtf8Printable(info.absolutePath()), qUtf8Printable(OwnedFolder::errorText(failure)));
        m_writable = false;
        return;
    }
    const auto read = OwnedFolder::readFile(folder.get(), QFile::encodeName(info.fileName()),
                                            std::numeric_limits<qint64>::max(), learners);
    if (!read && read.error() == ENOENT) return;
    // A file that is there but can't be read or understood still holds the learner's
    // consent, settings and places in lessons: it is never written over. It is set aside
    // under a name of its own, and while that can't be done nothing is written this run.
    // So with a link that leads to no file (its disk not mounted, say): the settings are
    // kept for the run only, and the next start reads through the link again.
    if (!read) {
        qCCritical(lcModel, "defaults file %s can't be read (%s): nothing is saved this run", qUtf8Printable(m_path),
                   qUtf8Printable(OwnedFolder::errorText(read.error())));
        m_writable = false;
        return;
    }
    const auto parsed = Json::parseObject(*read);
    if (parsed) {
        m_values = decode(*parsed);
        return;
    }
    // A link at the file's place is the learner's and stays: the file it leads to is set
    // aside, in its own folder.
    const QFileInfo file(OwnedFolder::linkedFile(m_path));
    const QString aside = file.absolutePath() + QStringLiteral("/") + file.completeBaseName()
                          + QStringLiteral(".unreadable-")
                          + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"))
                          + QStringLiteral(".") + file.suffix();
    m_writable = !file.filePath().isEmpty() && OwnedFolder::moveAside(file.filePath(), aside).has_value();
    if (!m_writable) {
        qCCritical(lcModel, "defaults file unreadable (%s) and could not be set aside: nothing is saved this run",
                   qUtf8Printable(parsed.error().message));
        return;
    }
    qCWarning(lcModel, "defaults file unreadable (%s): set aside as %s", qUtf8Printable(parsed.error().message),
              qUtf8Printable(aside));
    // The link now leads to no file, which the next start would take for a file out of
    // reach: it leads to a fresh one at once, as the next change would make it.
    if (QFileInfo(m_path).isSymLink()) write();
}

QString FileUserDefaults::defaultPath(const QProcessEnvironment& environment)
{
    QString base = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    // XDG base directories must be absolute: a relative one is ignored.
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/amvi/defaults.json");
}

std::optional<DefaultsValue> FileUserDefaults::object(const QString& key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend()) return std::nullopt;
    return *it;
}

void FileUserDefaults::setObject(const QString& key, DefaultsValue value)
{
    m_values[key] = std::move(value);
    write();
}

void FileUserDefaults::removeObject(const QString& key)
{
    m_values.remove(key);
    write();
}

QJsonObject FileUserDefaults::encode(const QHash<QString, DefaultsValue>& values)
{
    QJsonObject file;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        file.insert(it.key(), encodeEntry(it.value()));
    return file;
}

QHash<QString, DefaultsValue> FileUserDefaults::decode(const QJsonObject& file)
{
    QHash<QString, DefaultsValue> values;
    for (auto it = file.begin(); it != file.end(); ++it)
        if (auto value = decodeEntry(it.value())) values.insert(it.key(), std::move(*value));
    return values;
}

void FileUserDefaults::write() const
{
    if (!m_writable) return;
    const QFileInfo info(m_path);
    const OwnedFolder::Fd folder = PrivateFolder::open(info.absolutePath(), true, learners);
    if (!folder.valid()) return;
    // The consent and settings of one person: readable by them alone, and replaced in one
    // step (through a link at the file's place, the file it leads to is).
    (void)OwnedFolder::replaceFile(folder.get(), QFile::encodeName(info.fileName()),
                                   Json::write(encode(m_values), true), OwnedFolder::Durability::kept, learners);
}

void FileUserDefaults::removeLeftovers() const
{
    const QFileInfo info(m_path);
    const OwnedFolder::Fd folder = PrivateFolder::open(info.absolutePath(), false, learners);
    if (folder.valid()) OwnedFolder::removeLeftovers(folder.get(), QFile::encodeName(info.fileName()), learners);
}
