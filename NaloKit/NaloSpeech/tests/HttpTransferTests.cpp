#include "HttpTransfer.h"
#include "LoggingProxy.h"
#include "LoopbackRelay.h"
#include "ProxyLookup.h"
#include "Task.h"
#include "Tasks.h"
#include "TestApplication.h"
#include "TestHttpsServer.h"
#include "TestScheduler.h"

#include <QFile>
#include <QNetworkProxyFactory>
#include <QSemaphore>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

namespace {

using namespace std::chrono_literals;

class HttpTransferTest : public ::testing::Test, WithTestApplication {
protected:
    // Runs one transfer with a total time far beyond the test's: only the answer itself
    // can end it, and the virtual clock never moves.
    HttpTransfer::Response transfer(HttpTransfer::Request request, qint64 maxBodyBytes)
    {
        HttpTransfer::Limits limits;
        limits.total = 1h;
        limits.maxBodyBytes = maxBodyBytes;
        const Task<HttpTransfer::Response> task =
            startTask(clock, HttpTransfer::send(clock, std::move(request), limits));
        EXPECT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }, 20s));
        return task.result().value_or(HttpTransfer::Response{});
    }
    HttpTransfer::Response transfer(const QUrl& url, qint64 maxBodyBytes)
    {
        HttpTransfer::Request request;
        request.url = url;
        return transfer(std::move(request), maxBodyBytes);
    }

    TestScheduler clock;
    LoopbackRelay relay;
};

// A chunked body that never ends is cut at the first byte over the ceiling, holding no
// more than the ceiling and one write, whatever the size of its chunks.
TEST_F(HttpTransferTest, AnEndlessChunkedBodyEndsAtTheCeiling)
{
    const struct {
        size_t chunk;
        qint64 ceiling;
    } cases[] = {{16, 64 * 1024}, {1024, 1 << 20}, {64 * 1024, 1 << 20}, {64 * 1024, 8 << 20}, {1000, 100'000}};
    const qint64 oneWrite = 64 * 1024;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chunk << "-byte chunks, ceiling " << c.ceiling);
        relay.reply({200, "", {}, LoopbackRelay::Body::endless, c.chunk});
        const HttpTransfer::Response response = transfer(relay.base(), c.ceiling);
        EXPECT_EQ(response.status, std::nullopt);
        EXPECT_EQ(response.cut, HttpTransfer::Cut::overLength);
        EXPECT_GT(response.mostHeld, c.ceiling);
        EXPECT_LE(response.mostHeld, c.ceiling + oneWrite);
        EXPECT_TRUE(response.body.isEmpty());
    }
}

// An answer that isn't HTTP fails at its first byte that can't begin a status line,
// without waiting for a line end or for the time to run out.
TEST_F(HttpTransferTest, AnAnswerThatIsNotHttpFailsAtOnce)
{
    const QByteArray answers[] = {"SSH", QByteArray("\x16\x03", 2), "HTTX", "<html>"};
    for (const QByteArray& answer : answers) {
        SCOPED_TRACE(answer.toPercentEncoding().toStdString());
        const RawLoopback server(answer);
        const HttpTransfer::Response response = transfer(server.base(), 1024);
        EXPECT_EQ(response.status, std::nullopt);
        EXPECT_EQ(response.error, QNetworkReply::ProtocolFailure);
    }
}

