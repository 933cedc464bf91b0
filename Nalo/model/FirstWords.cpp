/*
 * Keeps the learner's first-word takes as numbered WAV copies in one folder and joins chosen takes
 * into one shareable M4A. save writes names of the form position-phraseID.wav, load reads them
 * back by splitting each name at its first hyphen, and remove and clear delete through removeItem.
 * makeShareFile is static and works only under the share root it is given, never in the folder.
 */
#include "FirstWords.h"

#include "AudioMix.h"
#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

std::expected<void, FirstWords::Error> FirstWords::save(const QList<QPair<QString, QString>>& takes) const
{
    if (!PrivateFolder::make(folder))
        return std::unexpected(QStringLiteral("The folder “%1” could not be created.").arg(folder));
    // Positions restart at 1 on each save, so saving two takes after three overwrites the first
    // two names and leaves the old third file in place.
    qint64 position = 1;
    for (const auto& [phraseID, take] : takes) {
        const QString target = folder + u'/' + QString::number(position++) + u'-' + phraseID + QStringLiteral(".wav");
        (void)removeItem(target);
        if (!QFile::copy(take, target))
            return std::unexpected(QStringLiteral("The take “%1” could not be copied.").arg(take));
    }
    return {};
}

QList<FirstWord> FirstWords::load() const
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    // Name filters ignore case here; only an exact ".wav" counts.
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString& name) { return !name.endsWith(u".wav"); }),
                names.end());
    // In Unicode scalar order, which UTF-16 order is not beyond the surrogates.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.toStdU32String() < b.toStdU32String(); });
    QList<FirstWord> words;
    for (const QString& name : names) {
        const QString stem = name.chopped(4);
        // Only the first hyphen splits, so 3-good-morning.wav gives the phrase id good-morning; a
        // name with no hyphen is skipped.
        const qsizetype hyphen = stem.indexOf(u'-');
        if (hyphen < 0) continue;
        words.append({stem.mid(hyphen + 1), folder + u'/' + name});
    }
    return words;
}

std::expected<void, FirstWords::Error> FirstWords::remove(const FirstWord& word) const
{
    return removeItem(word.url);
}

std::expected<void, FirstWords::Error> FirstWords::clear() const
{
    return removeItem(folder);
}

std::expected<QString, FirstWords::Error> FirstWords::makeShareFile(const QStringList& takes, const QString& shareRoot)
{
    // The share root holds the learner's voice until the share ends: private to the
    // user, and never through a link someone else may have put there.
    constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileInfo root(shareRoot);
    if (root.isSymLink() || (root.exists() && !root.isDir()))
        return std::unexpected(QStringLiteral("“%1” is not a folder of this program.").arg(shareRoot));
    // The absolute path here is the share root's parent, made with its ancestors. Only the share
    // root itself gets the owner-only permissions.
    if (!root.exists() && !(QDir().mkpath(root.absolutePath()) && QDir().mkdir(shareRoot, ownerOnly)))
        return std::unexpected(QStringLiteral("The folder “%1” could not be created.").arg(shareRoot));
    const QString shareFolder = shareRoot + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!QDir().mkdir(shareFolder, ownerOnly))
        return std::unexpected(QStringLiteral("The folder “%1” could not be created.").arg(shareFolder));
    const QString target = shareFolder + QStringLiteral("/My first Japanese, with Amvi.m4a");
    if (!AudioMix::write(takes, shareGap, target))
        return std::unexpected(QStringLiteral("The takes could not be joined into one recording."));
    return target;
}

std::expected<void, QString> removeItem(const QString& path)
{
    const QFileInfo info(path);
    // QFileInfo reports a dangling symbolic link as not existing, so the link check keeps it
    // deletable. A path with nothing there is an error, so clear on a missing folder fails.
    if (!info.exists() && !info.isSymLink())
        return std::unexpected(QStringLiteral("Nothing to delete at “%1”.").arg(path));
    const bool removed = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
    if (!removed) return std::unexpected(QStringLiteral("“%1” could not be deleted.").arg(path));
    return {};
}

std::expected<void, QString> removeParentFolder(const QString& file)
{
    return removeItem(QFileInfo(file).absolutePath());
}
