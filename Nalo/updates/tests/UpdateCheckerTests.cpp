/*
 * Tests UpdateChecker::check end to end. A scripted transport serves a feed and packages built by
 * TestSigner, and the checker verifies and stages packages in a temporary home. The cases cover
 * choosing among items, removing staged packages when up to date, refusing foreign addresses, bad
 * signatures and sizes, reusing a staged package, links and interrupted staging. They also check
 * folder and file permissions. Separate parameterized tests pin minimum-system and version
 * parsing, and a final case runs the whole check against the real HTTPS server and transport.
 */
#include "NetworkUpdateTransport.h"
#include "OwnedFolder.h"
#include "ScriptedUpdateTransport.h"
#include "StagingFolder.h"
#include "Task.h"
#include "TestApplication.h"
#include "TestHttpsServer.h"
#include "TestScheduler.h"
#include "TestSigning.h"
#include "UpdateChecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

const UpdateSite site = UpdateSite::onHost(QStringLiteral("amvi.example"));

QUrl downloadURL(const QString& name)
{
    return QUrl(site.downloads().toString() + name);
}

// An item as feed XML.
QByteArray itemXML(const AppcastItem& item)
{
    // Writes the feed elements the checker reads: title, build as sparkle:version, the short
    // version and an enclosure carrying URL, length and signature.
    QString xml = QStringLiteral("<item><title>%1</title><sparkle:version>%2</sparkle:version>"
                                 "<sparkle:shortVersionString>%3</sparkle:shortVersionString>")
                      .arg(item.title)
                      .arg(item.build)
                      .arg(item.shortVersion);
    if (item.minimumSystemVersion)
        xml += QStringLiteral("<sparkle:minimumSystemVersion>%1</sparkle:minimumSystemVersion>")
                   .arg(*item.minimumSystemVersion);
    xml += QStringLiteral(R"(<enclosure url="%1" length="%2" sparkle:edSignature="%3"/></item>)")
               .arg(item.url.toString(QUrl::FullyEncoded))
               .arg(item.length)
               .arg(item.edSignature);
    return xml.toUtf8();
}

QByteArray feedOf(const QList<AppcastItem>& items)
{
    // The root declares the sparkle prefix that the item elements use, with the channel holding
    // the items in the order given.
    QByteArray feed =
        R"(<?xml version="1.0"?><rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>)";
    for (const AppcastItem& item : items)
        feed += itemXML(item);
    return feed + "</channel></rss>";
}

class UpdateCheckerTest : public ::testing::Test {
protected:
    UpdateCheckerTest()
    {
        checker.feedURL = site.appcast();
        checker.currentBuild = 50;
        // Version 12.0.0 is below the 99 minimum set in one test and meets a missing minimum.
        checker.systemVersion = {12, 0, 0};
        checker.transport = transport;
        checker.stagingDirectory = home.filePath(QStringLiteral("data/Amvi/Updates"));
        checker.publicKey = signer.publicKey();
        checker.site = site;
    }

    UpdateResult check()
    {
        const Task<UpdateResult> task = startTask(clock, UpdateChecker::check(checker));
        EXPECT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }));
        // A check that never finishes turns into a failure with the text "unfinished", so it
        // cannot pass as ready.
        return task.result().value_or(UpdateResult::failed(QStringLiteral("unfinished")));
    }
    // A feed of the given items whose packages the server holds.
    void serve(const QList<std::pair<AppcastItem, QByteArray>>& offers)
    {
        QList<AppcastItem> items;
        for (const auto& [item, package] : offers) {
            items.append(item);
            transport->answer(item.url, package);
        }
        transport->answer(site.appcast(), feedOf(items));
    }
    QString staged(const QString& name) const { return checker.stagingDirectory + u'/' + name; }
    QStringList stagedNames() const
    {
        return QDir(checker.stagingDirectory).entryList(QDir::Files | QDir::System, QDir::Name);
    }
    // Feed fetches carry no maxLength and package downloads do, so this counts downloads only.
    qsizetype downloads() const
    {
        return std::count_if(transport->requests().begin(), transport->requests().end(),
                             [](const auto& r) { return r.maxLength.has_value(); });
    }

    TestScheduler clock;
    QTemporaryDir home;
    TestSigner signer;
    std::shared_ptr<ScriptedUpdateTransport> transport = std::make_shared<ScriptedUpdateTransport>();
    UpdateChecker checker;
    // Fourteen characters repeated 50 times give a 700-byte package.
    QByteArray package = QByteArray("package 1.4.2 ").repeated(50);
    AppcastItem item = signer.item(package, downloadURL(QStringLiteral("Amvi-1.4.2.deb")));
};

