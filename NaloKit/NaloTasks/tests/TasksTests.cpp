/*
 * Tests the Tasks helpers that turn outside events into awaits: Qt signal waits, work on other
 * threads, detached work and network replies. Signal tests drive the clock by hand; the thread and
 * network tests need real events, so they call pumpUntil, which runs the Qt event loop under a
 * real time-out. A local TCP server either answers or stays silent so both outcomes of a reply can
 * be tested.
 */
#include "Continuation.h"
#include "Emitter.h"
#include "Task.h"
#include "Tasks.h"
#include "TestScheduler.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

class SignalWaitTest : public ::testing::Test {
protected:
    TestScheduler clock;
    Emitter emitter;
};

}

TEST_F(SignalWaitTest, GivesTheNextEmissionInTheShapeOfItsSignal)
{
    bool pinged = false;
    std::optional<QString> said;
    std::optional<std::tuple<int, int>> moved;
    const Task<> task = startTask(clock, [&]() -> Async<> {
        // A signal with no arguments is assigned to a bool, one with a single argument to an
        // optional value, and one with two to an optional tuple.
        pinged = co_await Tasks::signal(&emitter, &Emitter::pinged);
        said = co_await Tasks::signal(&emitter, &Emitter::said);
        moved = co_await Tasks::signal(&emitter, &Emitter::moved);
    });
    clock.advance();
    emit emitter.pinged();
    clock.advance();
    emit emitter.said(QStringLiteral("はい"));
    emit emitter.said(QStringLiteral("いいえ"));  // the wait took only the first
    clock.advance();
    emit emitter.moved(3, 4);
    clock.advance();
    EXPECT_TRUE(task.isFinished());
    EXPECT_TRUE(pinged);
    EXPECT_EQ(said, QStringLiteral("はい"));
    EXPECT_EQ(moved, std::tuple(3, 4));
}

TEST_F(SignalWaitTest, EndsEmptyWhenCancelledOrWhenTheSenderIsGone)
{
    // Starts non-empty so the test can see the cancelled wait write an empty value.
    std::optional<QString> said = QStringLiteral("unset");
    const Task<> cancelled =
        startTask(clock, [&]() -> Async<> { said = co_await Tasks::signal(&emitter, &Emitter::said); });
    clock.advance();
    cancelled.cancel();
    clock.advance();
    EXPECT_TRUE(cancelled.isFinished());
    EXPECT_EQ(said, std::nullopt);
    emit emitter.said(QStringLiteral("late"));  // nothing is listening any more

    auto* doomed = new Emitter;
    bool pinged = true;
    const Task<> orphaned =
        startTask(clock, [&]() -> Async<> { pinged = co_await Tasks::signal(doomed, &Emitter::pinged); });
    clock.advance();
    // Deleting the sender must end the wait, with pinged set false.
    delete doomed;
    clock.advance();
    EXPECT_TRUE(orphaned.isFinished());
    EXPECT_FALSE(pinged);
}

TEST_F(SignalWaitTest, CancellationReachesTheOperationWhereTheCallerSaysSo)
{
    // Stopping the sound makes it report its end at once, and the cancelled wait ends
    // as well: the task must still be resumed only once, so it goes on to wait for
    // `next` instead of being woken out of that wait too.
    bool stopped = false;
    bool waitedForNext = false;
    Continuation<> next;
    const Task<> task = startTask(clock, [&]() -> Async<> {
        co_await Tasks::onCancel(Tasks::signal(&emitter, &Emitter::pinged), [&] {
            stopped = true;
            emit emitter.pinged();
        });
        co_await next;
        waitedForNext = true;
    });
    clock.advance();
    task.cancel();
    // The handler has already run inside cancel() itself, before any turn of the clock.
    EXPECT_TRUE(stopped);
    clock.advance();
    EXPECT_FALSE(task.isFinished());
    next.resume();
    clock.advance();
    EXPECT_TRUE(task.isFinished());
    EXPECT_TRUE(waitedForNext);
}

TEST_F(SignalWaitTest, SignalThenDestructionOfTheSenderResumesTheTaskOnce)
{
    auto* sender = new Emitter;
    std::optional<QString> said;
    Continuation<> next;
    const Task<> task = startTask(clock, [&]() -> Async<> {
        said = co_await Tasks::signal(sender, &Emitter::said);
        co_await next;
    });
    clock.advance();
    emit sender->said(QStringLiteral("はい"));
    // The emission and the destruction both come before the next turn; only the emission's value
    // is taken.
    delete sender;
    clock.advance();
    EXPECT_EQ(said, QStringLiteral("はい"));
    EXPECT_FALSE(task.isFinished());  // still waiting for `next`, not woken twice
    next.resume();
    clock.advance();
    EXPECT_TRUE(task.isFinished());
}

TEST(WorkOffMainTest, ResultsComeBackOnTheMainThread)
{
    TestScheduler clock;
    QThread* const mainThread = QThread::currentThread();
    std::vector<Task<int>> tasks;
    std::vector<QThread*> resumedOn(4, nullptr);
    for (int i = 0; i < 4; ++i) {
        tasks.push_back(startTask(clock, [&clock = clock, &resumedOn, mainThread, i]() -> Async<int> {
            // The lambda runs on a pool thread; its result comes back for the task to resume on
            // the main thread.
            const int value = co_await Tasks::offMain([mainThread, i] {
                EXPECT_NE(QThread::currentThread(), mainThread);
                return i * i;
            });
            resumedOn[std::size_t(i)] = QThread::currentThread();
            co_return value;
        }));
    }
    // pumpUntil hands the thread to the Qt event loop until all four tasks finish, at most ten
    // seconds of real time.
    ASSERT_TRUE(clock.pumpUntil(
        [&] { return std::all_of(tasks.begin(), tasks.end(), [](const auto& task) { return task.isFinished(); }); }));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tasks[std::size_t(i)].result(), i * i);
        EXPECT_EQ(resumedOn[std::size_t(i)], mainThread);
    }
}

