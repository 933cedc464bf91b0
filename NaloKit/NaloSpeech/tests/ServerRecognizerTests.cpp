/*
 * Runs ServerRecognizer against local servers. LoopbackRelay records each request and answers with
 * a scripted reply; RawLoopback sends fixed bytes; a QTcpServer drops connections. Each transcribe
 * or isAvailable call is an Async started as a Task on the TestScheduler, and run() pumps until it
 * finishes. The tests pin down the request that is sent, how every status, body and Retry-After
 * maps to a Heard value, the time-out counted from the start, the reply-size ceiling, and which
 * network errors mean offline rather than unavailable. The static helpers outcome, heardTake and
 * endpoint are checked without a server.
 */
#include "DeviceReader.h"
#include "LoopbackRelay.h"
#include "RelayBaseURL.h"
#include "RelayRequest.h"
#include "ServerRecognizer.h"
#include "Task.h"
#include "TestApplication.h"
#include "TestScheduler.h"
#include "WAV.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <thread>

namespace {

// If pumpUntil gives up, the EXPECT fails the test and a default-constructed T is returned, so the
// caller's own check fails too.
template <class T>
T run(TestScheduler& clock, Async<T> body)
{
    const Task<T> task = startTask(clock, std::move(body));
    EXPECT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }));
    return task.result().value_or(T{});
}

// 1600 samples of a constant 1000 at 16 kHz is 100 ms, flagged as speech so the recognizer sends
// it.
RecordedTake speechTake()
{
    const std::vector<qint16> samples(1600, 1000);
    return RecordedTake{WAV::encode(samples, 16000), 100, true, QStringLiteral("/tmp/take.wav")};
}

class ServerRecognizerTest : public ::testing::Test, WithTestApplication {
protected:
    // Each call builds a recognizer with the fixed install id, the fixture's network manager and
    // the fixture's clock; the time-out is in seconds.
    ServerRecognizer recognizer(QUrl base, double timeout = 5)
    {
        return ServerRecognizer(std::move(base), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"), &session,
                                timeout, clock);
    }
    Heard transcribe(const QUrl& base, double timeout = 5)
    {
        return run(clock, recognizer(base, timeout).transcribe(speechTake()));
    }

    TestScheduler clock;
    LoopbackRelay relay;
    // Goes before the relay, closing its kept-alive connections, so the relay stops at once.
    QNetworkAccessManager session;
};

