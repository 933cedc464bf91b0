#include "FileUserDefaults.h"
#include "ProgressStore.h"
#include "TestFiles.h"
#include "TestMounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

// The learner's stores read and save through a link the learner made at their file or at
// their folder (a dotfile manager's, a folder kept on another disk): the link stays, and
// what it leads to is what is read and replaced.
namespace {

struct Store {
    const char* name;
    const char* folder;  // the store's own folder
    const char* file;
    QByteArray sample;                      // a file of the store's kind, with something in it
    bool (*sees)(const QString& path);      // the store made at `path` holds what the sample holds
    void (*save)(const QString& path);      // the store made at `path` writes something
    bool (*seesSaved)(const QString& path);  // the store made at `path` holds what save wrote
    // A run on the store at `path` as the program makes one: it reads the file, then
    // changes one thing. False when the run took the file for one it must not save over
    // (and so, for the progress, says at once that progress can't be saved).
    bool (*runMaySave)(const QString& path);
    const char* asideName;  // the name pattern of a file that doesn't parse, once set aside
    // One run on the store at `path`: it reads the file, `away` runs, it saves a change,
    // `back` runs, and it saves another. Whether each save was kept, by the store's word.
    std::pair<bool, bool> (*saveAcross)(const QString& path, const std::function<void()>& away,
                                        const std::function<void()>& back);
};

const Store stores[] = {
    {"progress", "Nalo", "progress.json",
     R"({"completedLessons": ["cafe-1"], "days": [], "deck": {"cards": {}}, "openedUnits": []})",
     [](const QString& path) {
         return ProgressStore{path, {}}.load().progress.completedLessons.contains(QStringLiteral("cafe-1"));
     },
     [](const QString& path) {
         LearnerProgress progress;
         progress.completedLessons = {QStringLiteral("hotel-3")};
         (void)ProgressStore{path, {}}.save(progress);
     },
     [](const QString& path) {
         return ProgressStore{path, {}}.load().progress.completedLessons.contains(QStringLiteral("hotel-3"));
     },
     // The app model saves only when the load said it may.
     [](const QString& path) {
         ProgressStore store{path, {}};
         if (!store.load().ok) return false;
         LearnerProgress progress;
         progress.completedLessons = {QStringLiteral("hotel-3")};
         (void)store.save(progress);
         return true;
     },
     "progress.corrupt-*.json",
     [](const QString& path, const std::function<void()>& away, const std::function<void()>& back) {
         ProgressStore store{path, {}};
         LearnerProgress progress = store.load().progress;
         away();
         progress.completedLessons.insert(QStringLiteral("hotel-3"));
         const bool first = store.save(progress).has_value();
         back();
         progress.completedLessons.insert(QStringLiteral("hotel-4"));
         return std::pair{first, store.save(progress).has_value()};
     }},
    {"settings", "amvi", "defaults.json", R"({"nalo.onboarded": true})",
     [](const QString& path) { return FileUserDefaults(path).object(QStringLiteral("nalo.onboarded")).has_value(); },
     [](const QString& path) {
         FileUserDefaults defaults(path);
         defaults.setBool(QStringLiteral("nalo.firstCoffeeSkipped"), true);
     },
     [](const QString& path) {
         return FileUserDefaults(path).object(QStringLiteral("nalo.firstCoffeeSkipped")).has_value();
     },
     // Settings that can't be saved are still kept for the run.
     [](const QString& path) {
         FileUserDefaults defaults(path);
         defaults.setBool(QStringLiteral("nalo.firstCoffeeSkipped"), true);
         EXPECT_TRUE(defaults.boolValue(QStringLiteral("nalo.firstCoffeeSkipped")));
         return FileUserDefaults(path).object(QStringLiteral("nalo.firstCoffeeSkipped")).has_value();
     },
     "defaults.unreadable-*.json",
     [](const QString& path, const std::function<void()>& away, const std::function<void()>& back) {
         FileUserDefaults defaults(path);
         away();
         defaults.setBool(QStringLiteral("nalo.firstCoffeeSkipped"), true);
         const bool first = !defaults.savingFails();
         back();
         defaults.setBool(QStringLiteral("nalo.micSheetSeen"), true);
         return std::pair{first, !defaults.savingFails()};
     }},
};

void PrintTo(const Store& store, std::ostream* out)
{
    *out << store.name;
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class LinkedStore : public ::testing::TestWithParam<Store> {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.filePath(QString::fromLatin1(GetParam().folder)); }
    QString file() const { return QString::fromLatin1(GetParam().file); }
    QString path() const { return folder() + u'/' + file(); }
    QString elsewhere() const { return dir.filePath(QStringLiteral("elsewhere")); }
};

// A relative link to a link to the file, as dotfile managers make them.
TEST_P(LinkedStore, AtTheFileIsReadAndSavedThroughAndKept)
{
    const QString kept = elsewhere() + QStringLiteral("/kept/") + file();
    writeFile(kept, GetParam().sample);
    ASSERT_TRUE(QFile::link(kept, elsewhere() + QStringLiteral("/step.json")));
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QString relative = QStringLiteral("../elsewhere/step.json");
    ASSERT_EQ(::symlink(QFile::encodeName(relative).constData(), QFile::encodeName(path()).constData()), 0);

    EXPECT_TRUE(GetParam().sees(path()));
    GetParam().save(path());

    EXPECT_TRUE(GetParam().seesSaved(path()));
    EXPECT_EQ(QFile::symLinkTarget(path()), elsewhere() + QStringLiteral("/step.json")) << "the link stays";
    EXPECT_TRUE(S_ISLNK(modeOf(elsewhere() + QStringLiteral("/step.json"))));
    EXPECT_TRUE(S_ISREG(modeOf(kept)));
    EXPECT_NE(readFile(kept), GetParam().sample);
    EXPECT_EQ(modeOf(kept) & 07777, 0600u);
    EXPECT_EQ(entries(folder()), QStringList{file()});
    EXPECT_EQ(entries(elsewhere() + QStringLiteral("/kept")), QStringList{file()});
}

TEST_P(LinkedStore, AtTheFolderIsReadAndSavedThroughAndKeptAndTheFolderClosedUp)
{
    const QString linked = elsewhere() + u'/' + file();
    writeFile(linked, GetParam().sample);
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere()).constData(), 0755), 0);
    ASSERT_TRUE(QFile::link(elsewhere(), folder()));

    EXPECT_TRUE(GetParam().sees(path()));
    GetParam().save(path());

    EXPECT_TRUE(GetParam().seesSaved(path()));
    EXPECT_TRUE(S_ISLNK(modeOf(folder())));
    EXPECT_EQ(entries(elsewhere()), QStringList{file()});
    EXPECT_NE(readFile(linked), GetParam().sample);
    EXPECT_EQ(modeOf(elsewhere()) & 07777, 0700u) << "a folder of the learner's left open to others is closed up";
}

