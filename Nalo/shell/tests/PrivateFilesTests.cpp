#include "FileUserDefaults.h"
#include "NaloApp.h"
#include "ProgressStore.h"
#include "SingleInstance.h"
#include "SoundPalette.h"
#include "TakeStore.h"
#include "TestFiles.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Every entry under `folder` that others may use, with its mode; links are left out
// (their mode means nothing).
QStringList openToOthers(const QString& folder)
{
    QStringList open;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
        if (st.st_mode & 077)
            open.append(QDir(folder).relativeFilePath(path) + u' ' + QString::number(st.st_mode & 07777, 8));
    }
    open.sort();
    return open;
}

}

// Runs in a process of its own: it empties the umask and moves HOME. A run in a fresh home
// under umask 000 makes the base folders, the settings, the progress, the lock, the
// interface sounds, a take and Qt's QML cache; none of them may be open to others.
TEST(PrivateFiles, UnderAnOpenUmaskNothingTheProgramMakesIsOpenToOthers)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(variable);
    const QString runtime = home.filePath(QStringLiteral("run"));
    ASSERT_EQ(::mkdir(QFile::encodeName(runtime).constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    QCoreApplication::setApplicationName(QStringLiteral("amvi"));
    ::umask(0);

    NaloApp::keepFilesPrivate();

    const NaloApp::Places places = NaloApp::standardPlaces();
    FileUserDefaults(places.defaults).setBool(QStringLiteral("nalo.onboarded"), true);
    ASSERT_TRUE(places.progress);
    const ProgressStore progress{*places.progress, {}};
    ASSERT_TRUE(progress.save(LearnerProgress{}));
    SingleInstance instance(SingleInstance::standardFolder(), QFileInfo(*places.progress).absolutePath());
    ASSERT_EQ(instance.acquire(), SingleInstance::Outcome::acquired);
    const SoundPalette sounds(false, SoundPalette::cacheDirectory(), nullptr);
    ASSERT_TRUE(sounds.soundFile(SoundPalette::Sound::click));
    const TakeStore takes(places.takes);
    ASSERT_TRUE(takes.write(takes.newFileURL(), "RIFF"));

    // A QML file from the disk is compiled into Qt's cache under the program's cache folder.
    const QTemporaryDir elsewhere;
    const QString view = elsewhere.filePath(QStringLiteral("view.qml"));
    writeFile(view, "import QtQuick\nItem { width: 10 }\n");
    {
        QQmlEngine engine;
        QQmlComponent component(&engine, QUrl::fromLocalFile(view));
        std::unique_ptr<QObject> item(component.create());
        ASSERT_TRUE(item) << component.errorString().toStdString();
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    EXPECT_EQ(cache, home.filePath(QStringLiteral(".cache/amvi")));
    EXPECT_FALSE(QDir(cache + QStringLiteral("/qmlcache")).isEmpty()) << "the QML cache is written and checked";

    EXPECT_EQ(openToOthers(home.path()).join(u'\n').toStdString(), "");
}

// Runs in a process of its own: it moves HOME. Folders of the program's under the cache
// folder that were opened by hand, or left open by an older version, are closed up at the
// start, before anything is written into them again.
TEST(CacheFolders, LeftOpenToOthersAreClosedUpAtStart)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CACHE_HOME");
    QCoreApplication::setApplicationName(QStringLiteral("amvi"));
    const QString cache = home.filePath(QStringLiteral(".cache"));
    const QString shaders = cache + QStringLiteral("/qtshadercache-") + QSysInfo::buildAbi();
    for (const QString& folder : QStringList{cache + QStringLiteral("/amvi"), shaders, SoundPalette::cacheDirectory()}) {
        ASSERT_TRUE(folder.startsWith(cache + u'/')) << folder.toStdString();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    }

    NaloApp::keepFilesPrivate();

    EXPECT_EQ(openToOthers(cache).join(u'\n').toStdString(), "");
}