TEST_F(UpdateCheckerTest, StagesAVerifiedPackagePrivately)
{
    serve({{item, package}});
    const UpdateResult result = check();
    ASSERT_EQ(result.kind, UpdateResult::Kind::ready) << result.message.toStdString();
    EXPECT_EQ(result.item, item);
    EXPECT_EQ(result.package, staged(QStringLiteral("Amvi-1.4.2.deb")));
    QFile file(result.package);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), package);
    // The download cap passed to the transport is the declared length, 700.
    EXPECT_EQ(transport->requests().last().maxLength, package.size());

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(checker.stagingDirectory).constData(), &st), 0);
    // The staging folder must be owner-only (0700) and the staged package owner read-write only
    // (0600).
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(result.package).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(UpdateCheckerTest, ChoosesTheNewestItemThisSystemCanRun)
{
    const QByteArray other = "package 9";
    // Build 60 needs system 99, so it is skipped even though it is newest.
    AppcastItem ten = signer.item("package 10", downloadURL(QStringLiteral("Amvi-10.deb")), 60, QStringLiteral("10"));
    ten.minimumSystemVersion = QStringLiteral("99");
    const AppcastItem nine = signer.item(other, downloadURL(QStringLiteral("Amvi-9.deb")), 59, QStringLiteral("9"));
    const AppcastItem nineAgain =
        signer.item(other, downloadURL(QStringLiteral("Amvi-9b.deb")), 59, QStringLiteral("9b"));
    // Builds 59 appear twice, and the first listed (version 9) is expected to win the tie.
    serve({{ten, "package 10"}, {nine, other}, {nineAgain, other}});
    const UpdateResult result = check();
    ASSERT_EQ(result.kind, UpdateResult::Kind::ready) << result.message.toStdString();
    EXPECT_EQ(result.item.shortVersion, QStringLiteral("9"));
}

