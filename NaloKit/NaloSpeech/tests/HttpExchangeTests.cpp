#include "HttpExchange.h"
#include "LoopbackRelay.h"
#include "Task.h"
#include "TestApplication.h"
#include "TestScheduler.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class HttpExchangeTest : public ::testing::Test, WithTestApplication {
protected:
    // Runs one exchange with a total time far beyond the test's: only the answer itself
    // can end it, and the virtual clock never moves.
    HttpExchange::Response exchange(const QUrl& url, qint64 maxBodyBytes)
    {
        HttpExchange::Request request;
        request.url = url;
        const Task<HttpExchange::Response> task =
            startTask(clock, HttpExchange::send(clock, request, {std::chrono::hours(1), std::nullopt, maxBodyBytes}));
        EXPECT_TRUE(clock.pumpUntil([&] { return task.isFinished(); }, 20s));
        return task.result().value_or(HttpExchange::Response{});
    }

    TestScheduler clock;
    LoopbackRelay relay;
};

// A chunked body that never ends is cut at the first byte over the ceiling, holding no
// more than the ceiling and one read of the socket, whatever the size of its chunks.
TEST_F(HttpExchangeTest, AnEndlessChunkedBodyEndsAtTheCeiling)
{
    const struct {
        size_t chunk;
        qint64 ceiling;
    } cases[] = {{16, 64 * 1024}, {1024, 1 << 20}, {64 * 1024, 1 << 20}, {64 * 1024, 8 << 20}};
    const qint64 oneRead = 64 * 1024;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chunk << "-byte chunks, ceiling " << c.ceiling);
        relay.reply({200, "", {}, LoopbackRelay::Body::endless, c.chunk});
        const HttpExchange::Response response = exchange(relay.base(), c.ceiling);
        EXPECT_EQ(response.status, std::nullopt);
        EXPECT_EQ(response.cut, HttpExchange::Cut::overLength);
        EXPECT_GT(response.mostHeld, c.ceiling);
        EXPECT_LE(response.mostHeld, c.ceiling + oneRead + 8 * 1024);
        EXPECT_TRUE(response.body.isEmpty());
    }
}

// An answer that isn't HTTP fails at its first byte that can't begin a status line,
// without waiting for a line end or for the time to run out.
TEST_F(HttpExchangeTest, AnAnswerThatIsNotHttpFailsAtOnce)
{
    const QByteArray answers[] = {"SSH", QByteArray("\x16\x03", 2), "HTTX", "http/", "<html>"};
    for (const QByteArray& answer : answers) {
        SCOPED_TRACE(answer.toPercentEncoding().toStdString());
        const RawLoopback server(answer);
        const HttpExchange::Response response = exchange(server.base(), 1024);
        EXPECT_EQ(response.status, std::nullopt);
        EXPECT_EQ(response.error, QNetworkReply::ProtocolFailure);
    }
}

TEST_F(HttpExchangeTest, ReadsEveryFraming)
{
    const std::string body = R"({"text":"はい"})";
    const struct {
        const char* name;
        LoopbackRelay::Reply reply;
        std::optional<int> status;
        QByteArray body;
        QNetworkReply::NetworkError error;
    } cases[] = {
        {"declared", {200, body, {}, LoopbackRelay::Body::whole}, 200, QByteArray::fromStdString(body), {}},
        {"chunked", {200, body, {}, LoopbackRelay::Body::chunked}, 200, QByteArray::fromStdString(body), {}},
        {"an error status keeps its body", {503, "busy", {}}, 503, "busy", {}},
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
        const HttpExchange::Response response = exchange(relay.base(), 1024);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.error, c.error);
    }
}

}
