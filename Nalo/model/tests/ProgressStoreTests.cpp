/*
 * Exercises ProgressStore against a real temporary folder. A missing file loads as empty progress,
 * and saves are compact JSON with sorted keys and private permissions. Undecodable files are
 * renamed aside under a time-stamped name before normal saving resumes, and a file that cannot be
 * set aside turns saving off. Each test builds a fresh store from the fixture's path, so only the
 * file on disk carries over between calls. Old unit indexes become unit IDs only when the store is
 * given the course's unit list.
 */
#include "ProgressStore.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Lists set-aside copies in name order, so a test can count how many copies a load produced.
QStringList corruptNames(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("progress.corrupt-*")}, QDir::Files, QDir::Name);
}

// The lessons are given out of order so that the sorted order of the saved file can be checked.
LearnerProgress someProgress()
{
    LearnerProgress progress;
    progress.completedLessons = {QStringLiteral("cafe-2"), QStringLiteral("cafe-1")};
    progress.openedUnits = {QStringLiteral("unit-b")};
    progress.recordSay(QStringLiteral("p-water"), true, Date{700000000}, Calendar{});
    return progress;
}

class ProgressStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path() + QStringLiteral("/Nalo"); }
    // A new store value is built on each call. Its path lies in a Nalo subfolder that does not
    // exist before the first save, and its second member is left empty, so no unit IDs are known.
    ProgressStore store() const { return {folder() + QStringLiteral("/progress.json"), {}}; }
};

TEST_F(ProgressStoreTest, NoFileGivesEmptyProgressThatMaySave)
{
    // Here ok means a later save is allowed, not that a file existed.
    const auto loaded = store().load();
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.progress, LearnerProgress{});
}

TEST_F(ProgressStoreTest, SavesWithSortedKeysAndReadsBack)
{
    ASSERT_TRUE(store().save(someProgress()));
    const QByteArray bytes = readFile(store().url);
    // No newline means the file is written compact, not indented.
    EXPECT_FALSE(bytes.contains('\n'));
    // "completedLessons" before "days" shows that keys are sorted, and "cafe-1" before "cafe-2"
    // shows that set entries are sorted too.
    EXPECT_LT(bytes.indexOf("\"completedLessons\""), bytes.indexOf("\"days\""));
    EXPECT_LT(bytes.indexOf("\"cafe-1\""), bytes.indexOf("\"cafe-2\""));
    const auto loaded = store().load();
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.progress, someProgress());
}

TEST_F(ProgressStoreTest, SaveMakesTheFolderAgain)
{
    ASSERT_TRUE(store().save(someProgress()));
    // Removing the whole folder checks that save creates missing parent folders again.
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    ASSERT_TRUE(store().save(someProgress()));
    EXPECT_TRUE(QFileInfo::exists(store().url));
}

TEST_F(ProgressStoreTest, TheFolderItMakesIsTheUsersAlone)
{
    ASSERT_TRUE(store().save(someProgress()));
    // Any group or other permission bit on the created folder fails the test.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(folder()).permissions() & others, QFileDevice::Permissions{});
}

// Under any umask, in a folder of ours that was left open to others.
TEST_F(ProgressStoreTest, TheFileIsTheUsersAloneWhateverTheUmask)
{
    // Under umask 000 new files would be open to everyone unless save sets their modes itself, and
    // 022 is the common mask. Both must still give a 0600 file and a 0700 folder.
    for (const mode_t mask : {mode_t(000), mode_t(022)}) {
        SCOPED_TRACE(mask);
        ASSERT_TRUE(QDir().mkpath(folder()));
        // The folder is first opened to 0755, so save must also tighten a folder that already
        // exists.
        ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0755), 0);
        const mode_t previous = ::umask(mask);
        const auto saved = store().save(someProgress());
        ::umask(previous);
        ASSERT_TRUE(saved);
        struct stat file {};
        struct stat directory {};
        ASSERT_EQ(::stat(QFile::encodeName(store().url).constData(), &file), 0);
        ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &directory), 0);
        EXPECT_EQ(file.st_mode & 07777, 0600u);
        EXPECT_EQ(directory.st_mode & 07777, 0700u);
        // Removing the file makes the next mask's save create it anew instead of reusing its mode.
        ASSERT_TRUE(QFile::remove(store().url));
    }
}

TEST_F(ProgressStoreTest, AFolderInThePlaceOfTheFileIsUnreadableAndLeftAlone)
{
    // A folder at the file's path cannot be read: load reports not ok, leaves the folder in place
    // and makes no set-aside copy.
    QDir().mkpath(store().url);
    const auto loaded = store().load();
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.progress, LearnerProgress{});
    EXPECT_TRUE(QFileInfo(store().url).isDir());
    EXPECT_TRUE(corruptNames(folder()).isEmpty());
}

