/*
 * Checks TakeStore against a temporary root. newFileURL makes or restores the folder with mode
 * 0700 but only names files in it. write puts the bytes in place with mode 0600 and leaves no
 * other entry behind. It writes only inside a folder that is a real directory owned by this user.
 * clear empties the folder without following links. The same file also checks how defaultDirectory
 * chooses a folder, and how InstallID keeps or replaces its stored identifier.
 */
#include "InstallID.h"
#include "MemoryDefaultsStore.h"
#include "TakeStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class TakeStoreTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    // The folder is two levels below the root, so both deeper and NaloTakes must be created.
    QString folder() const { return root.path() + QStringLiteral("/deeper/NaloTakes"); }

    // lstat describes a link itself, not its target. Masking with 07777 keeps only the permission
    // bits, so results compare directly with 0700 or 0600. A failed lstat leaves the zeroed struct
    // and gives 0.
    static mode_t modeOf(const QString& path)
    {
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    }
    // An ASSERT in a void helper only returns from the helper; the calling test carries on.
    static void makeFile(const QString& path, const QByteArray& bytes = "x")
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(TakeStoreTest, NewFileNamesAreFreshUpperCaseUuidsInTheFolder)
{
    const TakeStore store(folder());
    const QString first = store.newFileURL();
    const QString second = store.newFileURL();
    EXPECT_NE(first, second);
    static const QRegularExpression name(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.wav$"));
    for (const QString& path : {first, second}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(QFileInfo(path).absolutePath(), folder());
        EXPECT_TRUE(name.match(QFileInfo(path).fileName()).hasMatch());
        EXPECT_FALSE(QFileInfo::exists(path));  // only named, not made
    }
    EXPECT_TRUE(QFileInfo(folder()).isDir());
    // Asking for a name alone, with no write, is enough to create the folder with owner-only
    // permissions.
    EXPECT_EQ(modeOf(folder()), mode_t(0700));
}

TEST_F(TakeStoreTest, AnOpenFolderOfOursIsMadePrivate)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    // The folder is widened to 0755 before the store exists, so the test shows the store tightens
    // a folder it finds, not only one it makes.
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0755), 0);
    const TakeStore store(folder());
    store.newFileURL();
    EXPECT_EQ(modeOf(folder()), mode_t(0700));
}

TEST_F(TakeStoreTest, TheFolderComesBackAfterItWasDeleted)
{
    const TakeStore store(folder());
    store.newFileURL();
    // The folder is deleted after first use; the next newFileURL must bring it back.
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    store.newFileURL();
    EXPECT_TRUE(QFileInfo(folder()).isDir());
}

TEST_F(TakeStoreTest, WritesPrivateFilesAtomically)
{
    const TakeStore store(folder());
    const QString path = store.newFileURL();
    ASSERT_TRUE(store.write(path, "RIFF-bytes"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("RIFF-bytes"));
    EXPECT_EQ(modeOf(path), mode_t(0600));
    // Exactly one entry, hidden ones included, so nothing used on the way to the final file is
    // left beside the take.
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(TakeStoreTest, RefusesToWriteOutsideItsFolder)
{
    const TakeStore store(folder());
    store.newFileURL();
    const QString outside = root.path() + QStringLiteral("/elsewhere.wav");
    EXPECT_FALSE(store.write(outside, "x"));
    // A path that names the folder but climbs out of it with .. is refused as well. The check
    // below shows that nothing landed in deeper.
    EXPECT_FALSE(store.write(folder() + QStringLiteral("/../escape.wav"), "x"));
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(root.path() + QStringLiteral("/deeper/escape.wav")));
}

TEST_F(TakeStoreTest, AFolderThatIsASymlinkIsNotUsed)
{
    const QString target = root.path() + QStringLiteral("/target");
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/deeper")));
    // folder() is itself a symlink to target, which already holds one file.
    ASSERT_TRUE(QFile::link(target, folder()));
    makeFile(target + QStringLiteral("/keep.txt"));

    const TakeStore store(folder());
    const QString path = store.newFileURL();
    // Writing is refused, and clear leaves the target's single file in place, so neither write nor
    // clear follows the link.
    EXPECT_FALSE(store.write(path, "x"));
    store.clear();
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/keep.txt")));
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), 1);
}