TEST_F(HttpTransferTest, ReadsEveryFraming)
{
    const std::string body = R"({"text":"はい"})";
    std::string large(200'000, ' ');
    for (size_t i = 0; i < large.size(); i += 7)
        large[i] = char('a' + i % 26);
    const struct {
        const char* name;
        LoopbackRelay::Reply reply;
        std::optional<int> status;
        QByteArray body;
        QNetworkReply::NetworkError error;
    } cases[] = {
        {"declared", {200, body, {}, LoopbackRelay::Body::whole}, 200, QByteArray::fromStdString(body), {}},
        {"chunked", {200, body, {}, LoopbackRelay::Body::chunked}, 200, QByteArray::fromStdString(body), {}},
        {"200 KB in 16-byte chunks",
         {200, large, {}, LoopbackRelay::Body::chunked, 16},
         200,
         QByteArray::fromStdString(large),
         {}},
        {"an error status keeps its body", {503, "busy", {}}, 503, "busy", {}},
        {"a redirect is the answer, not followed",
         {302, "moved", {{"Location", "http://127.0.0.1:1/elsewhere"}}},
         302,
         "moved",
         {}},
        {"no content", {204, "", {}}, 204, "", {}},
        {"closed halfway through a declared length",
         {200, "", {}, LoopbackRelay::Body::cutOff, 1000},
         std::nullopt,
         "",
         QNetworkReply::RemoteHostClosedError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        relay.reply(c.reply);
        const HttpTransfer::Response response = transfer(relay.base(), 1 << 20);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.error, c.error);
    }
}

// Answers whose body could be read two ways, or whose end can't be told from a failure,
// are not whole answers.
TEST_F(HttpTransferTest, AnAnswerFramedAmbiguouslyIsNotWhole)
{
    const struct {
        const char* name;
        QByteArray answer;
        RawLoopback::Ending ending;
        std::optional<int> status;
    } cases[] = {
        {"read to a clean close", "HTTP/1.1 200 OK\r\n\r\nhello", RawLoopback::Ending::close, 200},
        {"read to a reset", "HTTP/1.1 200 OK\r\n\r\nhello", RawLoopback::Ending::reset, std::nullopt},
        {"two lengths that disagree", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nhello!",
         RawLoopback::Ending::close, std::nullopt},
        {"a length that isn't a number", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: five\r\n\r\nhello",
         RawLoopback::Ending::close, std::nullopt},
        {"a space before the colon", "HTTP/1.1 200 OK\r\nContent-Length : 3\r\n\r\nhello", RawLoopback::Ending::close,
         std::nullopt},
        {"chunks, then another coding",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         RawLoopback::Ending::close, std::nullopt},
        {"chunks in HTTP/1.0", "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         RawLoopback::Ending::close, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RawLoopback server(c.answer, c.ending);
        const HttpTransfer::Response response = transfer(server.base(), 1024);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.status ? QByteArray("hello") : QByteArray());
        EXPECT_NE(response.error == QNetworkReply::NoError, !c.status);
    }
}

// An answer is whole only once its head has ended with the empty line: a status line
// and then the close, or a head cut within a field, is a broken answer, never an empty one.
TEST_F(HttpTransferTest, AnAnswerWhoseHeadNeverEndedIsNotWhole)
{
    const QByteArray answers[] = {
        "HTTP/1.1 200 OK\r\n",
        "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n",
        "HTTP/1.1 429 Too Many Requests\r\nRetry-After: 77\r\nContent-Le",
        "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n",
    };
    for (const QByteArray& answer : answers) {
        SCOPED_TRACE(answer.toPercentEncoding().toStdString());
        const RawLoopback server(answer, RawLoopback::Ending::close);
        const HttpTransfer::Response response = transfer(server.base(), 1024);
        EXPECT_EQ(response.status, std::nullopt);
        EXPECT_EQ(response.error, QNetworkReply::ProtocolFailure);
    }
}

// A head has a ceiling of its own, its bytes and its fields counted as they arrive, so
// that an answer never holds much more than its body's ceiling.
TEST_F(HttpTransferTest, AHeadOverItsCeilingIsRefused)
{
    const auto head = [](int fields, const QByteArray& field) -> QByteArray {
        QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n";
        for (int i = 0; i < fields; ++i)
            answer += field + "\r\n";
        return answer + "\r\nhello";
    };
    const struct {
        const char* name;
        QByteArray answer;
        bool whole;
    } cases[] = {
        {"a 40 KiB head in 100 fields", head(100, "X-Filler: " + QByteArray(400, 'f')), true},
        {"a 300 KiB head", head(300, "X-Filler: " + QByteArray(1014, 'f')), false},
        {"75,000 tiny fields", head(75'000, "a:"), false},
        {"one field of 300 KiB", head(1, "X-Filler: " + QByteArray(300 * 1024, 'f')), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RawLoopback server(c.answer, RawLoopback::Ending::close);
        const HttpTransfer::Response response = transfer(server.base(), 1024);
        EXPECT_EQ(response.status, c.whole ? std::optional(200) : std::nullopt);
        EXPECT_EQ(response.body, c.whole ? QByteArray("hello") : QByteArray());
        EXPECT_EQ(response.error, c.whole ? QNetworkReply::NoError : QNetworkReply::ProtocolFailure);
    }
}

// The fields of a chunked body's trailer come after the answer was read: they are not
// its header fields, and a Retry-After among them counts for nothing.
TEST_F(HttpTransferTest, TrailerFieldsAreNotHeaderFields)
{
    const RawLoopback server("HTTP/1.1 429 Too Many Requests\r\nTransfer-Encoding: chunked\r\nTrailer: Retry-After\r\n"
                             "\r\n5\r\nhello\r\n0\r\nRetry-After: 77\r\nX-Late: 1\r\n\r\n",
                             RawLoopback::Ending::close);
    const HttpTransfer::Response response = transfer(server.base(), 1024);
    EXPECT_EQ(response.status, 429);
    EXPECT_EQ(response.body, "hello");
    EXPECT_EQ(response.header("Trailer"), "Retry-After");
    EXPECT_EQ(response.header("Retry-After"), QByteArray());
    EXPECT_EQ(response.header("X-Late"), QByteArray());
}

// Interim answers come before the real one and lend it none of their fields; a switch
// to another protocol, which no request asks for, fails at once instead of reading that
// protocol's bytes as a body until the close or the deadline.
TEST_F(HttpTransferTest, InterimAnswersAndAnUnaskedSwitchOfProtocol)
{
    const QByteArray answer = "HTTP/1.1 102 Processing\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </style.css>\r\n\r\n"
                              "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";
    const RawLoopback interim(answer, RawLoopback::Ending::close);
    const HttpTransfer::Response read = transfer(interim.base(), 1024);
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(read.body, "hello");
    EXPECT_EQ(read.header("Link"), QByteArray());

    for (const auto ending : {RawLoopback::Ending::open, RawLoopback::Ending::close}) {
        SCOPED_TRACE(int(ending));
        const RawLoopback server("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n"
                                 "\x81\x05hello",
                                 ending);
        const HttpTransfer::Response response = transfer(server.base(), 1024);
        EXPECT_EQ(response.status, std::nullopt);
        EXPECT_EQ(response.error, QNetworkReply::ProtocolFailure);
    }
}

// The store of authorities is read from its file at the program's first HTTPS request
// and kept for the ones after it, which would each take tens of milliseconds and most of
// a MiB to read the system's again: a file emptied since is not read again.
TEST_F(HttpTransferTest, TheAuthoritiesAreReadOnceAndKept)
{
    TestHttpsServer server;
    server.reply("/amvi/api/v1/health", {.body = "up"});
    const QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("authorities.pem")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(server.trusting()), server.trusting().size());
    file.close();
    HttpTransfer::Request request;
    request.url = server.url(QStringLiteral("/amvi/api/v1/health"));
    request.trustedCertificatesFile = file.fileName();
    EXPECT_EQ(transfer(request, 1024).body, "up");
    ASSERT_TRUE(file.resize(0));
    EXPECT_EQ(transfer(request, 1024).body, "up");
    EXPECT_EQ(server.requests().size(), 2u);
}

// A header that could end its line early and start another is refused before anything
// is sent.
TEST_F(HttpTransferTest, RefusesAHeaderThatWouldBreakTheRequest)
{
    relay.reply({200, "ok", {}});
    const std::pair<QByteArray, QByteArray> headers[] = {
        {"X-Nalo-Install", "id\r\nX-Injected: 1"},
        {"X-Nalo-Install", "id\nX-Injected: 1"},
        {"X-Nalo-Install", QByteArray("id\0tail", 7)},
        {"X-Nalo\r\nX-Injected", "1"},
        {"X-Nalo: Install", "1"},
        {"", "1"},
    };
    for (const auto& header : headers) {
        SCOPED_TRACE(header.first.toPercentEncoding().toStdString() + ": "
                     + header.second.toPercentEncoding().toStdString());
        HttpTransfer::Request request;
        request.url = relay.base();
        request.headers = {header};
        const HttpTransfer::Response response = transfer(request, 1024);
        EXPECT_EQ(response.status, std::nullopt);
        EXPECT_EQ(response.error, QNetworkReply::ProtocolInvalidOperationError);
    }
    EXPECT_TRUE(relay.requests().empty());

    HttpTransfer::Request request;
    request.url = relay.base();
    request.headers = {{"X-Nalo-Install", "id with: a colon"}};
    EXPECT_EQ(transfer(request, 1024).status, 200);
    ASSERT_EQ(relay.requests().size(), 1u);
    EXPECT_EQ(relay.requests().front().headers.find("X-Nalo-Install")->second, "id with: a colon");
}

// Plain http crosses no network: only an address on this computer may use it.
TEST_F(HttpTransferTest, PlainHttpGoesOnlyToThisComputer)
{
    for (const char* address :
         {"http://relay.amvi.invalid/amvi/api", "http://10.0.0.1/", "ftp://127.0.0.1/", "/relative"}) {
        SCOPED_TRACE(address);
        const HttpTransfer::Response response = transfer(QUrl(QString::fromLatin1(address)), 1024);
        EXPECT_EQ(response.status, std::nullopt);
        EXPECT_EQ(response.error, QNetworkReply::ProtocolUnknownError);
    }
}

// A body that keeps coming slower than the lowest speed ends at the end of the first
// window it falls short in, however long its total time.
TEST_F(HttpTransferTest, ABodyBelowTheLowestSpeedEndsWithItsWindow)
{
    RawLoopback server("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nx");
    HttpTransfer::Request request;
    request.url = server.base();
    HttpTransfer::Limits limits;
    limits.total = 24h;
    limits.maxBodyBytes = 100'000;
    limits.lowestSpeed = HttpTransfer::LowestSpeed{1024, 120s};
    const Task<HttpTransfer::Response> task = startTask(clock, HttpTransfer::send(clock, request, limits));
    ASSERT_TRUE(clock.pumpUntil([&] { return server.answeredCount() == 1; }));
    // A byte a minute.
    clock.advance(60s);
    server.send("x");
    EXPECT_FALSE(clock.pumpUntil([&] { return task.isFinished(); }, 50ms));
    clock.advance(60s - 1ms);
    EXPECT_FALSE(clock.pumpUntil([&] { return task.isFinished(); }, 50ms));
    clock.advance(1ms);
    ASSERT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }));
    EXPECT_EQ(task.result()->status, std::nullopt);
    EXPECT_EQ(task.result()->cut, HttpTransfer::Cut::deadline);
    EXPECT_EQ(task.result()->error, QNetworkReply::TimeoutError);
}

