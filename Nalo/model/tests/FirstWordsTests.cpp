/*
 * Tests the FirstWords store of kept recordings, rooted in a folder inside a temporary directory
 * that is deleted after each test. The fixture's take() writes a real WAV file to copy from, and
 * touch() plants empty files straight into the store folder so listing can be tested without save.
 * Saving copies takes in order as "position-phraseID.wav" and stops at the first failed copy.
 * Listing filters names strictly and sorts them as text. The tests also cover removal and clearing
 * without following links, and share files, each made in its own UUID-named folder under a root
 * that is not readable by group or others.
 */
#include "FirstWords.h"
#include "WAV.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

class FirstWordsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Declared after dir so that dir is constructed first and its path exists when the store's
    // folder is built.
    FirstWords store{dir.path() + QStringLiteral("/Nalo/First words")};

    // Writes constant samples of 1000 at 16000 Hz; the default 1600 samples make 0.1 seconds. The
    // open result is not checked.
    QString take(const QString& name, qint64 samples = 1600)
    {
        const std::vector<qint16> pcm(size_t(samples), 1000);
        const QString path = dir.path() + u'/' + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(WAV::encode(pcm, 16000));
        return path;
    }
    void touch(const QString& name)
    {
        // The store folder may not exist yet, so it is created before the empty file is written.
        QDir().mkpath(store.folder);
        QFile file(store.folder + u'/' + name);
        file.open(QIODevice::WriteOnly);
    }
};

TEST_F(FirstWordsTest, SavesInPositionOrderAndListsThem)
{
    // Positions start at 1 and follow the list order, giving 1-a.wav and 2-cafe-order.wav.
    ASSERT_TRUE(store.save({{QStringLiteral("a"), take(QStringLiteral("t1.wav"))},
                            {QStringLiteral("cafe-order"), take(QStringLiteral("t2.wav"))}}));
    const QList<FirstWord> expected{{QStringLiteral("a"), store.folder + QStringLiteral("/1-a.wav")},
                                    {QStringLiteral("cafe-order"), store.folder + QStringLiteral("/2-cafe-order.wav")}};
    EXPECT_EQ(store.load(), expected);
}

TEST_F(FirstWordsTest, TheFolderOfKeptTakesIsTheUsersAlone)
{
    ASSERT_TRUE(store.save({{QStringLiteral("a"), take(QStringLiteral("t1.wav"))}}));
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // No group or other permission bit may be set on the store folder.
    EXPECT_EQ(QFileInfo(store.folder).permissions() & others, QFileDevice::Permissions{});
}

TEST_F(FirstWordsTest, SavingAgainReplacesThePositionsFile)
{
    ASSERT_TRUE(store.save({{QStringLiteral("a"), take(QStringLiteral("short.wav"), 100)}}));
    ASSERT_TRUE(store.save({{QStringLiteral("a"), take(QStringLiteral("long.wav"), 900)}}));
    // A 44-byte header plus 2 bytes per sample gives 1844 bytes for 900 samples, against 244 for
    // the first save, so the second save overwrote the file.
    EXPECT_EQ(QFileInfo(store.folder + QStringLiteral("/1-a.wav")).size(), 44 + 2 * 900);
}

TEST_F(FirstWordsTest, AFailedCopyStopsTheRest)
{
    // The second source does not exist, so "a" is copied, "b" fails and "c" is never attempted,
    // which leaves one listed word.
    const auto saved = store.save({{QStringLiteral("a"), take(QStringLiteral("t1.wav"))},
                                   {QStringLiteral("b"), dir.path() + QStringLiteral("/missing.wav")},
                                   {QStringLiteral("c"), take(QStringLiteral("t3.wav"))}});
    EXPECT_FALSE(saved);
    EXPECT_EQ(store.load().size(), 1);
}

