#include "FileUserDefaults.h"
#include "ProgressStore.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

// The learner's stores never read or write through a link planted at their file or at
// their folder: what a link points to is not theirs to read, overwrite or chmod.
namespace {

struct Store {
    const char* name;
    const char* folder;  // the store's own folder
    const char* file;
    QByteArray sample;                  // a file of the store's kind, with something in it
    bool (*sees)(const QString& path);  // the store made at `path` holds what the sample holds
    void (*save)(const QString& path);  // the store made at `path` writes something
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
     }},
    {"settings", "amvi", "defaults.json", R"({"nalo.onboarded": true})",
     [](const QString& path) { return FileUserDefaults(path).object(QStringLiteral("nalo.onboarded")).has_value(); },
     [](const QString& path) { FileUserDefaults(path).setBool(QStringLiteral("nalo.firstCoffeeSkipped"), true); }},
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

class PlantedLink : public ::testing::TestWithParam<Store> {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.filePath(QString::fromLatin1(GetParam().folder)); }
    QString path() const { return folder() + u'/' + QString::fromLatin1(GetParam().file); }
    QString elsewhere() const { return dir.filePath(QStringLiteral("elsewhere")); }
};

TEST_P(PlantedLink, AtTheFileIsNeitherReadNorWrittenThroughButReplaced)
{
    const QString victim = elsewhere() + QStringLiteral("/victim.json");
    writeFile(victim, GetParam().sample);
    ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0644), 0);
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(QFile::link(victim, path()));

    EXPECT_FALSE(GetParam().sees(path()));
    GetParam().save(path());

    EXPECT_EQ(readFile(victim), GetParam().sample);
    EXPECT_EQ(modeOf(victim) & 07777, 0644u);
    EXPECT_TRUE(S_ISREG(modeOf(path()))) << "the link is replaced by the store's own file";
    EXPECT_EQ(modeOf(path()) & 07777, 0600u);
}

TEST_P(PlantedLink, AtTheFolderIsNeitherReadNorWrittenThrough)
{
    const QString planted = elsewhere() + u'/' + QString::fromLatin1(GetParam().file);
    writeFile(planted, GetParam().sample);
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere()).constData(), 0755), 0);
    ASSERT_TRUE(QFile::link(elsewhere(), folder()));

    EXPECT_FALSE(GetParam().sees(path()));
    GetParam().save(path());

    EXPECT_EQ(QDir(elsewhere()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QString::fromLatin1(GetParam().file)});
    EXPECT_EQ(readFile(planted), GetParam().sample);
    EXPECT_EQ(modeOf(elsewhere()) & 07777, 0755u);
    EXPECT_TRUE(S_ISLNK(modeOf(folder())));
}

INSTANTIATE_TEST_SUITE_P(Stores, PlantedLink, ::testing::ValuesIn(stores),
                         [](const auto& info) { return std::string(info.param.name); });

}
