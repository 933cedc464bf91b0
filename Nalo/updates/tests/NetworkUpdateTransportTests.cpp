/*
 * Tests NetworkUpdateTransport against a local HTTPS server on a virtual clock. Each test scripts
 * replies by path, runs either a feed fetch or a capped package download as a task, and compares
 * the outcome with the expected bytes or UpdateTransportError. The fixture owns the scheduler, the
 * server and a transport that trusts only the server's own certificate. The proxy cases reuse that
 * fixture, clear the proxy variables around each case and install a proxy look-up driven by the
 * same clock.
 */
#include "LoggingProxy.h"
#include "LoopbackRelay.h"
#include "NetworkUpdateTransport.h"
#include "ProxyLookup.h"
#include "Task.h"
#include "TestApplication.h"
#include "TestHttpsServer.h"
#include "TestScheduler.h"

#include <gtest/gtest.h>

namespace {

using Result = UpdateTransport::Result;

class UpdateTransportTest : public ::testing::Test {
protected:
    // Starts the coroutine on the test scheduler and pumps it for up to 20 seconds. A task that
    // never finishes has no result, so it comes back as sessionError and fails any comparison with
    // content as well as the pump expectation.
    Result run(Async<Result> body)
    {
        const Task<Result> task = startTask(clock, std::move(body));
        EXPECT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }, std::chrono::seconds(20)));
        return task.result().value_or(std::unexpected(UpdateTransportError::sessionError));
    }
    Result fetch(const QString& path) { return run(transport.fetch(server.url(path))); }
    Result download(const QString& path, qint64 cap) { return run(transport.download(server.url(path), cap)); }

    // Declaration order matters: clock and server are built before transport, whose initializer
    // reads both.
    TestScheduler clock;
    TestHttpsServer server;
    // Passing server.trusting() makes the self-signed test certificate the transport's authority;
    // the strict transport below omits it.
    NetworkUpdateTransport transport{UpdateSite(server.origin()), clock, server.trusting()};
};

TEST_F(UpdateTransportTest, SendsTheUserAgentOnBothRequests)
{
    server.reply("/amvi/appcast.xml", {.body = "feed"});
    server.reply("/amvi/downloads/a.deb", {.body = "package"});
    // The feed goes through fetch and the package through download with a 100-byte cap, so both
    // request paths are covered.
    EXPECT_EQ(fetch(QStringLiteral("/amvi/appcast.xml")), QByteArray("feed"));
    EXPECT_EQ(download(QStringLiteral("/amvi/downloads/a.deb"), 100), QByteArray("package"));
    const auto requests = server.requests();
    // Exactly two requests are expected, so neither call may retry or make an extra request that
    // would escape the user-agent check.
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests)
        EXPECT_EQ(request.userAgent, "Amvi");
}

TEST_F(UpdateTransportTest, AcceptsOnlySuccessStatuses)
{
    server.reply("/no-content", {.status = 204, .body = "ignored"});
    server.reply("/not-modified", {.status = 304});
    server.reply("/gone", {.status = 410, .body = "gone"});
    // A 204 counts as success even though the expected value's content is not checked, while 304
    // and 410 both map to badServerResponse.
    EXPECT_TRUE(fetch(QStringLiteral("/no-content")));
    EXPECT_EQ(fetch(QStringLiteral("/not-modified")), std::unexpected(UpdateTransportError::badServerResponse));
    EXPECT_EQ(fetch(QStringLiteral("/gone")), std::unexpected(UpdateTransportError::badServerResponse));
}

TEST_F(UpdateTransportTest, FollowsRedirectsOnlyIntoTheDownloadsFolder)
{
    server.reply("/amvi/appcast.xml", {.status = 301, .headers = {{"Location", "/amvi/feed-moved.xml"}}});
    server.reply("/amvi/feed-moved.xml", {.body = "moved feed"});
    // A redirected feed is refused outright; the count at the end confirms the moved address was
    // never even requested.
    EXPECT_EQ(fetch(QStringLiteral("/amvi/appcast.xml")), std::unexpected(UpdateTransportError::badServerResponse));

    // The relative Location "new.deb" resolves against /amvi/downloads/old.deb to
    // /amvi/downloads/new.deb, which stays inside the downloads folder and is followed.
    server.reply("/amvi/downloads/old.deb", {.status = 302, .headers = {{"Location", "new.deb"}}});
    server.reply("/amvi/downloads/new.deb", {.body = "package"});
    EXPECT_EQ(download(QStringLiteral("/amvi/downloads/old.deb"), 100), QByteArray("package"));

    // An absolute Location on another port leaves the server's origin even though the path looks
    // right, so it must be refused.
    server.reply("/amvi/downloads/away.deb",
                 {.status = 302, .headers = {{"Location", "https://localhost:1/amvi/downloads/new.deb"}}});
    EXPECT_EQ(download(QStringLiteral("/amvi/downloads/away.deb"), 100),
              std::unexpected(UpdateTransportError::badServerResponse));

    const auto paths = server.requests();
    EXPECT_EQ(std::count_if(paths.begin(), paths.end(), [](const auto& r) { return r.path == "/amvi/feed-moved.xml"; }),
              0);
}

