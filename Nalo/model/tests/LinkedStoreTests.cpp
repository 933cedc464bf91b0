#include "FileUserDefaults.h"
#include "ProgressStore.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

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
     }},
    {"settings", "amvi", "defaults.json", R"({"nalo.onboarded": true})",
     [](const QString& path) { return FileUserDefaults(path).object(QStringLiteral("nalo.onboarded")).has_value(); },
     [](const QString& path) {
         FileUserDefaults defaults(path);
         defaults.setBool(QStringLiteral("nalo.firstCoffeeSkipped"), true);
     },
     [](const QString& path) {
         return FileUserDefaults(path).object(QStringLiteral("nalo.firstCoffeeSkipped")).has_value();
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

INSTANTIATE_TEST_SUITE_P(Stores, LinkedStore, ::testing::ValuesIn(stores),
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