TEST_P(LinkedStore, ThatLeadsNowhereWritableSavesNothing)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QString missing = elsewhere() + QStringLiteral("/gone/") + file();
    ASSERT_TRUE(QFile::link(missing, path()));

    GetParam().save(path());

    EXPECT_FALSE(GetParam().seesSaved(path()));
    EXPECT_TRUE(S_ISLNK(modeOf(path())));
    EXPECT_FALSE(QFileInfo::exists(elsewhere()));
    EXPECT_EQ(entries(folder()), QStringList{file()});
}

// A file the learner keeps elsewhere that doesn't parse is set aside where it is, as a
// file of theirs standing at the store's own place would be; the link stays, and what is
// saved next reaches their file.
TEST_P(LinkedStore, WhoseFileDoesNotParseHasThatFileSetAsideAndTheLinkKept)
{
    const QString kept = elsewhere() + u'/' + file();
    writeFile(kept, "{not json");
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(QFile::link(kept, path()));

    EXPECT_FALSE(GetParam().sees(path()));

    EXPECT_EQ(QFile::symLinkTarget(path()), kept) << "the link stays";
    EXPECT_EQ(entries(folder()), QStringList{file()}) << "nothing is set aside beside the link";
    const QStringList aside = QDir(elsewhere()).entryList({QString::fromLatin1(GetParam().asideName)}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << entries(elsewhere()).join(u' ').toStdString();
    EXPECT_EQ(readFile(elsewhere() + u'/' + aside.first()), QByteArray("{not json"));
    // The link leads to a file again at once: a run that ends before it saves anything
    // leaves no link to nowhere for the next one.
    EXPECT_TRUE(S_ISREG(modeOf(kept)));
    EXPECT_TRUE(GetParam().runMaySave(path()));

    GetParam().save(path());
    EXPECT_TRUE(GetParam().seesSaved(path()));
    EXPECT_TRUE(S_ISLNK(modeOf(path())));
    EXPECT_TRUE(S_ISREG(modeOf(kept)));
    EXPECT_EQ(entries(elsewhere()).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Stores, LinkedStore, ::testing::ValuesIn(stores),
                         [](const auto& info) { return std::string(info.param.name); });

// Links that lead to nothing: the disk they lead to isn't mounted, or the file was moved.
struct DeadLink {
    const char* name;
    bool atFolder;    // the link stands at the store's folder, else at its file
    bool mountPoint;  // the folder the link leads into is there, empty (a disk's mount point)
};

const DeadLink deadLinks[] = {
    {"AtTheFileIntoAMissingFolder", false, false},
    {"AtTheFileIntoAnEmptyMountPoint", false, true},
    {"AtTheFolderIntoAMissingFolder", true, false},
    {"AtTheFolderIntoAnEmptyMountPoint", true, true},
};

void PrintTo(const DeadLink& link, std::ostream* out)
{
    *out << link.name;
}

class DeadLinkedStore : public ::testing::TestWithParam<std::tuple<Store, DeadLink>> {
protected:
    QTemporaryDir dir;
    const Store& store() const { return std::get<0>(GetParam()); }
    const DeadLink& link() const { return std::get<1>(GetParam()); }
    QString folder() const { return dir.filePath(QString::fromLatin1(store().folder)); }
    QString path() const { return folder() + u'/' + QString::fromLatin1(store().file); }
    QString disk() const { return dir.filePath(QStringLiteral("disk")); }
    // What the link names: in the disk when it is mounted, else in a folder that isn't there.
    QString linked() const
    {
        const QString root = link().mountPoint ? disk() : disk() + QStringLiteral("/gone");
        return root + u'/' + QString::fromLatin1(link().atFolder ? store().folder : store().file);
    }
};

// A link that leads to no file is a file that can't be read, not a new learner's: nothing
// is written through it this run (a file made in an empty mount point would be hidden
// again once the disk is mounted), the link stays, and the next run reads through it.
TEST_P(DeadLinkedStore, IsUnreadableSavesNothingThroughItAndStays)
{
    if (link().mountPoint) { ASSERT_TRUE(QDir().mkpath(disk())); }
    if (!link().atFolder) { ASSERT_TRUE(QDir().mkpath(folder())); }
    const QString at = link().atFolder ? folder() : path();
    ASSERT_TRUE(QFile::link(linked(), at));

    EXPECT_FALSE(store().runMaySave(path()));

    EXPECT_EQ(QFile::symLinkTarget(at), linked()) << "the link stays";
    QStringList there{QString::fromLatin1(store().folder)};
    if (link().mountPoint) there.append(QStringLiteral("disk"));
    there.sort();
    EXPECT_EQ(entries(dir.path()), there) << "no folder is made on the way to the link's file";
    if (link().mountPoint) { EXPECT_EQ(entries(disk()), QStringList{}) << "nothing is made in the mount point"; }
    if (!link().atFolder) { EXPECT_EQ(entries(folder()), QStringList{QString::fromLatin1(store().file)}); }

    // The disk is back: the next run reads the learner's file through the same link.
    writeFile(link().atFolder ? linked() + u'/' + QString::fromLatin1(store().file) : linked(), store().sample);
    EXPECT_TRUE(store().sees(path()));
    EXPECT_TRUE(store().runMaySave(path()));
    EXPECT_TRUE(S_ISLNK(modeOf(at)));
}

INSTANTIATE_TEST_SUITE_P(Stores, DeadLinkedStore, ::testing::Combine(::testing::ValuesIn(stores), ::testing::ValuesIn(deadLinks)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// A link at the store's file, or at its folder, leads to the folder `kept` (on a disk of
// its own, say). The store's run reads through the link; the folder `kept` then names is
// another, empty one for a while (the disk gone and its mount point left), and then the
// first again (the disk back). What the run saves while the other folder is there goes
// nowhere: a file made there would be hidden once the disk is back, and read in place of
// the learner's by a start without the disk. The run says so, and its next save, once the
// folder is back, reaches the learner's file.
void saveAcrossAFolderThatGoes(const Store& store, const QString& path, bool atFolder, const QString& kept,
                               const std::function<void()>& away, const std::function<void()>& back)
{
    const QString file = QFileInfo(path).fileName();
    const QString folder = QFileInfo(path).absolutePath();
    writeFile(kept + u'/' + file, store.sample);
    if (atFolder) {
        ASSERT_TRUE(QFile::link(kept, folder));
    } else {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::link(kept + u'/' + file, path));
    }

    const auto [whileAway, onceBack] = store.saveAcross(path, away, [&] {
        EXPECT_EQ(entries(kept), QStringList{}) << "nothing is written into the folder in its place";
        back();
    });

    EXPECT_FALSE(whileAway) << "the store says that it could not save";
    EXPECT_TRUE(onceBack);
    EXPECT_TRUE(store.seesSaved(path));
    EXPECT_EQ(entries(kept), QStringList{file});
}

struct LinkAt {
    const char* name;
    bool atFolder;
};

const LinkAt linksAt[] = {{"AtTheFile", false}, {"AtTheFolder", true}};

void PrintTo(const LinkAt& link, std::ostream* out)
{
    *out << link.name;
}

class LinkedStoreWhoseFolderGoes : public ::testing::TestWithParam<std::tuple<Store, LinkAt>> {
protected:
    QTemporaryDir dir;
    const Store& store() const { return std::get<0>(GetParam()); }
    bool atFolder() const { return std::get<1>(GetParam()).atFolder; }
    QString path() const
    {
        return dir.filePath(QString::fromLatin1(store().folder)) + u'/' + QString::fromLatin1(store().file);
    }
};

// The folder moved away and an empty one made at its path, as a disk's mount point is
// left when the disk goes.
TEST_P(LinkedStoreWhoseFolderGoes, SavesNothingIntoTheFolderInItsPlaceAndAgainOnceItIsBack)
{
    const QString kept = dir.filePath(QStringLiteral("disk/kept"));
    const QString away = dir.filePath(QStringLiteral("disk/away"));
    saveAcrossAFolderThatGoes(
        store(), path(), atFolder(), kept,
        [&] { ASSERT_TRUE(QDir().rename(kept, away) && QDir().mkdir(kept)); },
        [&] { ASSERT_TRUE(QDir().rmdir(kept) && QDir().rename(away, kept)); });
}

const auto storeAndLinkName = [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
};

INSTANTIATE_TEST_SUITE_P(Stores, LinkedStoreWhoseFolderGoes,
                         ::testing::Combine(::testing::ValuesIn(stores), ::testing::ValuesIn(linksAt)),
                         storeAndLinkName);

// In a process of its own: it mounts. A disk (a folder mounted at another path) that is
// unmounted while the program runs, and mounted again.
class LinkedStoreWhoseDiskGoes : public LinkedStoreWhoseFolderGoes {};

TEST_P(LinkedStoreWhoseDiskGoes, SavesNothingIntoItsMountPointAndAgainOnceItIsBack)
{
    const QString real = dir.filePath(QStringLiteral("real"));
    const QString disk = dir.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(real) && QDir().mkpath(disk));
    if (const QString why = TestMounts::bind(real, disk); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    saveAcrossAFolderThatGoes(
        store(), path(), atFolder(), disk, [&] { ASSERT_EQ(TestMounts::unmount(disk), QString()); },
        [&] { ASSERT_EQ(TestMounts::bind(real, disk), QString()); });
    EXPECT_EQ(TestMounts::unmount(disk), QString());
}

INSTANTIATE_TEST_SUITE_P(Stores, LinkedStoreWhoseDiskGoes,
                         ::testing::Combine(::testing::ValuesIn(stores), ::testing::ValuesIn(linksAt)),
                         storeAndLinkName);

// In a process of its own: it mounts. A file of the learner's behind a link that doesn't
// parse, on a disk with no room left: the fresh file that would take its place can't be
// written, so it stays where it is, under its name (a link to no file would be taken for
// a disk out of reach at every later start), and the run saves nothing. Once there is
// room, the next run sets it aside and goes on with a fresh file.
class LinkedStoreOnAFullDisk : public LinkedStore {};

TEST_P(LinkedStoreOnAFullDisk, KeepsABrokenFileUnderItsNameUntilThereIsRoomForAFreshOne)
{
    const QString disk = elsewhere();
    ASSERT_TRUE(QDir().mkpath(disk) && QDir().mkpath(folder()));
    if (const QString why = TestMounts::tmpfs(disk, 64 * 1024); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QString kept = disk + u'/' + file();
    writeFile(kept, "{not json");
    ASSERT_TRUE(QFile::link(kept, path()));
    TestMounts::fill(disk);

    EXPECT_FALSE(GetParam().runMaySave(path()));
    EXPECT_EQ(readFile(kept), QByteArray("{not json"));
    QStringList there{file(), QStringLiteral("filler")};
    there.sort();
    EXPECT_EQ(entries(disk), there) << "nothing set aside, no fresh file left";
    EXPECT_EQ(QFile::symLinkTarget(path()), kept);

    ASSERT_TRUE(QFile::remove(disk + QStringLiteral("/filler")));
    EXPECT_TRUE(GetParam().runMaySave(path()));
    EXPECT_TRUE(S_ISREG(modeOf(kept)));
    EXPECT_EQ(QDir(disk).entryList({QString::fromLatin1(GetParam().asideName)}, QDir::Files).size(), 1);
    EXPECT_EQ(TestMounts::unmount(disk), QString());
}

INSTANTIATE_TEST_SUITE_P(Stores, LinkedStoreOnAFullDisk, ::testing::ValuesIn(stores),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LinkedStore, AProgressStoreThatCantSaveThroughItsLinkSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Nalo/progress.json"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Nalo"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone/progress.json")), path));
    EXPECT_FALSE((ProgressStore{path, {}}.save(LearnerProgress{})));
}

}