TEST_F(ServerRecognizerTest, PostsTheTakeWithTheInstallHeader)
{
    relay.reply({200, R"({"text":"はい","tokens":[{"surface":"はい","reading":"はい"}]})", {}});
    const RecordedTake take = speechTake();
    // The second argument is a list of expected words. The reply's own tokens are kept as sent,
    // with their readings.
    const Heard heard = run(clock, recognizer(relay.base()).transcribe(take, {QStringLiteral("はい")}));
    EXPECT_EQ(heard, Heard::text(HeardTake{QStringLiteral("はい"),
                                           {HeardToken{QStringLiteral("はい"), QStringLiteral("はい"), false}}}));

    const auto requests = relay.requests();
    ASSERT_EQ(requests.size(), 1u);
    const LoopbackRelay::Request& sent = requests.front();
    EXPECT_EQ(sent.method, "POST");
    // The path is the base path with v1/speech/transcribe added, and the body is the take's WAV
    // bytes unchanged.
    EXPECT_EQ(sent.path, "/amvi/api/v1/speech/transcribe");
    EXPECT_EQ(sent.queryCount, 0u);
    EXPECT_EQ(QByteArray::fromStdString(sent.body), take.wav);
    // A missing header reads as "(none)", so a failure shows which header was absent.
    const auto header = [&](const char* name) {
        return sent.headers.count(name) ? sent.headers.find(name)->second : std::string("(none)");
    };
    EXPECT_EQ(header("X-Nalo-Install"), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(header("Content-Type"), "audio/wav");
}

TEST_F(ServerRecognizerTest, ATakeWithoutSpeechIsNotSent)
{
    RecordedTake take = speechTake();
    take.hasSpeech = false;
    // A take without speech is answered as no speech without any request.
    EXPECT_EQ(run(clock, recognizer(relay.base()).transcribe(take)), Heard::noSpeech());
    EXPECT_TRUE(relay.requests().empty());
}

struct ReplyCase {
    const char* name;
    LoopbackRelay::Reply reply;
    Heard expected;
};

TEST_F(ServerRecognizerTest, MapsEveryReply)
{
    // The expected result when the reply has no tokens and the recognizer makes them from the
    // text.
    const auto heardText = [](const char* text) { return Heard::text(HeardTake::fromText(QString::fromUtf8(text))); };
    // A second relay that only redirect targets point at; its request list must stay empty.
    const LoopbackRelay redirected({200, R"({"text":"はい"})", {}});
    const std::string elsewhere = redirected.base().toString().toStdString() + "/v1/speech/transcribe";
    std::string manyTokens = R"({"text":"x","tokens":[)";
    for (int i = 0; i < 250; ++i)
        manyTokens += std::string(i ? "," : "") + R"({"surface":"あ"})";
    manyTokens += "]}";
    // Only a 200 with a text of at least one non-blank, non-punctuation character gives text, and
    // noSpeech: true overrides the text. For 429, a numeric body retryAfter beats the header; a
    // missing, date or overflowing value rests an hour; zero or below becomes one second; anything
    // over a day is cut to 86 400. Every other status, redirects included, is unavailable.
    const ReplyCase cases[] = {
        {"text trimmed, tokens from the tokenizer",
         {200, "{\"text\":\" こんにちは\\n\"}", {}},
         heardText("こんにちは")},
        {"blanks only", {200, R"({"text":"   ","noSpeech":false})", {}}, Heard::noSpeech()},
        {"punctuation only", {200, R"({"text":"。"})", {}}, Heard::noSpeech()},
        {"no text at all", {200, R"({})", {}}, Heard::noSpeech()},
        {"noSpeech wins over text", {200, R"({"text":"はい","noSpeech":true})", {}}, Heard::noSpeech()},
        {"null keys read as absent",
         {200, R"({"text":"はい","noSpeech":null,"tokens":null,"extra":1})", {}},
         heardText("はい")},
        {"text of the wrong type", {200, R"({"text":5})", {}}, Heard::unavailable()},
        {"token of the wrong type", {200, R"({"text":"はい","tokens":[{"surface":1}]})", {}}, Heard::unavailable()},
        {"body not JSON", {200, "<html>oops</html>", {}}, Heard::unavailable()},
        {"body an array", {200, "[]", {}}, Heard::unavailable()},
        {"250 tokens keep the first 200",
         {200, manyTokens, {}},
         Heard::text(HeardTake{QString(200, QChar(u'あ')),
                               QList<HeardToken>(200, HeardToken{QStringLiteral("あ"), std::nullopt, false})})},
        {"body value before header", {429, R"({"retryAfter":120})", {{"Retry-After", "30"}}}, Heard::resting(120)},
        {"header value", {429, "", {{"Retry-After", "30"}}}, Heard::resting(30)},
        {"neither means an hour", {429, "", {}}, Heard::resting(3600)},
        {"zero becomes one second", {429, R"({"retryAfter":0})", {}}, Heard::resting(1)},
        {"negative header", {429, "", {{"Retry-After", "-5"}}}, Heard::resting(1)},
        {"signed header", {429, "", {{"Retry-After", "+7"}}}, Heard::resting(7)},
        {"date header", {429, "", {{"Retry-After", "Wed, 21 Oct 2015 07:28:00 GMT"}}}, Heard::resting(3600)},
        {"body value of the wrong type",
         {429, R"({"retryAfter":"soon"})", {{"Retry-After", "45"}}},
         Heard::resting(45)},
        {"a body value of years is cut to a day", {429, R"({"retryAfter":1000000000})", {}}, Heard::resting(86400)},
        {"a header past 64 bits", {429, "", {{"Retry-After", "99999999999999999999999"}}}, Heard::resting(3600)},
        {"server error", {500, R"({"text":"はい"})", {}}, Heard::unavailable()},
        {"service unavailable", {503, "", {}}, Heard::unavailable()},
        {"bad request", {400, "", {}}, Heard::unavailable()},
        {"not found", {404, "", {}}, Heard::unavailable()},
        {"no content", {204, "", {}}, Heard::unavailable()},
        {"moved permanently", {301, "", {{"Location", elsewhere}}}, Heard::unavailable()},
        {"found", {302, R"({"text":"はい"})", {{"Location", elsewhere}}}, Heard::unavailable()},
        {"temporary redirect", {307, "", {{"Location", elsewhere}}}, Heard::unavailable()},
        {"permanent redirect", {308, "", {{"Location", elsewhere}}}, Heard::unavailable()},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        relay.reply(c.reply);
        EXPECT_EQ(transcribe(relay.base()), c.expected);
    }
    // No take went where a redirect pointed.
    EXPECT_TRUE(redirected.requests().empty());
}

// Only a whole head counts: a 429 cut in its head is the relay's failure and puts no
// check to rest, and one whose Retry-After comes only after its body rests the hour that
// a 429 without one does.
TEST_F(ServerRecognizerTest, OnlyAWholeHeadCounts)
{
    const struct {
        const char* name;
        QByteArray answer;
        Heard expected;
    } cases[] = {
        {"a 429 cut in its head", "HTTP/1.1 429 Too Many Requests\r\nRetry-After: 77\r\n", Heard::unavailable()},
        {"Retry-After in the trailer only",
         "HTTP/1.1 429 Too Many Requests\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nRetry-After: 77\r\n\r\n",
         Heard::resting(3600)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server closes after its bytes, and the 600 s time-out is far off, so the outcome
        // comes from what was sent alone.
        const RawLoopback server(c.answer, RawLoopback::Ending::close);
        EXPECT_EQ(transcribe(server.base(), 600), c.expected);
    }
}

// The tokenizer pointed at a dictionary folder that does not exist; the pinned
// dictionary comes back afterwards.
struct WithoutDictionary {
    // For its lifetime this guard points the tokenizer at a missing folder; its destructor passes
    // an empty string, which brings back the default folder.
    WithoutDictionary() { DeviceReader::useDictionary(QStringLiteral("/nonexistent/amvi-dictionary")); }
    ~WithoutDictionary() { DeviceReader::useDictionary(QString()); }
};

TEST_F(ServerRecognizerTest, WithoutTheTokenizersDictionaryTextWithoutTokensCantBeChecked)
{
    {
        const WithoutDictionary missing;
        // Precondition: the tokenizer must really be unavailable, or the cases below would prove
        // nothing.
        ASSERT_FALSE(DeviceReader::isAvailable());

        const ReplyCase cases[] = {
            {"text alone needs the tokenizer", {200, R"({"text":"東京に行きます"})", {}}, Heard::unavailable()},
            {"the relay's own tokens don't",
             {200, R"({"text":"はい","tokens":[{"surface":"はい","reading":"はい"}]})", {}},
             Heard::text(HeardTake{QStringLiteral("はい"),
                                   {HeardToken{QStringLiteral("はい"), QStringLiteral("はい"), false}}})},
            {"no speech is still no speech", {200, R"({"text":"。"})", {}}, Heard::noSpeech()},
        };
        for (const ReplyCase& c : cases) {
            SCOPED_TRACE(c.name);
            relay.reply(c.reply);
            EXPECT_EQ(transcribe(relay.base()), c.expected);
        }
    }
    // Once the guard is gone, the default dictionary works again and text alone is tokenized.
    EXPECT_TRUE(DeviceReader::isAvailable());
    EXPECT_EQ(DeviceReader::dictionaryFolder(), QStringLiteral("/var/lib/mecab/dic/ipadic-utf8"));
    relay.reply({200, R"({"text":"東京に行きます"})", {}});
    EXPECT_EQ(transcribe(relay.base()), Heard::text(HeardTake::fromText(QStringLiteral("東京に行きます"))));
}

TEST_F(ServerRecognizerTest, AnOversizedTokenIsNotPassedOn)
{
    // A 500-character reading is over the 400-character bound, so the relay's token is dropped and
    // the tokens come from the text.
    std::string reading;
    for (int i = 0; i < 500; ++i)
        reading += "あ";
    relay.reply({200, R"({"text":"はい","tokens":[{"surface":"はい","reading":")" + reading + R"("}]})", {}});
    EXPECT_EQ(transcribe(relay.base()), Heard::text(HeardTake::fromText(QStringLiteral("はい"))));
}

TEST_F(ServerRecognizerTest, AStalledRelayTimesOutAsUnavailable)
{
    // Both calls go to a relay that never answers, with a 0.2 s time-out. Pumping until both
    // requests have arrived ensures both are waiting before the virtual 200 ms advance fires their
    // time-outs.
    const Task<Heard> task = startTask(clock, recognizer(relay.base("/stall"), 0.2).transcribe(speechTake()));
    const Task<bool> health = startTask(clock, recognizer(relay.base("/stall"), 0.2).isAvailable());
    ASSERT_TRUE(clock.pumpUntil([&] { return relay.requests().size() == 2; }));
    clock.advance(std::chrono::milliseconds(200));
    ASSERT_TRUE(clock.pumpUntil([&] { return task.isFinished() && health.isFinished(); }));
    EXPECT_EQ(task.result(), Heard::unavailable());
    EXPECT_EQ(health.result(), false);
}

// A relay that keeps sending, a byte at a time, is cut off when the time-out has passed
// since the request started, although it never falls silent.
TEST_F(ServerRecognizerTest, ATricklingReplyEndsAtTheTimeOutFromTheStart)
{
    // The 8 s time-out counts from the start of the request, so at 7.99 s of virtual time the task
    // must still be running despite the steady trickle.
    const Task<Heard> task = startTask(clock, recognizer(relay.base("/trickle"), 8).transcribe(speechTake()));
    ASSERT_TRUE(clock.pumpUntil([&] { return !relay.requests().empty(); }));
    clock.advance(std::chrono::milliseconds(7990));
    // Real time is pumped for up to 300 ms; pumpUntil returns false when the task is still
    // unfinished.
    EXPECT_FALSE(clock.pumpUntil([&] { return task.isFinished(); }, std::chrono::milliseconds(300)));
    // Well before Qt's own time-out of 8 real seconds could end it.
    const auto soon = std::chrono::seconds(2);
    clock.advance(std::chrono::milliseconds(10));
    ASSERT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }, soon));
    EXPECT_EQ(task.result(), Heard::unavailable());

    const Task<bool> health = startTask(clock, recognizer(relay.base("/trickle"), 8).isAvailable());
    clock.advance(std::chrono::seconds(8));
    ASSERT_TRUE(clock.pumpUntil([&] { return health.isFinished(); }, soon));
    EXPECT_EQ(health.result(), false);
}