TEST_F(UpdateCheckerTest, UpToDateRemovesStagedPackagesOnly)
{
    // The newest build equals the running one, so the result is up to date and no package is
    // fetched.
    checker.currentBuild = item.build;
    serve({{item, package}});
    ASSERT_TRUE(QDir().mkpath(checker.stagingDirectory));
    for (const char* name : {"Amvi-1.0.deb", "Amvi-1.1.deb", "notes.txt", "Amvi-1.0.pkg", "Other-1.0.deb"}) {
        QFile file(staged(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(check(), UpdateResult::upToDate());
    // Only Amvi-*.deb files are removed; the list is sorted by name, so the capitalized names come
    // before notes.txt.
    EXPECT_EQ(stagedNames(), (QStringList{QStringLiteral("Amvi-1.0.pkg"), QStringLiteral("Other-1.0.deb"),
                                          QStringLiteral("notes.txt")}));
    EXPECT_EQ(downloads(), 0);
}

TEST_F(UpdateCheckerTest, RefusesAnUntrustedAddressWithoutARequest)
{
    item.url = QUrl(QStringLiteral("https://elsewhere.example/amvi/downloads/Amvi-1.4.2.deb"));
    serve({{item, package}});
    const UpdateResult result = check();
    // The refusal happens before any request and before the staging folder is created.
    EXPECT_EQ(
        result,
        UpdateResult::failed(QStringLiteral(
            "The update came from somewhere Amvi does not trust. Download the latest version from amvi.example/amvi.")));
    EXPECT_EQ(downloads(), 0);
    EXPECT_FALSE(QFileInfo::exists(checker.stagingDirectory));
}

TEST_F(UpdateCheckerTest, KeepsNothingThatDoesNotVerify)
{
    const QString failure = QStringLiteral(
        "The update did not verify, so Amvi did not keep it. Download the latest version from amvi.example/amvi.");
    QByteArray tampered = package;
    // One byte changed at the same length, so only the signature check can catch it.
    tampered[3] = 'X';
    serve({{item, tampered}});
    EXPECT_EQ(check(), UpdateResult::failed(failure));
    EXPECT_FALSE(QFileInfo::exists(staged(QStringLiteral("Amvi-1.4.2.deb"))));

    serve({{item, package + QByteArray("!")}});  // longer than declared: cut off at the cap
    EXPECT_EQ(check(), UpdateResult::failed(failure));

    // Without a public key nothing can verify, so even the intact package fails.
    checker.publicKey.reset();
    serve({{item, package}});
    EXPECT_EQ(check(), UpdateResult::failed(failure));

    checker.publicKey = signer.publicKey();
    AppcastItem unmeasured = item;
    // A declared length of zero fails as well, rather than removing the cap.
    unmeasured.length = 0;
    serve({{unmeasured, package}});
    EXPECT_EQ(check(), UpdateResult::failed(failure));

    // A declared size no download may reach is refused before anything is asked for.
    AppcastItem huge = item;
    // 2^60 bytes is beyond any download, so the download count must stay unchanged.
    huge.length = qint64(1) << 60;
    const auto before = downloads();
    serve({{huge, package}});
    EXPECT_EQ(check(), UpdateResult::failed(failure));
    EXPECT_EQ(downloads(), before);
}

TEST_F(UpdateCheckerTest, FailsGenerallyOnFeedAndNetworkTrouble)
{
    // Each problem gives the same general text: no feed answer, a feed without items, XML that
    // breaks off, and a failed package download.
    const UpdateResult general = UpdateResult::failed(UpdateChecker::generalFailureText());
    EXPECT_EQ(check(), general);  // no feed at all
    transport->answer(site.appcast(), QByteArray("<rss><channel></channel></rss>"));
    EXPECT_EQ(check(), general);
    transport->answer(site.appcast(), QByteArray("<rss"));
    EXPECT_EQ(check(), general);
    transport->answer(site.appcast(), feedOf({item}));
    transport->answer(item.url, std::unexpected(UpdateTransportError::badServerResponse));
    EXPECT_EQ(check(), general);
}

TEST_F(UpdateCheckerTest, ReusesAStagedPackageThatStillVerifies)
{
    serve({{item, package}});
    ASSERT_EQ(check().kind, UpdateResult::Kind::ready);
    ASSERT_EQ(downloads(), 1);
    // The second check finds the staged file still valid and makes no new download.
    EXPECT_EQ(check().kind, UpdateResult::Kind::ready);
    EXPECT_EQ(downloads(), 1);

    // A staged file that no longer verifies is fetched again and replaced.
    {
        QFile file(staged(QStringLiteral("Amvi-1.4.2.deb")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Opening ReadWrite without truncating and writing at offset 0 changes only the first
        // byte, which is enough to break verification.
        file.write("X");
    }
    EXPECT_EQ(check().kind, UpdateResult::Kind::ready);
    EXPECT_EQ(downloads(), 2);
    QFile file(staged(QStringLiteral("Amvi-1.4.2.deb")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), package);
}

TEST_F(UpdateCheckerTest, NeverWritesThroughALink)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("data/Amvi"))));
    // The staging folder itself is a symbolic link to another directory; the check must fail and
    // write nothing there.
    ASSERT_TRUE(QFile::link(elsewhere.path(), checker.stagingDirectory));
    serve({{item, package}});
    EXPECT_EQ(check(), UpdateResult::failed(UpdateChecker::generalFailureText()));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());

    // A link in the staging folder under the package's name is replaced, not followed.
    QFile::remove(checker.stagingDirectory);
    ASSERT_TRUE(QDir().mkpath(checker.stagingDirectory));
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    // The link points outside the staging folder; after the check the link is gone and its target
    // still holds "mine".
    ASSERT_TRUE(QFile::link(target, staged(QStringLiteral("Amvi-1.4.2.deb"))));
    ASSERT_EQ(check().kind, UpdateResult::Kind::ready);
    EXPECT_FALSE(QFileInfo(staged(QStringLiteral("Amvi-1.4.2.deb"))).isSymLink());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("mine"));
}

// A staging write killed half way left its new file behind: the next one removes it,
// but not the new file of a write still going on.
TEST_F(UpdateCheckerTest, StagingRemovesWhatAnInterruptedStagingLeft)
{
    ASSERT_TRUE(QDir().mkpath(checker.stagingDirectory));
    // Two leftover partial files with random names; only the unlocked one counts as left behind by
    // an interrupted write.
    const QString left = staged(QStringLiteral(".partial-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    const QString live = staged(QStringLiteral(".partial-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    for (const QString& path : {left, live}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1 << 16, 'x'));
    }
    // The descriptor lives until the end of the test, so the exclusive lock is held for the whole
    // check, as if another write were still going on.
    const OwnedFolder::Fd writing(::open(QFile::encodeName(live).constData(), O_RDWR));
    ASSERT_EQ(::flock(writing.get(), LOCK_EX | LOCK_NB), 0);

    serve({{item, package}});
    ASSERT_EQ(check().kind, UpdateResult::Kind::ready);
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(live));
    // Hidden is needed to list the dot-named partial file, which sorts before Amvi-1.4.2.deb.
    EXPECT_EQ(QDir(checker.stagingDirectory).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{live.section(u'/', -1), QStringLiteral("Amvi-1.4.2.deb")}));
}