TEST_F(UpdateTransportTest, GivesUpAfterTooManyRedirects)
{
    server.reply("/amvi/downloads/loop.deb", {.status = 302, .headers = {{"Location", "/amvi/downloads/loop.deb"}}});
    EXPECT_EQ(download(QStringLiteral("/amvi/downloads/loop.deb"), 100),
              std::unexpected(UpdateTransportError::sessionError));
    // One request for the original address plus one per followed redirect: the transport gives up
    // after maximumRedirects hops without asking again.
    EXPECT_EQ(server.requests().size(), std::size_t(NetworkUpdateTransport::maximumRedirects + 1));
}

TEST_F(UpdateTransportTest, KeepsTheLengthCap)
{
    const std::string body(100'000, 'p');
    server.reply("/plain", {.body = body});
    server.reply("/chunked", {.body = body, .chunked = true});
    // Declares 2^40 bytes (about a terabyte) but sends only the 100,000-byte body, so refusal has
    // to come from the declared length, before the body arrives.
    server.reply("/declared-huge", {.body = body, .declaredLength = size_t(1) << 40});
    server.reply("/empty", {.body = ""});

    EXPECT_EQ(download(QStringLiteral("/plain"), 100'000), QByteArray::fromStdString(body));  // an exact fit passes
    EXPECT_EQ(download(QStringLiteral("/chunked"), 100'000), QByteArray::fromStdString(body));
    // One byte under the body size must fail both when the length is declared up front and when
    // the body arrives in chunks.
    EXPECT_EQ(download(QStringLiteral("/plain"), 99'999),
              std::unexpected(UpdateTransportError::dataLengthExceedsMaximum));
    EXPECT_EQ(download(QStringLiteral("/chunked"), 99'999),
              std::unexpected(UpdateTransportError::dataLengthExceedsMaximum));
    EXPECT_EQ(download(QStringLiteral("/declared-huge"), 1'000'000),
              std::unexpected(UpdateTransportError::dataLengthExceedsMaximum));
    // A cap of zero allows an empty body but refuses any chunked body with bytes in it.
    EXPECT_EQ(download(QStringLiteral("/empty"), 0), QByteArray());
    EXPECT_EQ(download(QStringLiteral("/chunked"), 0), std::unexpected(UpdateTransportError::dataLengthExceedsMaximum));
}

// A feed has a ceiling, and a total time counted from the start of the check that a
// server never falling silent can't stretch.
TEST_F(UpdateTransportTest, TheFeedHasACeilingAndATotalTime)
{
    // A body of exactly largestFeed bytes passes; the /over reply is one byte more and must be
    // refused.
    const std::string fits(NetworkUpdateTransport::largestFeed, 'f');
    server.reply("/fits", {.body = fits, .chunked = true});
    server.reply("/over", {.body = fits + "f", .chunked = true});
    server.reply("/endless", {.endless = true});
    server.reply("/trickle", {.trickle = true});
    EXPECT_EQ(fetch(QStringLiteral("/fits")), QByteArray::fromStdString(fits));
    EXPECT_EQ(fetch(QStringLiteral("/over")), std::unexpected(UpdateTransportError::dataLengthExceedsMaximum));
    // An endless stream ends on the feed ceiling, before any time limit applies.
    EXPECT_EQ(fetch(QStringLiteral("/endless")), std::unexpected(UpdateTransportError::dataLengthExceedsMaximum));

    const Task<Result> task = startTask(clock, transport.fetch(server.url(QStringLiteral("/trickle"))));
    // Three requests were already made above (fits, over, endless), so a fourth means the trickle
    // request has reached the server.
    ASSERT_TRUE(clock.pumpUntil([&] { return server.requests().size() == 4; }));
    // In steps shorter than the idle time-out, with bytes arriving in between.
    const auto step = NetworkUpdateTransport::feedTime / 4;
    // Three quarters of feedTime pass, then feedTime minus 10 ms, and the fetch is still running;
    // the last 10 ms bring the total to exactly feedTime and must end it.
    for (int i = 0; i < 3; ++i) {
        clock.advance(step);
        EXPECT_FALSE(clock.pumpUntil([&] { return task.isFinished(); }, std::chrono::milliseconds(100)));
    }
    clock.advance(step - std::chrono::milliseconds(10));
    EXPECT_FALSE(clock.pumpUntil([&] { return task.isFinished(); }, std::chrono::milliseconds(100)));
    clock.advance(std::chrono::milliseconds(10));
    ASSERT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }, std::chrono::seconds(2)));
    // Running out of total time reports sessionError, not a length error.
    EXPECT_EQ(task.result(), std::unexpected(UpdateTransportError::sessionError));
}

// A package that keeps coming, slower than the lowest speed, ends at the end of the
// window it fell short in, long before its total time.
TEST_F(UpdateTransportTest, ATrickledPackageEndsAtItsLowestSpeed)
{
    server.reply("/amvi/downloads/slow.deb", {.trickle = true});
    const Task<Result> task =
        startTask(clock, transport.download(server.url(QStringLiteral("/amvi/downloads/slow.deb")), 1 << 20));
    // Waits until the download has actually reached the server before virtual time starts to
    // count.
    ASSERT_TRUE(clock.pumpUntil([&] { return server.requests().size() == 1; }));
    // In steps well within the idle time, with bytes arriving in between.
    const auto step = std::chrono::seconds(10);
    const auto window = NetworkUpdateTransport::packageLowestSpeed.window;
    // Bytes arrive between 10-second steps, so an idle time above 10 s can never fire; only the
    // lowest-speed rule can end the download.
    static_assert(NetworkUpdateTransport::idleTime > std::chrono::seconds(10));
    // Advances in whole steps while staying under the window; for a 30 s window, say, the clock
    // stops at 20 s, the next step goes to 29.99 s and the final 10 ms lands exactly on the
    // window.
    for (Duration passed = step; passed < window; passed += step) {
        clock.advance(step);
        EXPECT_FALSE(clock.pumpUntil([&] { return task.isFinished(); }, std::chrono::milliseconds(30)));
    }
    clock.advance(step - std::chrono::milliseconds(10));
    EXPECT_FALSE(clock.pumpUntil([&] { return task.isFinished(); }, std::chrono::milliseconds(30)));
    clock.advance(std::chrono::milliseconds(10));
    ASSERT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }, std::chrono::seconds(2)));
    EXPECT_EQ(task.result(), std::unexpected(UpdateTransportError::sessionError));
}

// A feed or package whose head never ended is a failure, not an empty body.
TEST_F(UpdateTransportTest, AnAnswerCutInItsHeadIsNoAnswer)
{
    // The status line and one header are sent without the blank line that ends a head, then the
    // connection closes.
    const RawLoopback cut("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n", RawLoopback::Ending::close);
    EXPECT_EQ(run(transport.fetch(cut.base())), std::unexpected(UpdateTransportError::sessionError));
    EXPECT_EQ(run(transport.download(cut.base(), 100)), std::unexpected(UpdateTransportError::sessionError));
}

TEST_F(UpdateTransportTest, RefusesAnUntrustedCertificate)
{
    server.reply("/amvi/appcast.xml", {.body = "feed"});
    // Built without the server's certificate, so the self-signed certificate cannot be verified
    // and the fetch fails as a session error.
    NetworkUpdateTransport strict{UpdateSite(server.origin()), clock};
    EXPECT_EQ(run(strict.fetch(server.url(QStringLiteral("/amvi/appcast.xml")))),
              std::unexpected(UpdateTransportError::sessionError));
}

// Each case sets the process's environment, so they run in a process of their own, with
// Qt's proxy look-up on the test's clock.
class UpdateTransportProxy : public UpdateTransportTest {
protected:
    // Clearing on both construction and destruction keeps a case's proxy settings from reaching
    // the next case or the rest of the program.
    UpdateTransportProxy() { clear(); }
    ~UpdateTransportProxy() override { clear(); }
    static void clear()
    {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                                 "no_proxy", "NO_PROXY"})
            qunsetenv(name);
    }

    // Base-class members are built first, so clock already exists when this look-up is
    // constructed; the replacement lasts as long as the fixture.
    const ProxyLookup::Replacement lookup{std::make_shared<ProxyLookup>(clock, &ProxyLookup::askQt)};
};