// Only a body within the ceiling is read; the time-out is long, so only the ceiling
// can end the requests that are refused.
TEST_F(ServerRecognizerTest, AReplyOverTheCeilingIsUnavailable)
{
    const std::string text = R"({"text":"はい"})";
    // Pads the JSON with trailing spaces to an exact size, so the reply is still valid JSON and
    // only its size decides.
    const auto padded = [&](size_t size) { return text + std::string(size - text.size(), ' '); };
    const size_t ceiling = size_t(ServerRecognizer::maxReplyBytes);
    // A body of exactly the ceiling is read, whether its length is declared or chunked; one byte
    // more is refused. A declared length of 200 MiB is refused from the header alone, without
    // waiting for a body that never comes.
    const struct {
        const char* name;
        LoopbackRelay::Reply reply;
        bool read;
    } cases[] = {
        {"an exact fit, declared", {200, padded(ceiling), {}, LoopbackRelay::Body::whole, 0}, true},
        {"an exact fit, chunked", {200, padded(ceiling), {}, LoopbackRelay::Body::chunked, 0}, true},
        {"one byte more, declared", {200, padded(ceiling + 1), {}, LoopbackRelay::Body::whole, 0}, false},
        {"one byte more, chunked", {200, padded(ceiling + 1), {}, LoopbackRelay::Body::chunked, 0}, false},
        {"a huge length declared, never sent", {200, "", {}, LoopbackRelay::Body::promised, 200u << 20}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        relay.reply(c.reply);
        const Task<Heard> task = startTask(clock, recognizer(relay.base(), 600).transcribe(speechTake()));
        ASSERT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }));
        EXPECT_EQ(task.result(),
                  c.read ? Heard::text(HeardTake::fromText(QStringLiteral("はい"))) : Heard::unavailable());
    }
}