TEST_F(ProgressStoreTest, UndecodableFilesAreSetAsideAndTheRunSavesNormally)
{
    // An empty body, a field of the wrong type, a non-object and text that is not JSON are all
    // handled the same way.
    const QByteArray bodies[] = {"", "{\"days\": [], \"deck\": 3}", "[1, 2, 3]", "not json"};
    for (const QByteArray& body : bodies) {
        SCOPED_TRACE(body.constData());
        QDir(folder()).removeRecursively();
        writeFile(store().url, body);
        const auto loaded = store().load();
        // Once the bad file is moved aside, load reports ok with empty progress, so the run may
        // save to the freed path.
        EXPECT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.progress, LearnerProgress{});
        EXPECT_FALSE(QFileInfo::exists(store().url));
        const QStringList aside = corruptNames(folder());
        ASSERT_EQ(aside.size(), 1);
        // The set-aside name is progress.corrupt- followed by eight digits, a dash, six digits and
        // .json.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^progress\\.corrupt-\\d{8}-\\d{6}\\.json$"))
                        .match(aside.first())
                        .hasMatch())
            << aside.first().toStdString();
        EXPECT_EQ(readFile(folder() + u'/' + aside.first()), body);
    }
}

TEST_F(ProgressStoreTest, SetAsideNamesCountUpWithinOneSecond)
{
    const QDateTime fixed(QDate(2025, 3, 7), QTime(9, 5, 2));
    // A fixed clock makes every quarantine call see the same second, which forces the names to
    // collide.
    const auto clock = [&] { return fixed; };
    writeFile(store().url, "x");
    EXPECT_EQ(ProgressStore::quarantine(store().url, clock),
              folder() + QStringLiteral("/progress.corrupt-20250307-090502.json"));
    writeFile(store().url, "y");
    // When the stamped name is taken, a counter starting at 2 is appended before .json.
    EXPECT_EQ(ProgressStore::quarantine(store().url, clock),
              folder() + QStringLiteral("/progress.corrupt-20250307-090502-2.json"));
    writeFile(store().url, "z");
    EXPECT_EQ(ProgressStore::quarantine(store().url, clock),
              folder() + QStringLiteral("/progress.corrupt-20250307-090502-3.json"));
    // The second copy still holds the second body, so a later set-aside never writes over an
    // earlier one.
    EXPECT_EQ(readFile(folder() + QStringLiteral("/progress.corrupt-20250307-090502-2.json")), QByteArray("y"));
}

TEST_F(ProgressStoreTest, AnUndecodableFileThatCannotBeSetAsideTurnsSavingOff)
{
    // A name so long that no set-aside name fits the file system.
    ProgressStore longStore{folder() + u'/' + QString(240, u'p') + QStringLiteral(".json"), {}};
    // The file cannot be renamed aside, so load reports not ok, which keeps saving off, and the
    // undecodable bytes stay untouched.
    writeFile(longStore.url, "{broken");
    const auto loaded = longStore.load();
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(readFile(longStore.url), QByteArray("{broken"));
}

TEST_F(ProgressStoreTest, OldUnitNumbersBecomeUnitIDsWhenTheCourseIsKnown)
{
    // Old files store openedUnits as numbers, which are indexes into the course's unit list.
    const QByteArray old = R"({"days": ["2025-01-01"], "deck": {"cards": {}}, "openedUnits": [0, 2, 9]})";
    writeFile(store().url, old);
    ProgressStore withUnits = store();
    withUnits.unitIDs = {QStringLiteral("u1"), QStringLiteral("u2"), QStringLiteral("u3")};
    const auto migrated = withUnits.load();
    ASSERT_TRUE(migrated.ok);
    // Index 9 lies beyond the three known units and is dropped, while 0 and 2 map to u1 and u3.
    EXPECT_EQ(migrated.progress.openedUnits, (QSet<QString>{QStringLiteral("u1"), QStringLiteral("u3")}));
    EXPECT_TRUE(migrated.progress.legacyOpenedUnitIndexes.isEmpty());

    // Without unit IDs the indexes are kept in legacyOpenedUnitIndexes, and openedUnits stays
    // empty.
    const auto kept = store().load();
    ASSERT_TRUE(kept.ok);
    EXPECT_TRUE(kept.progress.openedUnits.isEmpty());
    EXPECT_EQ(kept.progress.legacyOpenedUnitIndexes, (QSet<qint64>{0, 2, 9}));
}

TEST_F(ProgressStoreTest, WithoutAPlaceNothingLoadsOrSaves)
{
    // An empty path means there is no place: load is not ok and save fails.
    ProgressStore nowhere{{}, {}};
    EXPECT_FALSE(nowhere.load().ok);
    EXPECT_FALSE(nowhere.save(someProgress()));
}

TEST_F(ProgressStoreTest, ResetDeletesTheFileAndIgnoresAMissingOne)
{
    ASSERT_TRUE(store().save(someProgress()));
    store().reset();
    EXPECT_FALSE(QFileInfo::exists(store().url));
    // A second reset, with the file already gone, must pass without error.
    store().reset();
}

TEST_F(ProgressStoreTest, StandardPlaceIsInTheDataFolder)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + QStringLiteral("/data"));
    // Resolving the standard path also creates the data folder.
    EXPECT_EQ(ProgressStore::standard(environment), dir.path() + QStringLiteral("/data/Nalo/progress.json"));
    EXPECT_TRUE(QFileInfo(dir.path() + QStringLiteral("/data")).isDir());

    writeFile(dir.path() + QStringLiteral("/plain-file"), "x");
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + QStringLiteral("/plain-file/data"));
    // When XDG_DATA_HOME runs through a plain file, the folder cannot be made and no place is
    // returned.
    EXPECT_EQ(ProgressStore::standard(environment), std::nullopt);
}

}