// The proxy look-up runs on a thread of its own, under the request's deadlines: a
// look-up held without end, as by a PAC server that never answers, ends the request at
// its deadline like any other stall, while the event loop goes on. Requests to the same
// scheme and host meanwhile wait for that one look-up rather than starting their own, and
// its answer, once it comes, serves the requests after.
TEST_F(HttpTransferTest, AProxyLookupThatNeverAnswersEndsTheRequestAtItsDeadline)
{
    TestHttpsServer server;
    server.reply("/amvi/api/v1/health", {.body = "up"});
    // Held until the test lets it go; bounded in real time, so that a look-up asked on
    // the main thread fails the test instead of hanging it.
    const auto held = std::make_shared<QSemaphore>();
    const auto started = std::make_shared<QSemaphore>();
    const auto asked = std::make_shared<std::atomic<int>>(0);
    const auto answered = std::make_shared<std::atomic<bool>>(false);
    const ProxyLookup::Replacement lookup(
        std::make_shared<ProxyLookup>(clock, [held, started, asked, answered](const QUrl&) {
            *asked += 1;
            started->release();
            held->tryAcquire(1, 5000);
            *answered = true;
            return ProxyLookup::Answer{{QNetworkProxy(QNetworkProxy::NoProxy)}, true};
        }));
    HttpTransfer::Request request;
    request.url = server.url(QStringLiteral("/amvi/api/v1/health"), namedLoopback);
    request.trustedCertificates = server.trusting();
    HttpTransfer::Limits limits;
    limits.total = 8s;
    limits.maxBodyBytes = 1024;
    const auto send = [&] { return startTask(clock, HttpTransfer::send(clock, request, limits)); };

    const Task<HttpTransfer::Response> first = send();
    const Task<HttpTransfer::Response> second = send();
    const Task<HttpTransfer::Response> cancelled = send();
    clock.advance();
    ASSERT_TRUE(started->tryAcquire(1, 10'000));
    bool turned = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { turned = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(clock.pumpUntil([&] { return turned; }));
    EXPECT_FALSE(*answered);
    EXPECT_EQ(*asked, 1);
    EXPECT_EQ(Tasks::detachedWorkRunning(), 1);
    cancelled.cancel();
    ASSERT_TRUE(clock.pumpUntil([&] { return cancelled.isFinished(); }));
    EXPECT_EQ(cancelled.result()->cut, HttpTransfer::Cut::cancelled);

    clock.advance(8s - 1ms);
    EXPECT_FALSE(first.isFinished() || second.isFinished());
    clock.advance(1ms);
    for (const Task<HttpTransfer::Response>* task : {&first, &second}) {
        ASSERT_TRUE(clock.pumpUntil([&] { return task->isFinished(); }));
        EXPECT_EQ(task->result()->status, std::nullopt);
        EXPECT_EQ(task->result()->cut, HttpTransfer::Cut::deadline);
        EXPECT_EQ(task->result()->error, QNetworkReply::TimeoutError);
    }
    EXPECT_EQ(*asked, 1);
    EXPECT_TRUE(server.requests().empty());

    held->release();
    const Task<HttpTransfer::Response> after = send();
    ASSERT_TRUE(clock.pumpUntil([&] { return after.isFinished(); }));
    EXPECT_EQ(after.result()->body, "up");
    EXPECT_EQ(*asked, 1);
    EXPECT_EQ(Tasks::detachedWorkRunning(), 0);
}

// The system's answer for a scheme and host serves the requests after it for a while, so
// that a slow PAC file costs once; another host is asked for on its own, and an answer
// past its life is asked for again.
TEST_F(HttpTransferTest, TheSystemsProxyAnswerIsKeptPerSchemeAndHostForAWhile)
{
    TestHttpsServer server;
    server.reply("/amvi/api/v1/health", {.body = "up"});
    const auto asked = std::make_shared<QList<QUrl>>();
    const ProxyLookup::Replacement lookup(std::make_shared<ProxyLookup>(clock, [asked](const QUrl& url) {
        asked->append(url);
        return ProxyLookup::Answer{{QNetworkProxy(QNetworkProxy::NoProxy)}, true};
    }));
    const auto fetch = [&](const QString& host, const QString& path) {
        HttpTransfer::Request request;
        request.url = server.url(path, host);
        request.trustedCertificates = server.trusting();
        return transfer(request, 1024);
    };
    const QString health = QStringLiteral("/amvi/api/v1/health");
    EXPECT_EQ(fetch(namedLoopback, health).body, "up");
    EXPECT_EQ(fetch(namedLoopback, QStringLiteral("/amvi/api/v1/speech")).status, 404);
    // A name the certificate does not hold: refused, but only after its own look-up.
    EXPECT_EQ(fetch(QStringLiteral("other.localhost"), health).status, std::nullopt);
    clock.advance(ProxyLookup::answerLife - 1ms);
    EXPECT_EQ(fetch(namedLoopback, health).body, "up");
    EXPECT_EQ(asked->size(), 2);
    clock.advance(1ms);
    EXPECT_EQ(fetch(namedLoopback, health).body, "up");
    EXPECT_EQ(*asked,
              (QList<QUrl>{server.url(health, namedLoopback), server.url(health, QStringLiteral("other.localhost")),
                           server.url(health, namedLoopback)}));
}

// A proxy factory of the application's, standing in for the desktop's settings (which
// reach Qt the same way): it answers every question with `answer` and keeps the
// addresses it was asked about. Asked on the look-up's thread, read once the request ended.
class ScriptedProxyFactory : public QNetworkProxyFactory {
public:
    explicit ScriptedProxyFactory(QNetworkProxy answer) : answer(std::move(answer)) {}
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        asked.append(query.url());
        return {answer};
    }
    QNetworkProxy answer;
    QList<QUrl> asked;
};

// Proxies: each case sets the process's environment or Qt's proxy factory, so they run
// in a process of their own, each with Qt's proxy look-up of its own. The HTTPS server is
// reached by a name of this computer that Qt's proxy look-up doesn't take for it: it
// sends nothing for 127.0.0.1 or localhost through a proxy.
class HttpTransferProxy : public HttpTransferTest {
protected:
    HttpTransferProxy()
    {
        clear();
        server.reply(path.toStdString(), {.body = "up"});
    }
    ~HttpTransferProxy() override
    {
        clear();
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    }
    static void clear()
    {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                                 "no_proxy", "NO_PROXY"})
            qunsetenv(name);
    }
    HttpTransfer::Response fetch(const QByteArray& alsoTrusted = {})
    {
        HttpTransfer::Request request;
        request.url = server.url(path, namedLoopback);
        request.trustedCertificates = server.trusting() + alsoTrusted;
        return transfer(request, 1024);
    }
    QByteArray tunnel() const
    {
        return "CONNECT " + namedLoopback.toLatin1() + ':' + QByteArray::number(server.port()) + " HTTP/1.1";
    }
    static std::shared_ptr<ProxyLookup> qtLookup(Scheduler& clock)
    {
        return std::make_shared<ProxyLookup>(clock, &ProxyLookup::askQt);
    }

    const QString path = QStringLiteral("/amvi/api/v1/health");
    TestHttpsServer server;
    const ProxyLookup::Replacement lookup{qtLookup(clock)};
};