// A reply that never ends is refused at its first byte over the ceiling: the client stops
// taking bytes from the relay there instead of gathering them until the time-out, so
// what it holds stays near the ceiling.
TEST_F(ServerRecognizerTest, AnEndlessReplyIsRefusedAtTheCeiling)
{
    const size_t ceiling = size_t(ServerRecognizer::maxReplyBytes);
    // Two chunk sizes, so the limit holds however the relay splits its writes.
    for (const size_t chunk : {size_t(1024), size_t(64 * 1024)}) {
        SCOPED_TRACE(chunk);
        relay.reply({200, "", {}, LoopbackRelay::Body::endless, chunk});
        // bodyBytesSent only grows across the loop, so each case measures the difference. The 6
        // MiB slack (6u << 20) covers socket buffers on both sides.
        const size_t before = relay.bodyBytesSent();
        const Task<Heard> task = startTask(clock, recognizer(relay.base(), 600).transcribe(speechTake()));
        ASSERT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }));
        EXPECT_EQ(task.result(), Heard::unavailable());
        // The relay's last writes fail once the connection is gone.
        clock.pumpUntil([] { return false; }, std::chrono::milliseconds(200));
        // The ceiling, and what the sockets on both sides hold: a few megabytes, where
        // reading on regardless takes tens of them in the first second.
        EXPECT_LT(relay.bodyBytesSent() - before, ceiling + (6u << 20));
    }
}

