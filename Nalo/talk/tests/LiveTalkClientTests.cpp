/*
 * Tests the live talk client against a loopback relay. It checks the paths, headers and exact JSON
 * bodies posted, and how each status and body of a turn reply maps to a reply or a TalkFailure,
 * along with which ones log a critical line. It also checks help decoding, and transport failures:
 * stalls, cancellation, refused or dropped connections and a non-HTTP peer. Finally it checks the
 * size ceilings on endless or oversized replies. A test scheduler drives each coroutine, including
 * its time-outs, and TalkLog captures the Talk log category.
 */
#include "LiveTalkClient.h"
#include "LoopbackRelay.h"
#include "Task.h"
#include "TestScheduler.h"

#include "TestApplication.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using TurnResult = std::expected<TalkTurnReply, TalkFailure>;
using HelpResult = std::expected<TalkLine, TalkFailure>;

// Keeps the messages of the Talk log category while it lives.
class TalkLog {
public:
    // Lines are cleared before the handler goes in, so each TalkLog sees only messages logged
    // during its own life. The mutex guards against messages logged from other threads.
    TalkLog()
    {
        std::lock_guard lock(mutex());
        lines().clear();
        // The previous handler is kept so the destructor can put it back.
        m_previous = qInstallMessageHandler(&TalkLog::handle);
    }
    ~TalkLog() { qInstallMessageHandler(m_previous); }
    static QStringList taken()
    {
        std::lock_guard lock(mutex());
        return lines();
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // Messages of other categories are dropped here and never passed on to the previous
        // handler.
        if (QLatin1String(context.category) != QLatin1String("com.brindlewick.amvi.talk")) return;
        std::lock_guard lock(mutex());
        // Only critical is told apart from everything else, which is all the tests compare.
        lines().append((type == QtCriticalMsg ? QStringLiteral("critical: ") : QStringLiteral("other: ")) + message);
    }
    static std::mutex& mutex()
    {
        // Function-local statics let the handler, a plain function pointer, reach shared state.
        static std::mutex m;
        return m;
    }
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }
    QtMessageHandler m_previous = nullptr;
};

class LiveTalkClientTest : public ::testing::Test {
protected:
    // The install id is fixed so each request's X-Nalo-Install header can be compared with it. The
    // one timeout is passed for both time arguments.
    LiveTalkClient client(QUrl base, double timeout = 5)
    {
        return LiveTalkClient(std::move(base), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"), &session,
                              timeout, timeout, clock);
    }
    template <class T>
    T run(Async<T> body)
    {
        // If the task never finishes, pumpUntil fails the expectation and value_or gives a default
        // result, so the test goes on with a mismatch rather than crashing.
        const Task<T> task = startTask(clock, std::move(body));
        EXPECT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }));
        return task.result().value_or(T{});
    }
    static TalkTurnRequest cafeTurn()
    {
        TalkTurnRequest request;
        request.sceneId = QStringLiteral("cafe");
        request.learnerLine = QStringLiteral("コーヒーをください");
        return request;
    }
    TurnResult turn(const QUrl& base, double timeout = 5)
    {
        LiveTalkClient c = client(base, timeout);
        return run(c.turn(cafeTurn()));
    }

    TestScheduler clock;
    LoopbackRelay relay;
    QNetworkAccessManager session;
};

std::string header(const LoopbackRelay::Request& sent, const char* name)
{
    // A missing header reads as "(none)", so a failure shows a readable value instead of an empty
    // string.
    return sent.headers.count(name) ? sent.headers.find(name)->second : std::string("(none)");
}