TEST_F(FirstWordsTest, ListingKeepsOnlyExactWavNamesWithAHyphen)
{
    // "1-.wav" is kept with an empty ID, the ID is everything after the first hyphen, and names
    // with no hyphen, an uppercase .WAV or another extension are skipped.
    for (const char* name : {"1-.wav", "take.wav", "2-x.WAV", "3-y.m4a", "10-ten.wav", "2-two.wav", "1-cafe-order.wav"})
        touch(QString::fromUtf8(name));
    QStringList ids;
    for (const FirstWord& word : store.load())
        ids.append(word.phraseID);
    // "10-" sorts before "2-": the names are compared as text.
    EXPECT_EQ(ids,
              (QStringList{QString(), QStringLiteral("cafe-order"), QStringLiteral("ten"), QStringLiteral("two")}));
}

TEST_F(FirstWordsTest, AMissingFolderListsNothing)
{
    // Nothing was saved, so the folder was never created, and listing it must not fail.
    EXPECT_TRUE(store.load().isEmpty());
}

TEST_F(FirstWordsTest, RemoveAndClear)
{
    ASSERT_TRUE(store.save({{QStringLiteral("a"), take(QStringLiteral("t1.wav"))},
                            {QStringLiteral("b"), take(QStringLiteral("t2.wav"))}}));
    ASSERT_TRUE(store.remove(store.load().first()));
    EXPECT_EQ(store.load().size(), 1);
    // That file was removed just above, so removing it again reports failure; clear then deletes
    // the folder itself.
    EXPECT_FALSE(store.remove(FirstWord{QStringLiteral("a"), store.folder + QStringLiteral("/1-a.wav")}));
    ASSERT_TRUE(store.clear());
    EXPECT_FALSE(QFileInfo::exists(store.folder));
}

TEST_F(FirstWordsTest, ShareFilesNeverOverwriteEachOther)
{
    const QString root = dir.path() + QStringLiteral("/NaloShare-NaloTakes");
    const QStringList takes{take(QStringLiteral("t1.wav")), take(QStringLiteral("t2.wav"))};
    // Two calls with the same takes must land in separate folders so that neither file overwrites
    // the other.
    const auto first = FirstWords::makeShareFile(takes, root);
    const auto second = FirstWords::makeShareFile(takes, root);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(QFileInfo(*first).absolutePath(), QFileInfo(*second).absolutePath());
    EXPECT_EQ(QFileInfo(*first).fileName(), QStringLiteral("My first Japanese, with Amvi.m4a"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(QFileInfo(QFileInfo(*first).absolutePath()).fileName())
                    .hasMatch());
    EXPECT_GT(QFileInfo(*first).size(), 0);
    EXPECT_EQ(QFileInfo(root).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    // removeParentFolder deletes only the first share's folder, leaving the second share's file in
    // place.
    ASSERT_TRUE(removeParentFolder(*first));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(*first).absolutePath()));
    EXPECT_TRUE(QFileInfo::exists(*second));
}

TEST_F(FirstWordsTest, AShareRootThatIsALinkIsRefused)
{
    QDir().mkpath(dir.path() + QStringLiteral("/elsewhere"));
    const QString root = dir.path() + QStringLiteral("/NaloShare-NaloTakes");
    // The share root is a symlink to another folder, so makeShareFile must refuse it and write
    // nothing through it.
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/elsewhere"), root));
    EXPECT_FALSE(FirstWords::makeShareFile({take(QStringLiteral("t1.wav"))}, root));
    EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/elsewhere")).isEmpty());
}

TEST_F(FirstWordsTest, RemovingAFolderNeverFollowsALink)
{
    QDir().mkpath(dir.path() + QStringLiteral("/kept"));
    touch(QStringLiteral("1-a.wav"));
    // The link inside the store folder points outside it; clear must delete the link without
    // deleting what it points to.
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/kept"), store.folder + QStringLiteral("/link")));
    QFile keep(dir.path() + QStringLiteral("/kept/precious"));
    keep.open(QIODevice::WriteOnly);
    keep.close();
    ASSERT_TRUE(store.clear());
    EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/kept/precious")));
}

}