TEST_F(ServerRecognizerTest, CancellingTheTaskGivesUnavailable)
{
    // Cancelling a task whose request is pending ends it as unavailable rather than leaving it
    // unfinished.
    const Task<Heard> task = startTask(clock, recognizer(relay.base("/stall")).transcribe(speechTake()));
    ASSERT_TRUE(clock.pumpUntil([&] { return !relay.requests().empty(); }));
    task.cancel();
    ASSERT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }));
    EXPECT_EQ(task.result(), Heard::unavailable());
}

// A relay that refuses, drops or breaks off the connection, or answers with something
// that isn't HTTP, has failed: the learner's network is fine while the machine has one.
// And the answer that isn't HTTP ends the request at once, long before its time-out.
TEST_F(ServerRecognizerTest, AFailingRelayIsUnavailableNotOffline)
{
    // A dropped or cut-off connection counts as offline only when the machine has no network,
    // matching RemoteHostClosedError in the table below.
    const Heard lost = RelayRequest::networkIsUp() ? Heard::unavailable() : Heard::offline();
    // Nothing listens on this port, so the connection is refused, which is unavailable even
    // without a network.
    const QUrl refused(QStringLiteral("http://127.0.0.1:%1/amvi/api").arg(closedPort()));
    EXPECT_EQ(transcribe(refused, 600), Heard::unavailable());
    EXPECT_FALSE(run(clock, recognizer(refused).isAvailable()));

    // The connection is taken and dropped before any reply.
    QTcpServer dropper;
    ASSERT_TRUE(dropper.listen(QHostAddress::LocalHost));
    QObject::connect(&dropper, &QTcpServer::newConnection, &dropper, [&] {
        while (QTcpSocket* socket = dropper.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->abort();
                socket->deleteLater();
            });
        }
    });
    EXPECT_EQ(transcribe(QUrl(QStringLiteral("http://127.0.0.1:%1/amvi/api").arg(dropper.serverPort())), 600), lost);

    relay.reply({200, "", {}, LoopbackRelay::Body::cutOff, 1000});
    EXPECT_EQ(transcribe(relay.base(), 600), lost);

    // The relay answers with bytes that aren't HTTP, which must end the request as unavailable
    // long before the 600 s time-out.
    const RawLoopback notHttp("SSH");
    EXPECT_EQ(transcribe(notHttp.base(), 600), Heard::unavailable());
    EXPECT_FALSE(run(clock, recognizer(notHttp.base(), 600).isAvailable()));
}