TEST_F(LiveTalkClientTest, PostsEachOperationWithItsHeadersAndExactBody)
{
    relay.reply({200, R"({"reply":{"japanese":"はい","english":"Yes"},"goals":[]})", {}});
    LiveTalkClient c = client(relay.base());
    TalkTurnRequest request = cafeTurn();
    (void)run(c.turn(request));
    (void)run(c.help(QStringLiteral("cafe"), QStringLiteral("After the meal")));
    relay.reply({200, "ID3", {}});
    (void)run(c.voice(QStringLiteral("cafe"), QStringLiteral("店内で")));

    const auto requests = relay.requests();
    ASSERT_EQ(requests.size(), 3u);
    const struct {
        const char* path;
        const char* body;
    } expected[] = {
        {"/amvi/api/v1/talk/turn",
         R"({"goalsMet":[],"history":[],"learnerLine":"コーヒーをください","level":"beginner","sceneId":"cafe"})"},
        {"/amvi/api/v1/talk/help", R"({"english":"After the meal","sceneId":"cafe"})"},
        {"/amvi/api/v1/talk/voice", R"({"sceneId":"cafe","text":"店内で"})"},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].path, expected[i].path);
        EXPECT_EQ(requests[i].queryCount, 0u);
        EXPECT_EQ(requests[i].body, expected[i].body);
        EXPECT_EQ(header(requests[i], "Content-Type"), "application/json");
        // Every operation carries the same install id header.
        EXPECT_EQ(header(requests[i], "X-Nalo-Install"), "0f8fad5b-d9cb-469f-a165-70867728950e");
    }
}

struct TurnCase {
    const char* name;
    LoopbackRelay::Reply reply;
    TurnResult expected;
    const char* log = nullptr;  // the one critical line expected, if any
};

TurnResult failed(TalkFailure failure)
{
    return std::unexpected(failure);
}