// The system's settings for each request's address: Qt's look-up where it names a proxy
// (http_proxy serves https too while https_proxy is unset), and every spelling of the
// environment that libcurl reads but Qt's look-up drops; no_proxy sends its hosts direct
// in any case of letters, and every host for "*". `@1` and `@2` stand for the first and
// second proxy's host and port, `@h` for the server's host.
TEST_F(HttpTransferProxy, TheSystemsProxyForEachRequest)
{
    enum Proxy { none, first, second };
    const struct {
        const char* name = "";
        std::vector<std::pair<const char*, const char*>> variables{};
        Proxy through = none;
        LoggingProxy::Listen listen{};  // the first proxy's
        bool socks = false;
    } cases[] = {
        {"http_proxy alone", {{"http_proxy", "http://@1"}}, first},
        {"https_proxy alone", {{"https_proxy", "http://@1"}}, first},
        {"https_proxy before http_proxy", {{"http_proxy", "http://@2"}, {"https_proxy", "http://@1"}}, first},
        {"no_proxy names the host",
         {{"http_proxy", "http://@1"}, {"https_proxy", "http://@1"}, {"no_proxy", "@h"}},
         none},
        {"all_proxy", {{"all_proxy", "http://@1"}}, first},
        {"ALL_PROXY", {{"ALL_PROXY", "http://@1"}}, first},
        {"https_proxy before all_proxy", {{"all_proxy", "http://@2"}, {"https_proxy", "http://@1"}}, first},
        {"a proxy without a scheme", {{"https_proxy", "@1"}}, first},
        {"an IPv6 proxy without a scheme", {{"https_proxy", "@1"}}, first, {.address = QHostAddress::LocalHostIPv6}},
        {"an IPv6 proxy", {{"https_proxy", "http://@1"}}, first, {.address = QHostAddress::LocalHostIPv6}},
        {"an https proxy", {{"https_proxy", "https://@1"}}, first, {.tls = true}},
        {"a socks5h proxy", {{"https_proxy", "socks5h://@1"}}, first, {}, true},
        {"a socks5 proxy", {{"https_proxy", "socks5://@1"}}, first, {}, true},
        {"a proxy without a port", {{"https_proxy", "http://127.0.0.1"}}, first, {.port = 1080}},
        {"no_proxy *", {{"https_proxy", "http://@1"}, {"no_proxy", "*"}}, none},
        {"no_proxy * for http_proxy", {{"http_proxy", "http://@1"}, {"no_proxy", "*"}}, none},
        {"no_proxy in capitals", {{"https_proxy", "http://@1"}, {"no_proxy", "RELAY.LOCALHOST"}}, none},
        {"NO_PROXY", {{"https_proxy", "http://@1"}, {"NO_PROXY", "@h"}}, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        const LoggingProxy proxies[2] = {LoggingProxy(LoggingProxy::Mode::forward, c.listen), LoggingProxy()};
        if (!proxies[0].isListening()) {
            // libcurl's default port for a proxy without one, which may be taken here.
            std::printf("[ SKIPPED  ] %s: port %d is in use\n", c.name, c.listen.port);
            continue;
        }
        for (const auto& [name, value] : c.variables)
            qputenv(name, QByteArray(value)
                              .replace("@1", proxies[0].hostAndPort())
                              .replace("@2", proxies[1].hostAndPort())
                              .replace("@h", namedLoopback.toLatin1()));
        // Each case asks afresh, as the environment changed.
        const ProxyLookup::Replacement fresh(qtLookup(clock));
        EXPECT_EQ(fetch(proxies[0].trusting()).body, "up");
        const QByteArray line =
            c.socks ? "SOCKS5 CONNECT " + namedLoopback.toLatin1() + ':' + QByteArray::number(server.port()) : tunnel();
        for (const Proxy proxy : {first, second})
            EXPECT_EQ(proxies[proxy - 1].requestLines(),
                      c.through == proxy ? QList<QByteArray>{line} : QList<QByteArray>{})
                << "proxy " << proxy;
    }
}

// The application's proxy factory is asked for each request's own address, and its
// answer is taken as it is: its proxy with its credentials even for a host that the
// environment's no_proxy names, and no proxy when it says so, whatever the environment's
// proxies.
TEST_F(HttpTransferProxy, TheApplicationsProxyFactoryForEachRequest)
{
    const LoggingProxy proxy;
    const LoggingProxy environments;
    qputenv("https_proxy", environments.address());
    qputenv("no_proxy", namedLoopback.toLatin1());
    auto* factory =
        new ScriptedProxyFactory(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port(),
                                               QStringLiteral("learner"), QStringLiteral("secret")));
    QNetworkProxyFactory::setApplicationProxyFactory(factory);
    EXPECT_EQ(fetch().body, "up");
    EXPECT_EQ(proxy.requestLines(), QList<QByteArray>{tunnel()});
    EXPECT_EQ(proxy.credentials(), QList<QByteArray>{"Basic " + QByteArray("learner:secret").toBase64()});
    EXPECT_EQ(factory->asked, QList<QUrl>{server.url(path, namedLoopback)});

    factory->answer = QNetworkProxy(QNetworkProxy::NoProxy);
    qunsetenv("no_proxy");
    EXPECT_EQ(fetch().body, "up");
    EXPECT_EQ(factory->asked.size(), 2);
    EXPECT_EQ(proxy.requestLines().size(), 1);
    EXPECT_TRUE(environments.requestLines().isEmpty());
    EXPECT_EQ(server.requests().size(), 2u);
}