struct MinimumCase {
    const char* minimum;  // nullptr: none
    bool meets;           // on system 14.2.0
    friend void PrintTo(const MinimumCase& c, std::ostream* out)
    {
        *out << '"' << (c.minimum ? c.minimum : "none") << '"';
    }
};

class MinimumSystem : public ::testing::TestWithParam<MinimumCase> {};

TEST_P(MinimumSystem, ComparesPaddedVersions)
{
    const auto minimum = GetParam().minimum ? std::optional(QString::fromLatin1(GetParam().minimum)) : std::nullopt;
    // Each minimum is compared with system 14.2.0, missing parts counting as zero: "14" is 14.0.0
    // and meets it, while 14.2.1 and 15 do not.
    EXPECT_EQ(UpdateChecker::meetsMinimumSystem(minimum, {14, 2, 0}), GetParam().meets)
        << (GetParam().minimum ? GetParam().minimum : "none");
}

// The table also fixes that no minimum and "14..2" meet the system, while four parts, empty text,
// a letter or a lone dash do not.
INSTANTIATE_TEST_SUITE_P(Cases, MinimumSystem,
                         ::testing::Values(MinimumCase{nullptr, true}, MinimumCase{"14", true},
                                           MinimumCase{"14.0.0", true}, MinimumCase{"14.2", true},
                                           MinimumCase{"14..2", true}, MinimumCase{"14.2.1", false},
                                           MinimumCase{"15", false}, MinimumCase{"14.2.1.5", false},
                                           MinimumCase{"", false}, MinimumCase{"14.x", false}, MinimumCase{"-", false},
                                           MinimumCase{"13.9.9", true}));

TEST(SystemVersion, ReadsOneToThreeIntegers)
{
    // Missing parts read as zero, so "22.04" becomes 22.4.0.
    EXPECT_EQ(SystemVersion::fromText(QStringLiteral("12")), (SystemVersion{12, 0, 0}));
    EXPECT_EQ(SystemVersion::fromText(QStringLiteral("22.04")), (SystemVersion{22, 4, 0}));
    EXPECT_EQ(SystemVersion::fromText(QStringLiteral("1.2.3")), (SystemVersion{1, 2, 3}));
    // Empty text, words, a trailing dot, four parts or a sign all give the default SystemVersion.
    for (const char* text : {"", "unknown", "trixie/sid", "1.2.3.4", "12.", "-1"})
        EXPECT_EQ(SystemVersion::fromText(QString::fromLatin1(text)), SystemVersion{}) << text;
}

// The whole way over HTTPS: feed, redirect into the downloads folder, verified staging.
TEST_F(UpdateCheckerTest, ChecksAgainstARealServer)
{
    TestHttpsServer server;
    const UpdateSite local(server.origin());
    checker.site = local;
    checker.feedURL = local.appcast();
    // The real transport trusts the test server's certificate and shares the test clock.
    checker.transport = std::make_shared<NetworkUpdateTransport>(local, clock, server.trusting());
    item.url = QUrl(local.downloads().toString() + QStringLiteral("latest.deb"));
    server.reply("/amvi/appcast.xml", {.body = feedOf({item}).toStdString()});
    // The item's address redirects to another file inside the downloads folder, which the
    // transport follows before the package is verified and staged.
    server.reply("/amvi/downloads/latest.deb",
                 {.status = 302, .headers = {{"Location", "/amvi/downloads/Amvi-1.4.2.deb"}}});
    server.reply("/amvi/downloads/Amvi-1.4.2.deb", {.body = package.toStdString()});
    const UpdateResult result = check();
    ASSERT_EQ(result.kind, UpdateResult::Kind::ready) << result.message.toStdString();
    EXPECT_TRUE(QFileInfo::exists(result.package));
    // The client goes first: the server would otherwise wait out the open connection.
    checker.transport.reset();
}

}