TEST_F(LiveTalkClientTest, MapsEveryTurnAnswer)
{
    const TalkLine yes{QStringLiteral("はい"), QStringLiteral("Yes")};
    // Fills every field of a turn reply, in the order reply, corrections, goals, done,
    // suggestions.
    TalkTurnReply full{yes,
                       {TalkCorrection{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
                       {{QStringLiteral("order"), true}},
                       true,
                       {yes}};
    // Only the reply and goals need to be present. Corrections and suggestions come back empty and
    // done comes back false.
    const TalkTurnReply bare{yes, {}, {{QStringLiteral("order"), false}}, false, {}};
    const std::string reply = R"("reply":{"japanese":"はい","english":"Yes"})";
    // Missing goals or a reply without English make the turn unavailable. Statuses 400, 404 and
    // 413 are bugs, each logging one critical line with the status and any error word; 422 is
    // noLine. For 429 the body's numeric retryAfter is used first, then an integer Retry-After
    // header, else 3600, with values below 1 raised to 1 and above a day cut to 86400. A 503 means
    // off only for the exact lowercase word; anything else is unavailable.
    const TurnCase cases[] = {
        {"a full reply",
         {200,
          "{" + reply
              + R"(,"corrections":[{"said":"a","better":"b","why":"c"}],"goals":[{"id":"order","met":true}],"done":true,"suggestions":[{"japanese":"はい","english":"Yes"}]})",
          {}},
         full},
        {"reply and goals only", {200, "{" + reply + R"(,"goals":[{"id":"order","met":false}]})", {}}, bare},
        {"no goals", {200, "{" + reply + "}", {}}, failed(TalkFailure::unavailable())},
        {"a reply without english",
         {200, R"({"reply":{"japanese":"はい"},"goals":[]})", {}},
         failed(TalkFailure::unavailable())},
        {"not JSON", {200, "<html>", {}}, failed(TalkFailure::unavailable())},
        {"400", {400, "", {}}, failed(TalkFailure::bug(400)), "critical: talk: status 400, "},
        {"404 with a word",
         {404, R"({"error":"no-scene"})", {}},
         failed(TalkFailure::bug(404)),
         "critical: talk: status 404, no-scene"},
        {"413 empty", {413, "", {}}, failed(TalkFailure::bug(413)), "critical: talk: status 413, "},
        {"422", {422, R"({"error":"no-line"})", {}}, failed(TalkFailure::noLine())},
        {"429 body", {429, R"({"retryAfter":120})", {{"Retry-After", "5"}}}, failed(TalkFailure::resting(120))},
        {"429 header", {429, "", {{"Retry-After", "5"}}}, failed(TalkFailure::resting(5))},
        {"429 body without the number",
         {429, R"({"error":"slow"})", {{"Retry-After", "5"}}},
         failed(TalkFailure::resting(5))},
        {"429 neither", {429, "", {}}, failed(TalkFailure::resting(3600))},
        {"429 zero", {429, R"({"retryAfter":0})", {}}, failed(TalkFailure::resting(1))},
        {"429 minus seven", {429, "", {{"Retry-After", "-7"}}}, failed(TalkFailure::resting(1))},
        {"429 a word", {429, "", {{"Retry-After", "soon"}}}, failed(TalkFailure::resting(3600))},
        {"429 a date",
         {429, "", {{"Retry-After", "Wed, 21 Oct 2015 07:28:00 GMT"}}},
         failed(TalkFailure::resting(3600))},
        {"429 a wrong-typed body",
         {429, R"({"retryAfter":"30","error":"x"})", {{"Retry-After", "40"}}},
         failed(TalkFailure::resting(40))},
        {"429 a huge body value is cut to a day",
         {429, R"({"retryAfter":99999999999})", {}},
         failed(TalkFailure::resting(86400))},
        {"429 a header past 64 bits",
         {429, "", {{"Retry-After", "99999999999999999999999"}}},
         failed(TalkFailure::resting(3600))},
        {"503 talk-off", {503, R"({"error":"talk-off"})", {}}, failed(TalkFailure::off())},
        {"503 Talk-Off", {503, R"({"error":"Talk-Off"})", {}}, failed(TalkFailure::unavailable())},
        {"503 other", {503, R"({"error":"busy"})", {}}, failed(TalkFailure::unavailable())},
        {"503 none", {503, "", {}}, failed(TalkFailure::unavailable())},
        {"401", {401, R"({"error":"who"})", {}}, failed(TalkFailure::unavailable())},
        {"500", {500, "", {}}, failed(TalkFailure::unavailable())},
        {"204", {204, "", {}}, failed(TalkFailure::unavailable())},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        relay.reply(c.reply);
        // Created after the reply is set and before the turn, so only this case's messages are
        // counted; the handler is restored at the end of each iteration.
        const TalkLog log;
        EXPECT_EQ(turn(relay.base()), c.expected);
        // Cases without an expected line must log nothing at all in the category, not even
        // non-critical lines.
        EXPECT_EQ(log.taken(), c.log ? QStringList{QString::fromUtf8(c.log)} : QStringList{});
    }
}

TEST_F(LiveTalkClientTest, HelpDecodesALineAndSharesTheFailures)
{
    LiveTalkClient c = client(relay.base());
    // The extra key is ignored, and the markup in the Japanese passes through unchanged.
    relay.reply({200, R"({"japanese":"{食後|しょくご} で","english":"After the meal","extra":1})", {}});
    EXPECT_EQ(run(c.help(QStringLiteral("cafe"), QStringLiteral("after"))),
              HelpResult(TalkLine{QStringLiteral("{食後|しょくご} で"), QStringLiteral("After the meal")}));
    // A missing english makes help unavailable, just as it does for a turn.
    relay.reply({200, R"({"japanese":"で"})", {}});
    EXPECT_EQ(run(c.help(QStringLiteral("cafe"), QStringLiteral("after"))),
              HelpResult(std::unexpected(TalkFailure::unavailable())));
    // A 422 maps to noLine for help as it does for turns.
    relay.reply({422, "", {}});
    EXPECT_EQ(run(c.help(QStringLiteral("cafe"), QStringLiteral("after"))),
              HelpResult(std::unexpected(TalkFailure::noLine())));
}

TEST_F(LiveTalkClientTest, TransportFailures)
{
    // Stalled: the time-out from the start ends it.
    {
        // Only the test scheduler moves the time-out, so the stall lasts until the advance below
        // passes 0.2 s.
        LiveTalkClient c = client(relay.base("/stall"), 0.2);
        const Task<TurnResult> task = startTask(clock, c.turn(cafeTurn()));
        ASSERT_TRUE(clock.pumpUntil([&] { return !relay.requests().empty(); }));
        clock.advance(std::chrono::milliseconds(250));
        ASSERT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }));
        EXPECT_EQ(task.result(), failed(TalkFailure::unavailable()));
    }
    // Cancelled.
    {
        LiveTalkClient c = client(relay.base("/stall"), 30);
        const Task<TurnResult> task = startTask(clock, c.turn(cafeTurn()));
        // The relay's log still holds the stalled request from the block above, so a size of 2
        // means this turn's request has arrived.
        ASSERT_TRUE(clock.pumpUntil([&] { return relay.requests().size() == 2; }));
        task.cancel();
        ASSERT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }));
        EXPECT_EQ(task.result(), failed(TalkFailure::unavailable()));
    }
    // Refused.
    EXPECT_EQ(turn(QUrl(QStringLiteral("http://127.0.0.1:%1/amvi/api").arg(closedPort()))),
              failed(TalkFailure::unavailable()));
    // Closed without an answer, or halfway through one: the relay failed, not the
    // learner's network (unless the machine has none).
    const TurnResult lost = failed(RelayRequest::networkIsUp() ? TalkFailure::unavailable() : TalkFailure::offline());
    QTcpServer dropper;
    ASSERT_TRUE(dropper.listen(QHostAddress::LocalHost));
    // Aborts each connection once request data arrives, so the client sees it close with no reply.
    QObject::connect(&dropper, &QTcpServer::newConnection, &dropper, [&] {
        while (QTcpSocket* socket = dropper.nextPendingConnection())
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->abort();
                socket->deleteLater();
            });
    });
    EXPECT_EQ(turn(QUrl(QStringLiteral("http://127.0.0.1:%1/amvi/api").arg(dropper.serverPort()))), lost);
    // The body is cut off partway, with a 600 s time-out, so only the cut connection can end the
    // turn.
    relay.reply({200, "", {}, LoopbackRelay::Body::cutOff, 1000});
    EXPECT_EQ(turn(relay.base(), 600), lost);
    // Not HTTP: over at once, with a time-out far away.
    const RawLoopback notHttp("SSH");
    // A non-HTTP peer always gives unavailable, even when the machine has no network and a dropped
    // connection would give offline.
    EXPECT_EQ(turn(notHttp.base(), 600), failed(TalkFailure::unavailable()));
}

