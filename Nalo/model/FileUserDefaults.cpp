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

FileUserDefaults::FileUserDefaults(QString path, Writes writes)
    : m_path(std::move(path)),
      m_writes(writes),
      m_writable(writes == Writes::allowed)
{
    read();
    if (!m_writable) setSavingFails(true);
}

void FileUserDefaults::read()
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
    m_readFrom = PrivateFolder::linkedPlace(folder.get(), m_path);
    const QByteArray name = QFile::encodeName(info.fileName());
    const auto read = OwnedFolder::readFile(folder.get(), name, std::numeric_limits<qint64>::max(), learners);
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
    const QString reason = parsed.error().message;
    if (!m_writable) {
        qCCritical(lcModel, "defaults file unreadable (%s): left as it is, nothing is saved this run",
                   qUtf8Printable(reason));
        return;
    }
    const QByteArray stem = QFile::encodeName(info.completeBaseName()) + ".unreadable-"
                            + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss")).toLatin1();
    const QByteArray suffix = '.' + QFile::encodeName(info.suffix());
    const auto asideName = [&](int attempt) -> QByteArray {
        if (attempt > 1) return stem + '-' + QByteArray::number(attempt) + suffix;
        return stem + suffix;
    };
    // Behind a link the learner made, the file is set aside in its own folder and the link
    // leads to an empty store at once, as the next change would write it.
    const auto aside = OwnedFolder::setAside(folder.get(), name, asideName, Json::write(encode({}), true), learners);
    if (!aside) {
        qCCritical(lcModel, "defaults file unreadable (%s) and could not be set aside (%s): nothing is saved this run",
                   qUtf8Printable(reason), qUtf8Printable(OwnedFolder::errorText(aside.error())));
        m_writable = false;
        return;
    }
    qCWarning(lcModel, "defaults file unreadable (%s): set aside as %s", qUtf8Printable(reason),
              qUtf8Printable(QFile::decodeName(*aside)));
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

void FileUserDefaults::write()
{
    if (!m_writable) {
        setSavingFails(true);
        return;
    }
    const QFileInfo info(m_path);
    const OwnedFolder::Fd folder = PrivateFolder::open(info.absolutePath(), true, learners);
    // The consent and settings of one person: readable by them alone, and replaced in one
    // step (through a link at the file's place, the file it leads to is, in the folder it
    // was read from only).
    const auto written = folder.valid()
                             ? OwnedFolder::replaceFile(folder.get(), QFile::encodeName(info.fileName()),
                                                        Json::write(encode(m_values), true),
                                                        OwnedFolder::Durability::kept, learners, m_readFrom)
                             : std::unexpected(errno);
    if (!written)
        qCCritical(lcModel, "settings not saved in %s: %s", qUtf8Printable(m_path),
                   qUtf8Printable(OwnedFolder::errorText(written.error())));
    setSavingFails(!written);
}

void FileUserDefaults::removeLeftovers() const
{
    if (m_writes == Writes::never) return;
    const QFileInfo info(m_path);
    const OwnedFolder::Fd folder = PrivateFolder::open(info.absolutePath(), false, learners);
    if (folder.valid()) OwnedFolder::removeLeftovers(folder.get(), QFile::encodeName(info.fileName()), learners);
}