// The update site is reached through the system's proxy as Qt reads it for the feed's
// address: http_proxy serves https too while https_proxy is unset, and a setting changed
// is read once the answer kept for the site has had its time. The site is reached by a
// name of this computer, as Qt sends nothing for 127.0.0.1 through a proxy.
TEST_F(UpdateTransportProxy, TheFeedGoesThroughTheSystemsProxy)
{
    server.reply("/amvi/appcast.xml", {.body = "feed"});
    const QUrl feed = server.url(QStringLiteral("/amvi/appcast.xml"), namedLoopback);
    // HTTPS through a proxy goes by tunnel, so the only line the proxy sees is a CONNECT to the
    // named host and the server port.
    const QByteArray tunnel =
        "CONNECT " + namedLoopback.toLatin1() + ':' + QByteArray::number(server.port()) + " HTTP/1.1";
    const LoggingProxy plain;
    qputenv("http_proxy", plain.address());
    EXPECT_EQ(run(transport.fetch(feed)), QByteArray("feed"));
    // http_proxy alone carries the HTTPS feed while https_proxy is unset.
    EXPECT_EQ(plain.requestLines(), QList<QByteArray>{tunnel});

    const LoggingProxy proxy;
    qputenv("https_proxy", proxy.address());
    // The earlier answer stays cached until answerLife has passed, so without this advance the
    // second fetch would still use the plain proxy.
    clock.advance(ProxyLookup::answerLife);
    EXPECT_EQ(run(transport.fetch(feed)), QByteArray("feed"));
    EXPECT_EQ(proxy.requestLines(), QList<QByteArray>{tunnel});
    // The first proxy saw nothing new, and the server saw both fetches, each through a different
    // proxy.
    EXPECT_EQ(plain.requestLines().size(), 1);
    EXPECT_EQ(server.requests().size(), 2u);
}

}
