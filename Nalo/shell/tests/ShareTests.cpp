#include "ShellFixture.h"

#include "FileUserDefaults.h"
#include "NaloApp.h"
#include "OwnedFolder.h"
#include "ShareDelegate.h"

#include "TestFiles.h"
#include "TestMounts.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class Share : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString source = dir.filePath(QStringLiteral("First words.m4a"));
    int finished = 0;

    void SetUp() override { writeFile(source, QByteArray(200000, 'a')); }
    ShareDelegate* make()
    {
        auto* delegate = new ShareDelegate(source, [this] { ++finished; });
        ShareDelegate::setCurrent(delegate);
        return delegate;
    }
};

TEST_F(Share, EachEndingFinishesOnceAfterTheEvent)
{
    for (const int ending : {0, 1, 2}) {
        finished = 0;
        QPointer<ShareDelegate> delegate = make();
        const QString target = dir.filePath(QStringLiteral("copy-%1.m4a").arg(ending));
        if (ending == 0) delegate->saved(QUrl::fromLocalFile(target));
        if (ending == 1) delegate->cancelled();
        if (ending == 2) delegate->abandoned();
        EXPECT_EQ(finished, 0) << ending;  // never inside the ending itself
        delegate->cancelled();             // a second ending changes nothing
        settle();
        EXPECT_EQ(finished, 1) << ending;
        EXPECT_EQ(QFile::exists(target), ending == 0) << ending;
        EXPECT_EQ(ShareDelegate::current(), nullptr) << ending;
        EXPECT_TRUE(delegate.isNull()) << ending;
    }
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("copy-0.m4a"))), QByteArray(200000, 'a'));
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Runs in a process of its own: it sets the umask the program starts under. A copy the
// learner saves is theirs to share as their umask says; the program's own files stay
// theirs alone.
TEST_F(Share, ASavedCopyTakesTheLearnersUmaskWhileTheProgramsFilesStayPrivate)
{
    ::umask(022);
    NaloApp::keepFilesPrivate();

    const QString copy = dir.filePath(QStringLiteral("copy.m4a"));
    make()->saved(QUrl::fromLocalFile(copy));
    // A file saved over keeps the mode its owner gave it.
    const QString over = dir.filePath(QStringLiteral("over.m4a"));
    writeFile(over, "older");
    ASSERT_EQ(::chmod(QFile::encodeName(over).constData(), 0640), 0);
    make()->saved(QUrl::fromLocalFile(over));
    settle();
    EXPECT_EQ(readFile(copy), QByteArray(200000, 'a'));
    EXPECT_EQ(modeOf(copy), 0644u);
    EXPECT_EQ(readFile(over), QByteArray(200000, 'a'));
    EXPECT_EQ(modeOf(over), 0640u);

    const QString defaults = dir.filePath(QStringLiteral("config/amvi/defaults.json"));
    FileUserDefaults(defaults).setBool(QStringLiteral("nalo.onboarded"), true);
    EXPECT_EQ(modeOf(defaults), 0600u);
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("config"))), 0700u);
}

TEST_F(Share, AFailedCopyLeavesNoFileAndStillFinishes)
{
    ShareDelegate* delegate = make();
    const QString target = dir.filePath(QStringLiteral("missing folder/copy.m4a"));
    delegate->saved(QUrl::fromLocalFile(target));
    settle();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(QFile::exists(target));

    ShareDelegate* gone = make();
    QFile::remove(source);  // the prepared file vanished meanwhile
    gone->saved(QUrl::fromLocalFile(dir.filePath(QStringLiteral("copy.m4a"))));
    settle();
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("copy.m4a"))));
}