TEST_F(ServerRecognizerTest, HealthIsUpOnlyForStatus200)
{
    // Only 200 means up; 204, 503 and 429 all mean down.
    const std::pair<int, bool> cases[] = {{200, true}, {204, false}, {503, false}, {429, false}};
    for (const auto& [status, up] : cases) {
        SCOPED_TRACE(status);
        relay.reply({status, "", {}});
        EXPECT_EQ(run(clock, recognizer(relay.base()).isAvailable()), up);
    }
    const auto requests = relay.requests();
    ASSERT_FALSE(requests.empty());
    // The health check is a GET with an empty body to v1/health under the base path.
    EXPECT_EQ(requests.back().method, "GET");
    EXPECT_EQ(requests.back().path, "/amvi/api/v1/health");
    EXPECT_EQ(requests.back().body, "");
}

// Host not found, a failed network session and a temporary network failure are always offline. A
// closed remote host is offline only when there is no network, and every other error is never
// offline. outcome() applies whichever column matches the real network state.
TEST(ServerRecognizerErrors, OnlyTheNoConnectionErrorsAreOffline)
{
    const struct {
        QNetworkReply::NetworkError error;
        bool offlineWithNetwork;
        bool offlineWithout;
    } cases[] = {
        {QNetworkReply::HostNotFoundError, true, true},
        {QNetworkReply::NetworkSessionFailedError, true, true},
        {QNetworkReply::TemporaryNetworkFailureError, true, true},
        {QNetworkReply::RemoteHostClosedError, false, true},
        {QNetworkReply::ConnectionRefusedError, false, false},
        {QNetworkReply::TimeoutError, false, false},
        {QNetworkReply::OperationCanceledError, false, false},
        {QNetworkReply::ProtocolFailure, false, false},
        {QNetworkReply::SslHandshakeFailedError, false, false},
        {QNetworkReply::UnknownNetworkError, false, false},
        {QNetworkReply::ProxyConnectionRefusedError, false, false},
        {QNetworkReply::ProxyAuthenticationRequiredError, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.error));
        EXPECT_EQ(RelayRequest::isOfflineError(c.error, true), c.offlineWithNetwork);
        EXPECT_EQ(RelayRequest::isOfflineError(c.error, false), c.offlineWithout);
        const bool offline = RelayRequest::networkIsUp() ? c.offlineWithNetwork : c.offlineWithout;
        EXPECT_EQ(ServerRecognizer::outcome(c.error), offline ? Heard::offline() : Heard::unavailable());
    }
}