// A reply that never ends is cut at its ceiling, the turn's and the voice's alike;
// the time-out is far away, so only the ceiling can end them.
TEST_F(LiveTalkClientTest, RepliesWithoutEndStopAtTheCeiling)
{
    // One client is reused across both chunk sizes and all three operations.
    LiveTalkClient c = client(relay.base(), 600);
    // Small and large chunks check that the ceiling holds whether the body arrives in many small
    // pieces or fewer big ones.
    for (const size_t chunk : {size_t(1024), size_t(64 * 1024)}) {
        SCOPED_TRACE(chunk);
        relay.reply({200, "", {}, LoopbackRelay::Body::endless, chunk});
        EXPECT_EQ(run(c.turn(cafeTurn())), failed(TalkFailure::unavailable()));
        EXPECT_EQ(run(c.help(QStringLiteral("cafe"), QStringLiteral("after"))),
                  HelpResult(std::unexpected(TalkFailure::unavailable())));
        // Voice reports every failure as nullopt rather than as an error value.
        EXPECT_EQ(run(c.voice(QStringLiteral("cafe"), QStringLiteral("はい"))), std::nullopt);
    }
}

TEST_F(LiveTalkClientTest, VoiceGivesTheBytesOfANonEmpty200Only)
{
    LiveTalkClient c = client(relay.base());
    // The length is given explicitly so the embedded NULs are kept; built from the literal alone,
    // the string would stop at the first NUL.
    const std::string audio("ID3\0\x01\xff\0mp3", 10);
    const struct {
        const char* name;
        LoopbackRelay::Reply reply;
        std::optional<QByteArray> expected;
    } cases[] = {
        {"bytes unchanged, NULs too", {200, audio, {}}, QByteArray(audio.data(), qsizetype(audio.size()))},
        {"an empty 200", {200, "", {}}, std::nullopt},
        {"404 with bytes", {404, audio, {}}, std::nullopt},
        {"past the ceiling, declared",
         {200, "", {}, LoopbackRelay::Body::promised, size_t(LiveTalkClient::maxVoiceBytes) + 1},
         std::nullopt},
    };
    for (const auto& c2 : cases) {
        SCOPED_TRACE(c2.name);
        relay.reply(c2.reply);
        EXPECT_EQ(run(c.voice(QStringLiteral("cafe"), QStringLiteral("はい"))), c2.expected);
    }
    LiveTalkClient stalled = client(relay.base("/stall"), 0.5);
    const Task<std::optional<QByteArray>> task =
        startTask(clock, stalled.voice(QStringLiteral("cafe"), QStringLiteral("はい")));
    // Five requests: the four cases above plus this stalled one.
    ASSERT_TRUE(clock.pumpUntil([&] { return relay.requests().size() == 5; }));
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }));
    // The task finishes with a value, and the time-out shows only as the nullopt inside it.
    ASSERT_TRUE(task.result());
    EXPECT_EQ(*task.result(), std::nullopt);
}

}