TEST(WorkOffMainTest, CancellingTheWaiterStillDeliversTheResult)
{
    TestScheduler clock;
    const Task<QString> task = startTask(clock, []() -> Async<QString> {
        QString text = co_await Tasks::offMain([] { return QStringLiteral("checked"); });
        co_return text;
    });
    clock.advance();
    // Cancelled while the work runs; the test expects the task still to finish with the work's
    // value.
    task.cancel();
    ASSERT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }));
    EXPECT_EQ(task.result(), QStringLiteral("checked"));
}

TEST(WorkOffMainTest, LateResultFindsItsObjectGoneAndIsDropped)
{
    int delivered = 0;
    QThread* deliveredOn = nullptr;
    QObject kept;
    // This form takes a context object and a callback instead of being awaited; the callback is
    // expected to run only while the object lives.
    Tasks::offMain(
        &kept, [] { return 1; },
        [&](int) {
            ++delivered;
            deliveredOn = QThread::currentThread();
        });
    auto* gone = new QObject;
    Tasks::offMain(
        gone, [] { return 2; }, [&](int) { delivered += 100; });
    delete gone;

    // Both pieces of work are done before pumping, so only the delivery step decides whether
    // `gone` is skipped.
    QThreadPool::globalInstance()->waitForDone();
    TestScheduler pump;
    EXPECT_TRUE(pump.pumpUntil([&] { return delivered > 0; }));
    // One more round of events, so a delivery to the deleted object, had it been queued, would
    // show in the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(deliveredOn, QThread::currentThread());
}

// Work that may never end runs on a thread nothing waits for; what it gives, once it
// ends, reaches the main thread unless its object is gone by then.
TEST(DetachedWorkTest, DeliversOnTheMainThreadUnlessItsObjectIsGone)
{
    // Shared by both pieces of work: each blocks on acquire until the test releases two permits.
    const auto held = std::make_shared<QSemaphore>();
    const auto work = [held] {
        held->acquire();
        return 7;
    };
    std::vector<int> delivered;
    QThread* deliveredOn = nullptr;
    QObject kept;
    Tasks::offMainDetached(&kept, work, [&](int value) {
        delivered.push_back(value);
        deliveredOn = QThread::currentThread();
    });
    auto* gone = new QObject;
    Tasks::offMainDetached(gone, work, [&](int value) { delivered.push_back(100 * value); });
    // Both threads are blocked in acquire, so both count as running.
    EXPECT_EQ(Tasks::detachedWorkRunning(), 2);
    delete gone;

    // Frees both threads only after `gone` is deleted, so its result comes too late to be
    // delivered.
    held->release(2);
    TestScheduler pump;
    // Waits both for a delivery and for the running count to return to zero, so the second piece
    // has ended too.
    EXPECT_TRUE(pump.pumpUntil([&] { return !delivered.empty() && Tasks::detachedWorkRunning() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, std::vector<int>{7});
    EXPECT_EQ(deliveredOn, QThread::currentThread());
}

namespace {

// A one-route HTTP server on 127.0.0.1: answers "hello" unless told to stay silent.
class LocalServer {
public:
    explicit LocalServer(bool answers) : m_answers(answers)
    {
        // Serves every pending connection, gathering each request until the blank line that ends
        // its headers.
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    // The answer closes the connection and gives a Content-Length of 5, matching
                    // `hello`.
                    if (m_answers && m_request.contains("\r\n\r\n"))
                        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello");
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/voice").arg(m_server.serverPort())); }

private:
    QTcpServer m_server;
    QByteArray m_request;
    bool m_answers;
};

}

TEST(ReplyWaitTest, WaitsForTheReplyToFinish)
{
    TestScheduler clock;
    LocalServer server(true);
    QNetworkAccessManager network;
    QNetworkReply* const reply = network.get(QNetworkRequest(server.url()));
    // Captures the raw reply pointer; the test deletes it only after both tasks are finished.
    const Task<> task = startTask(clock, [reply]() -> Async<> { co_await Tasks::reply(reply); });
    ASSERT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->readAll(), "hello");

    // A reply that has already finished is not waited for.
    const Task<> again = startTask(clock, [reply]() -> Async<> { co_await Tasks::reply(reply); });
    clock.advance();
    EXPECT_TRUE(again.isFinished());
    delete reply;
}

TEST(ReplyWaitTest, CancellationAbortsTheRequest)
{
    TestScheduler clock;
    // A server that never answers, so only the cancel can end the wait.
    LocalServer server(false);
    QNetworkAccessManager network;
    QNetworkReply* const reply = network.get(QNetworkRequest(server.url()));
    const Task<> task = startTask(clock, [reply]() -> Async<> { co_await Tasks::reply(reply); });
    clock.advance();
    task.cancel();
    // The test expects the cancel to abort the request, which finishes the reply with
    // OperationCanceledError.
    ASSERT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }));
    EXPECT_TRUE(reply->isFinished());
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
    delete reply;
}