TEST_F(TakeStoreTest, AFolderOfAnotherUserIsNotUsed)
{
    // Only root can give the folder to another owner, so the test skips otherwise.
    if (::geteuid() != 0) GTEST_SKIP() << "needs to hand the folder to another user";
    const TakeStore store(folder());
    store.newFileURL();
    ASSERT_EQ(::chown(QFile::encodeName(folder()).constData(), 65534, 65534), 0);
    makeFile(folder() + QStringLiteral("/theirs.wav"));
    EXPECT_FALSE(store.write(store.newFileURL(), "x"));
    store.clear();
    // clear also leaves alone a file in a folder that this user does not own.
    EXPECT_TRUE(QFileInfo::exists(folder() + QStringLiteral("/theirs.wav")));
}

TEST_F(TakeStoreTest, ClearEmptiesTheFolderButKeepsIt)
{
    const TakeStore store(folder());
    ASSERT_TRUE(store.write(store.newFileURL(), "a"));
    // A hidden file and a nested directory tree must go as well as the take.
    makeFile(folder() + QStringLiteral("/.hidden"));
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/sub/deep")));
    makeFile(folder() + QStringLiteral("/sub/deep/file.wav"));
    // A link inside points out of the folder: it goes, what it points at stays.
    const QString outside = root.path() + QStringLiteral("/outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    makeFile(outside + QStringLiteral("/precious.txt"));
    ASSERT_TRUE(QFile::link(outside, folder() + QStringLiteral("/link")));

    store.clear();
    EXPECT_TRUE(QFileInfo(folder()).isDir());
    // The folder itself stays, with every kind of entry gone, hidden and system ones included.
    EXPECT_TRUE(
        QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/precious.txt")));
}

TEST_F(TakeStoreTest, ClearOfAMissingFolderDoesNothing)
{
    const TakeStore store(folder());
    // clear on a folder that was never made must not create it.
    store.clear();
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

TEST(TakeStoreDefaultDirectory, PrefersTheRuntimeFolder)
{
    QProcessEnvironment environment;
    // The trailing slash must not double: the result is NaloTakes directly beneath the runtime
    // folder.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("/run/user/1000/"));
    EXPECT_EQ(TakeStore::defaultDirectory(environment), QStringLiteral("/run/user/1000/NaloTakes"));

    const QString cache =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/NaloTakes");
    // With no XDG_RUNTIME_DIR, or with a relative one, the store falls back to the generic cache
    // location, compared after cleanPath.
    EXPECT_EQ(TakeStore::defaultDirectory(QProcessEnvironment()), QDir::cleanPath(cache));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("relative/run"));
    EXPECT_EQ(TakeStore::defaultDirectory(environment), QDir::cleanPath(cache));
}

// The first call makes a 36-character lowercase UUID and stores it under nalo.installID. The
// second call returns that same value.
TEST(InstallIDTest, MakesStoresAndKeepsALowerCaseUuid)
{
    MemoryDefaultsStore defaults;
    const QString made = InstallID::current(defaults);
    EXPECT_EQ(made.size(), 36);
    EXPECT_EQ(made, made.toLower());
    EXPECT_TRUE(InstallID::isCanonicalUUID(made));
    EXPECT_EQ(defaults.value(QStringLiteral("nalo.installID")).toString(), made);
    EXPECT_EQ(InstallID::current(defaults), made);
}

TEST(InstallIDTest, KeepsAValidStoredValueAndReplacesAnythingElse)
{
    struct Case {
        const char* name;
        QJsonValue stored;
        bool kept;
    };
    // Hyphenated 8-4-4-4-12 hex is kept exactly as stored, upper or mixed case included. Braces,
    // missing or moved hyphens, a non-hex digit, short text and a number are all replaced.
    const Case cases[] = {
        {"upper case", QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"), true},
        {"mixed case", QStringLiteral("0f8fad5b-D9CB-469f-a165-70867728950e"), true},
        {"short text", QStringLiteral("abc"), false},
        {"braces", QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"), false},
        {"no hyphens", QStringLiteral("0f8fad5bd9cb469fa16570867728950e"), false},
        {"hyphen moved", QStringLiteral("0f8fad5-bd9cb-469f-a165-70867728950e"), false},
        {"not hex", QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950g"), false},
        {"a number", QJsonValue(42), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDefaultsStore defaults;
        defaults.setValue(QString(InstallID::key), c.stored);
        const QString id = InstallID::current(defaults);
        if (c.kept) {
            EXPECT_EQ(id, c.stored.toString());
        } else {
            // A replacement is a fresh lowercase canonical UUID, and it is written back under the
            // same key.
            EXPECT_NE(id, c.stored.toString());
            EXPECT_TRUE(InstallID::isCanonicalUUID(id));
            EXPECT_EQ(id, id.toLower());
            EXPECT_EQ(defaults.value(QString(InstallID::key)).toString(), id);
        }
    }
}

}