// One heardTake case: the text and optional tokens received, and the text and token count
// expected.
struct TakeCase {
    const char* name;
    QString text;
    std::optional<QList<HeardToken>> tokens;
    QString expectedText;
    qsizetype expectedTokens;  // -1: the system tokenizer's tokens of expectedText
};

TEST(ServerRecognizerHeardTake, StaysWithinTheBounds)
{
    // 450 characters with no blank. In the spaced copy, index 299 is a blank, so the text is cut
    // there, before its last blank within the first 400 characters.
    const QString longText(450, QChar(u'あ'));
    QString spaced = longText;
    spaced[299] = QChar(u' ');
    // Each of these characters is outside the BMP: 401 of them take 802 UTF-16 units, and cutting
    // to 400 characters keeps 800 units.
    QString wide;
    for (int i = 0; i < 401; ++i)
        wide += QStringLiteral("\U00020B9F");
    const HeardToken one{QStringLiteral("あ"), QStringLiteral("あ"), false};
    // Two 300-character surfaces come to 600, past 400, so only the first token is kept. The
    // expected text is the kept tokens' surfaces, not the text received.
    const HeardToken longSurface{QString(300, QChar(u'い')), std::nullopt, false};
    // A 401-character reading is past 400, so the tokens end before the token that carries it.
    const HeardToken longReading{QStringLiteral("い"), QString(401, QChar(u'い')), false};

    const TakeCase cases[] = {
        {"short text and tokens pass as received", QStringLiteral("ああ"), QList<HeardToken>{one, one},
         QStringLiteral("ああ"), 2},
        {"long text without white space is cut to 400", longText, std::nullopt, longText.left(400), -1},
        {"long text is cut before its last blank", spaced, std::nullopt, longText.left(299), -1},
        {"characters are scalars, not UTF-16 units", wide, std::nullopt, wide.left(800), -1},
        {"an empty token list is no tokens", QStringLiteral("はい"), QList<HeardToken>{}, QStringLiteral("はい"), -1},
        {"surfaces past 400 keep the tokens before", QStringLiteral("いい"),
         QList<HeardToken>{longSurface, longSurface}, longSurface.surface, 1},
        {"a reading past 400 ends the tokens", QStringLiteral("あい"), QList<HeardToken>{one, longReading, one},
         QStringLiteral("あ"), 1},
        {"no usable token falls back to the text", QStringLiteral("いい"), QList<HeardToken>{longReading},
         QStringLiteral("いい"), -1},
    };
    for (const TakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HeardTake take = ServerRecognizer::heardTake(c.text, c.tokens);
        EXPECT_EQ(take.text, c.expectedText);
        // For -1 the tokens must match the system tokenizer's reading of the expected text.
        if (c.expectedTokens < 0)
            EXPECT_EQ(take.tokens, DeviceReader::read(c.expectedText));
        else
            EXPECT_EQ(take.tokens.size(), c.expectedTokens);
    }
}

TEST(ServerRecognizerEndpoint, AppendsPathsAfterTheBasePath)
{
    // The endpoint's path is appended after the base path, whether or not the base ends in a slash
    // or has a path at all.
    const std::pair<const char*, const char*> cases[] = {
        {"https://relay.example.com/amvi/api", "https://relay.example.com/amvi/api/v1/health"},
        {"https://relay.example.com/amvi/api/", "https://relay.example.com/amvi/api/v1/health"},
        {"https://relay.example.com", "https://relay.example.com/v1/health"},
    };
    for (const auto& [base, url] : cases) {
        SCOPED_TRACE(base);
        EXPECT_EQ(ServerRecognizer::endpoint(QUrl(QString::fromLatin1(base)), u"v1/health"),
                  QUrl(QString::fromLatin1(url)));
    }
    // The built-in relay address uses https, and its path ends in /amvi/api.
    EXPECT_EQ(relayBaseURL().scheme(), QStringLiteral("https"));
    EXPECT_TRUE(relayBaseURL().path().endsWith(QStringLiteral("/amvi/api")));
}

}