// Nothing for this computer goes through a proxy, whoever names one.
TEST_F(HttpTransferProxy, NothingForThisComputerGoesThroughAProxy)
{
    relay.reply({200, "direct", {}});
    const LoggingProxy proxy;
    qputenv("http_proxy", proxy.address());
    EXPECT_EQ(transfer(relay.base(), 1024).body, "direct");
    QNetworkProxyFactory::setApplicationProxyFactory(
        new ScriptedProxyFactory(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port())));
    EXPECT_EQ(transfer(relay.base(), 1024).body, "direct");
    EXPECT_TRUE(proxy.requestLines().isEmpty());
    EXPECT_EQ(relay.requests().size(), 2u);
}

// A proxy that wants credentials is its own failure, not the network's: neither offline
// nor the relay's.
TEST_F(HttpTransferProxy, AProxyAskingForCredentialsIsItsOwnFailure)
{
    const LoggingProxy proxy(LoggingProxy::Mode::askForCredentials);
    qputenv("https_proxy", proxy.address());
    const HttpTransfer::Response response = fetch();
    EXPECT_EQ(response.status, std::nullopt);
    EXPECT_EQ(response.error, QNetworkReply::ProxyAuthenticationRequiredError);
    EXPECT_EQ(proxy.requestLines(), QList<QByteArray>{tunnel()});
    EXPECT_TRUE(server.requests().empty());
}

}
