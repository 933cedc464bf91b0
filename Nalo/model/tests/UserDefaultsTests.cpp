/*
 * Tests the user-defaults stores. FileUserDefaults keeps typed entries (booleans, bytes, dates,
 * string arrays, JSON) in a private JSON file, reads them back after reopening and keeps the kinds
 * apart. Before writing, it sets aside a file that is not a JSON object, and it reports failure
 * instead of writing when it cannot. MemoryUserDefaults pins down how values of other kinds read
 * as booleans and string arrays, and the install identifier is checked to persist under its key.
 */
#include "FileUserDefaults.h"
#include "InstallID.h"
#include "MemoryUserDefaults.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FileUserDefaultsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The amvi folder does not exist yet, so the first write must create it.
    QString path() const { return dir.path() + QStringLiteral("/amvi/defaults.json"); }
};

TEST_F(FileUserDefaultsTest, KeepsEveryKindAcrossReopening)
{
    {
        // The inner scope destroys the store before reopening, so the reopened store sees only
        // what reached the file.
        FileUserDefaults defaults(path());
        defaults.setBool(QStringLiteral("flag"), false);
        defaults.setData(QStringLiteral("bytes"), QByteArray("{\"speech\":\"agreed\"}"));
        // A fractional date checks that the part below a second survives the round trip.
        defaults.setDate(QStringLiteral("moment"), Date{767000000.25});
        // The order b, a is kept: string arrays are not sorted.
        defaults.setStringArray(QStringLiteral("ids"), {QStringLiteral("b"), QStringLiteral("a")});
        defaults.setValue(QStringLiteral("text"), QStringLiteral("hello"));
        defaults.setObject(QStringLiteral("object"), QJsonValue(QJsonObject{{QStringLiteral("k"), 1}}));
    }
    const FileUserDefaults reopened(path());
    // boolObject gives an optional, so a stored false reads as a present false, not as missing.
    EXPECT_EQ(reopened.boolObject(QStringLiteral("flag")), false);
    EXPECT_EQ(reopened.data(QStringLiteral("bytes")), QByteArray("{\"speech\":\"agreed\"}"));
    EXPECT_EQ(reopened.date(QStringLiteral("moment")), Date{767000000.25});
    EXPECT_EQ(reopened.stringArray(QStringLiteral("ids")), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(reopened.value(QStringLiteral("text")).toString(), QStringLiteral("hello"));
    EXPECT_EQ(reopened.value(QStringLiteral("object")).toObject().value(QStringLiteral("k")).toInt(), 1);

    // Kinds don't leak into each other: bytes are not a date, a date is not JSON.
    EXPECT_FALSE(reopened.date(QStringLiteral("bytes")));
    // Neither the data reading nor the plain value reading sees the date entry, so dates are
    // stored in a form of their own.
    EXPECT_FALSE(reopened.data(QStringLiteral("moment")));
    EXPECT_TRUE(reopened.value(QStringLiteral("moment")).isUndefined());
    // A string entry does not read as a stored boolean.
    EXPECT_FALSE(reopened.boolObject(QStringLiteral("text")));
}

TEST_F(FileUserDefaultsTest, WritesAPrivateFileAndRemovesKeys)
{
    FileUserDefaults defaults(path());
    defaults.setBool(QStringLiteral("a"), true);
    defaults.setBool(QStringLiteral("b"), true);
    // After the writes, neither group nor others may read the file.
    EXPECT_EQ(QFileInfo(path()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    defaults.removeObject(QStringLiteral("a"));
    // Setting JSON null removes the key, just as removeObject does.
    defaults.setValue(QStringLiteral("b"), QJsonValue(QJsonValue::Null));
    const FileUserDefaults reopened(path());
    EXPECT_FALSE(reopened.object(QStringLiteral("a")));
    EXPECT_FALSE(reopened.object(QStringLiteral("b")));
}

TEST_F(FileUserDefaultsTest, AFileThatIsNotAnObjectIsSetAsideNotWrittenOver)
{
    const QString folder = QFileInfo(path()).absolutePath();
    QDir().mkpath(folder);
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A cut-off array is neither a JSON object nor valid JSON.
    file.write("[1, 2");
    file.close();
    FileUserDefaults defaults(path());
    // The unreadable file yields no entries.
    EXPECT_FALSE(defaults.object(QStringLiteral("anything")));
    defaults.setBool(QStringLiteral("x"), true);
    // Writing succeeds once the original is set aside, and a fresh instance sees the new key.
    EXPECT_EQ(FileUserDefaults(path()).boolObject(QStringLiteral("x")), true);

    // Exactly one copy named defaults.unreadable-*.json must exist, and it must hold the original
    // bytes.
    const QStringList aside = QDir(folder).entryList({QStringLiteral("defaults.unreadable-*.json")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(folder + QStringLiteral("/") + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("[1, 2"));
}

TEST_F(FileUserDefaultsTest, AFileThatCannotBeSetAsideIsNeverWrittenOver)
{
    // A name so long that no set-aside name fits beside it (folder permissions would not
    // stop a run as root).
    const QString longPath = QFileInfo(path()).absolutePath() + u'/' + QString(240, u'd') + QStringLiteral(".json");
    writeFile(longPath, "not json");
    FileUserDefaults defaults(longPath);
    // The write is attempted, but the unreadable file cannot be renamed, so savingFails reports it
    // and the file keeps its bytes.
    defaults.setBool(QStringLiteral("x"), true);
    EXPECT_TRUE(defaults.savingFails());
    EXPECT_EQ(readFile(longPath), QByteArray("not json"));
}

TEST(FileUserDefaults, SkipsEntriesItCannotRead)
{
    // decode drops every entry it cannot read: an object without a known tag, a data entry whose
    // text does not decode, a date entry whose text is not a date, and null. Only the plain true
    // survives.
    const auto values = FileUserDefaults::decode(QJsonObject{
        {QStringLiteral("plain"), true},
        {QStringLiteral("bareObject"), QJsonObject{{QStringLiteral("x"), 1}}},
        {QStringLiteral("badData"), QJsonObject{{QStringLiteral("data"), QStringLiteral("***")}}},
        {QStringLiteral("badDate"), QJsonObject{{QStringLiteral("date"), QStringLiteral("soon")}}},
        {QStringLiteral("null"), QJsonValue(QJsonValue::Null)},
    });
    EXPECT_EQ(values.size(), 1);
    EXPECT_TRUE(values.contains(QStringLiteral("plain")));
}

TEST(FileUserDefaults, DefaultPathFollowsTheConfigFolder)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/somewhere/config"));
    // An absolute XDG_CONFIG_HOME is used as given.
    EXPECT_EQ(FileUserDefaults::defaultPath(environment), QStringLiteral("/somewhere/config/amvi/defaults.json"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("relative"));
    // A relative value is ignored, and the path falls back to .config in the home folder.
    EXPECT_EQ(FileUserDefaults::defaultPath(environment),
              QDir::homePath() + QStringLiteral("/.config/amvi/defaults.json"));
}

// One row of the boolean table: a label for the trace, the stored JSON and the expected boolValue.
struct BoolCase {
    const char* name;
    QJsonValue stored;
    bool reading;
};

TEST(UserDefaults, BoolReadingOfOtherKinds)
{
    // Numbers read true when they are not zero, 0.5 included. Strings read true for YES, true, or
    // a non-zero number after leading spaces ("  007"), and false for "-0", "false" and "no".
    // Arrays read false.
    const BoolCase cases[] = {
        {"true", true, true},
        {"false", false, false},
        {"one", 1, true},
        {"zero", 0, false},
        {"fraction", 0.5, true},
        {"YES", QStringLiteral("YES"), true},
        {"true text", QStringLiteral("true"), true},
        {"false text", QStringLiteral("false"), false},
        {"padded digit", QStringLiteral("  007"), true},
        {"signed zero", QStringLiteral("-0"), false},
        {"no", QStringLiteral("no"), false},
        {"array", QJsonArray{true}, false},
    };
    MemoryUserDefaults defaults;
    for (const BoolCase& c : cases) {
        SCOPED_TRACE(c.name);
        defaults.setValue(QStringLiteral("key"), c.stored);
        EXPECT_EQ(defaults.boolValue(QStringLiteral("key")), c.reading);
    }
    // Bytes are a kind of their own, so the data "1" does not read as true.
    defaults.setData(QStringLiteral("key"), QByteArray("1"));
    EXPECT_FALSE(defaults.boolValue(QStringLiteral("key")));
    defaults.removeObject(QStringLiteral("key"));
    // A missing key reads false.
    EXPECT_FALSE(defaults.boolValue(QStringLiteral("key")));
}

TEST(UserDefaults, StringArrayNeedsTextInEveryElement)
{
    MemoryUserDefaults defaults;
    defaults.setValue(QStringLiteral("ids"), QJsonArray{QStringLiteral("a"), 2});
    // One element that is not text makes the whole array unreadable, so nothing is returned.
    EXPECT_FALSE(defaults.stringArray(QStringLiteral("ids")));
    defaults.setValue(QStringLiteral("ids"), QJsonArray{});
    // An empty array is a valid empty list, not a missing value.
    EXPECT_EQ(defaults.stringArray(QStringLiteral("ids")), QStringList{});
}

TEST_F(FileUserDefaultsTest, HoldsTheInstallIdentifier)
{
    QString id;
    {
        FileUserDefaults defaults(path());
        // The first call creates and stores an ID, and the reopened store must give the same one,
        // also under InstallID::key.
        id = InstallID::current(defaults);
    }
    FileUserDefaults reopened(path());
    EXPECT_EQ(InstallID::current(reopened), id);
    EXPECT_EQ(reopened.value(QString(InstallID::key)).toString(), id);
}

}