// Root passes every check of a file's mode: without that power a folder it may not write
// to is one it can't write to, as for anyone else.
bool withoutPowerOverFileModes()
{
    if (::geteuid() != 0) return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (const int power : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        data[CAP_TO_INDEX(power)].effective &= ~CAP_TO_MASK(power);
    return ::syscall(SYS_capset, &header, data) == 0;
}

QObject* childNamed(QQuickWindow* window, const char* className)
{
    for (QObject* child : window->contentItem()->children())
        if (QByteArray(child->metaObject()->className()).contains(className)) return child;
    return nullptr;
}

// Runs in a process of its own: it gives up root's power over file modes. The program
// writes the copy itself, so a copy it couldn't write is its to report, in the window.
TEST_F(Share, ACopyThatCannotBeSavedSaysWhichFileAndWhyInTheWindow)
{
    const QString folder = dir.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    ASSERT_TRUE(withoutPowerOverFileModes());
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 600; height: 400; visible: true }\n");
    ASSERT_FALSE(engine.rootObjects().isEmpty());
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ShareDelegate::present(window, source, [this] { ++finished; }));
    settle();

    const QString target = folder + QStringLiteral("/copy.m4a");
    ShareDelegate::current()->saved(QUrl::fromLocalFile(target));
    settle();

    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(QFile::exists(target));
    QObject* message = childNamed(window, "MessageDialog");
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->property("visible").toBool());
    const QString said = message->property("text").toString() + u'\n' + message->property("informativeText").toString();
    EXPECT_TRUE(said.contains(target)) << said.toStdString();
    EXPECT_TRUE(said.contains(OwnedFolder::errorText(EACCES))) << said.toStdString();

    // Closing the message ends it; the share ended already and does not finish again.
    const QPointer<QObject> closed = message;
    QMetaObject::invokeMethod(message, "accept");
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(finished, 1);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

// Runs in a process of its own: it mounts. A copy too small to be written before the copy
// is committed (the file's buffer holds it) meets a full disk only then; the learner still
// hears why.
TEST_F(Share, ACopyOnAFullDiskSaysThatTheDiskIsFull)
{
    const QString disk = dir.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    if (const QString why = TestMounts::tmpfs(disk, 64 * 1024); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    writeFile(source, QByteArray(8000, 'a'));
    TestMounts::fill(disk);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 600; height: 400; visible: true }\n");
    ASSERT_FALSE(engine.rootObjects().isEmpty());
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ShareDelegate::present(window, source, [this] { ++finished; }));
    settle();

    const QString target = disk + QStringLiteral("/copy.m4a");
    ShareDelegate::current()->saved(QUrl::fromLocalFile(target));
    settle();

    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(QFile::exists(target));
    QObject* message = childNamed(window, "MessageDialog");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->property("informativeText").toString(), OwnedFolder::errorText(ENOSPC) + u'.');
    EXPECT_EQ(QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("filler")});
    EXPECT_EQ(TestMounts::unmount(disk), QString());
}

TEST_F(Share, ASecondShareKeepsTheSlot)
{
    ShareDelegate* first = make();
    ShareDelegate* second = make();
    first->cancelled();
    settle();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ShareDelegate::current(), second);
    second->cancelled();
    settle();
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(ShareDelegate::current(), nullptr);
}

TEST_F(Share, TheDialogProposesTheFilesName)
{
    EXPECT_EQ(ShareDelegate::proposedFile(source).fileName(), QStringLiteral("First words.m4a"));
    EXPECT_TRUE(ShareDelegate::proposedFile(source).isLocalFile());
}

TEST_F(Share, NoVisibleWindowShowsNothing)
{
    EXPECT_FALSE(ShareDelegate::present(nullptr, source, [this] { ++finished; }));
    EXPECT_EQ(ShareDelegate::current(), nullptr);
    settle();
    EXPECT_EQ(finished, 0);
}

TEST_F(Share, AWindowClosedWhileTheDialogIsOpenEndsTheShare)
{
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 300; height: 200; visible: true }\n");
    ASSERT_FALSE(engine.rootObjects().isEmpty());
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ShareDelegate::present(window, source, [this] { ++finished; }));
    ASSERT_NE(ShareDelegate::current(), nullptr);
    settle();
    QObject* dialog = nullptr;
    for (QObject* child : window->contentItem()->children())
        if (QByteArray(child->metaObject()->className()).contains("FileDialog")) dialog = child;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->property("visible").toBool());
    EXPECT_EQ(dialog->property("selectedFile").toUrl().fileName(), QStringLiteral("First words.m4a"));
    EXPECT_EQ(finished, 0);
    delete window;
    settle();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(ShareDelegate::current(), nullptr);
}

}
