/*
 * Tests the fake talk client and FirstArrival. For the client, queued turn answers are used before
 * the script, the script meets one goal per turn, and scenes without a script get fallback
 * answers. Queued voices are used up in order, and callers on several threads each take a distinct
 * queued answer. For FirstArrival, only the first offer wins, and its waiter resumes exactly once.
 * The client's queues and request logs are read or filled only while holding its mutex.
 */
#include "AppModel.h"
#include "FakeTalkClient.h"
#include "FirstArrival.h"
#include "Task.h"
#include "TestScheduler.h"

#include "TestApplication.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using TurnResult = FakeTalkClient::TurnResult;

const TalkSceneInfo& cafe()
{
    // Static, so the catalog is searched only once. The dereference relies on the catalog holding
    // a "cafe" scene.
    static const TalkSceneInfo scene =
        *std::find_if(TalkSceneInfo::catalog().begin(), TalkSceneInfo::catalog().end(),
                      [](const TalkSceneInfo& s) { return s.id == QLatin1String("cafe"); });
    return scene;
}

TalkTurnRequest request(QString scene, QStringList met = {})
{
    TalkTurnRequest r;
    r.sceneId = std::move(scene);
    r.learnerLine = QStringLiteral("はい");
    // goalsMet is passed in so a test can feed back the goals met so far, as the scripted test
    // does each turn.
    r.goalsMet = std::move(met);
    return r;
}

TalkTurnReply replyWith(const char* japanese)
{
    // Reply fields in order are the line, corrections, goals, done and suggestions. This reply has
    // only the given Japanese with "x" as English, no corrections, goals or suggestions, and is
    // not done.
    return TalkTurnReply{TalkLine{QString::fromUtf8(japanese), QStringLiteral("x")}, {}, {}, false, {}};
}

TEST(FakeTalkClient, QueuedTurnsComeFirstThenTheScript)
{
    const auto client = FakeTalkClient::scripted(TalkSceneInfo::catalog());
    {
        // The queue is filled under the same mutex the client uses when it takes answers from it.
        std::lock_guard lock(client->mutex);
        client->turns.push_back(replyWith("一"));
        // A queued failure is handed back as it is, just as a queued reply is.
        client->turns.push_back(std::unexpected(TalkFailure::offline()));
    }
    EXPECT_EQ(client->answerTurn(request(QStringLiteral("cafe"))), TurnResult(replyWith("一")));
    EXPECT_EQ(client->answerTurn(request(QStringLiteral("cafe"))), TurnResult(std::unexpected(TalkFailure::offline())));
    // The queue is empty by now, so this answer comes from the script. All three calls, queued or
    // scripted, are logged in requests.
    const TurnResult scripted = client->answerTurn(request(QStringLiteral("cafe")));
    ASSERT_TRUE(scripted);
    EXPECT_EQ(scripted->reply.english, QStringLiteral("Certainly. Anything else?"));
    std::lock_guard lock(client->mutex);
    EXPECT_EQ(client->requests.size(), 3);
}

TEST(FakeTalkClient, TheScriptMeetsOneGoalATurnAndEndsOnTheLast)
{
    const auto client = FakeTalkClient::scripted(TalkSceneInfo::catalog());
    QStringList met;
    for (int turn = 1; turn <= 4; ++turn) {
        SCOPED_TRACE(turn);
        // Each turn feeds back the goals met so far. Each scripted answer meets one more, and the
        // fourth of the cafe's four goals ends the scene.
        const TurnResult result = client->answerTurn(request(QStringLiteral("cafe"), met));
        ASSERT_TRUE(result);
        met.clear();
        for (const auto& goal : result->goals)
            if (goal.met) met.append(goal.id);
        EXPECT_EQ(met.size(), turn);
        EXPECT_EQ(result->done, turn == 4);
        EXPECT_EQ(result->reply.english,
                  turn == 4 ? QStringLiteral("Thank you very much.") : QStringLiteral("Certainly. Anything else?"));
    }
    const QStringList all{QStringLiteral("order"), QStringLiteral("here-or-to-go"), QStringLiteral("milk-sugar"),
                          QStringLiteral("thats-all")};
    // Sending all four goals as met ends the scene at once, so done follows the goals met, not the
    // number of turns.
    const TurnResult atOnce = client->answerTurn(request(QStringLiteral("cafe"), all));
    ASSERT_TRUE(atOnce);
    EXPECT_TRUE(atOnce->done);
    // With a script, an unknown scene fails as bug(404). Without one, as the next test shows, it
    // gets a "Sorry?" line instead.
    EXPECT_EQ(client->answerTurn(request(QStringLiteral("nowhere"))),
              TurnResult(std::unexpected(TalkFailure::bug(404))));
}

TEST(FakeTalkClient, AnswersWithoutAScript)
{
    // Built directly from one scene, with no script.
    FakeTalkClient client({cafe()});
    const struct {
        const char* name;
        TalkTurnRequest request;
        TalkLine line;
        qsizetype metGoals;
    } cases[] = {
        {"an unknown scene is asked again, not failed", request(QStringLiteral("nowhere")),
         TalkLine{QStringLiteral("はい？"), QStringLiteral("Sorry?")}, 0},
        {"a known scene says its fallback with its goals", request(QStringLiteral("cafe"), {QStringLiteral("order")}),
         cafe().fallback, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TurnResult result = client.answerTurn(c.request);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->reply, c.line);
        EXPECT_FALSE(result->done);
        EXPECT_EQ(std::count_if(result->goals.begin(), result->goals.end(), [](const auto& g) { return g.met; }),
                  c.metGoals);
    }

    // With no help answers queued, help fails as noLine. The request is still logged in
    // helpRequests.
    EXPECT_EQ(client.answerHelp(QStringLiteral("tea")),
              FakeTalkClient::HelpResult(std::unexpected(TalkFailure::noLine())));
    {
        std::lock_guard lock(client.mutex);
        client.voices.push_back(std::nullopt);
        client.voices.push_back(QByteArray("ID3"));
    }
    // Voices are taken front first: nullopt, then the bytes, then nullopt once the queue is empty.
    // Every call is logged either way.
    EXPECT_EQ(client.answerVoice(QStringLiteral("一")), std::nullopt);
    EXPECT_EQ(client.answerVoice(QStringLiteral("二")), QByteArray("ID3"));
    EXPECT_EQ(client.answerVoice(QStringLiteral("三")), std::nullopt);
    std::lock_guard lock(client.mutex);
    EXPECT_EQ(client.helpRequests, QStringList{QStringLiteral("tea")});
    EXPECT_EQ(client.voiceRequests, (QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}));
}

TEST(FakeTalkClient, ThreadsCallingAtOnceEachGetOneAnswer)
{
    const auto client = FakeTalkClient::scripted(TalkSceneInfo::catalog());
    constexpr int perThread = 200;
    {
        std::lock_guard lock(client->mutex);
        // 400 queued answers are shared by 4 threads making 200 calls each, so 800 turns run:
        // exactly 400 should come from the queue and the rest from the script.
        for (int i = 0; i < 2 * perThread; ++i)
            client->turns.push_back(replyWith("一"));
    }
    std::atomic<int> queued = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < perThread; ++i) {
                // Voice calls run alongside turns so both paths contend for the same mutex.
                const TurnResult r = client->answerTurn(request(QStringLiteral("cafe")));
                if (r && r->reply.japanese == QStringLiteral("一")) ++queued;
                (void)client->answerVoice(QStringLiteral("v"));
            }
        });
    for (auto& thread : threads)
        thread.join();
    // Exactly the queued count, so no queued answer was handed out twice or lost.
    EXPECT_EQ(queued.load(), 2 * perThread);
    std::lock_guard lock(client->mutex);
    EXPECT_EQ(client->requests.size(), 4 * perThread);
    EXPECT_EQ(client->voiceRequests.size(), 4 * perThread);
}

// Counts its own resumptions so the test can detect a waiter resumed more than once.
Async<int> awaitFirst(std::shared_ptr<FirstArrival<int>> arrival, std::shared_ptr<int> resumed)
{
    const int value = co_await arrival->wait();
    ++*resumed;
    co_return value;
}

TEST(FirstArrival, TwoThreadsOfferingAtOnceGiveOneValueAndOneResumption)
{
    // Fifty rounds give the two-thread race many chances to go either way.
    for (int round = 0; round < 50; ++round) {
        TestScheduler clock;
        const auto arrival = std::make_shared<FirstArrival<int>>();
        const auto resumed = std::make_shared<int>(0);
        const Task<int> waiter = startTask(clock, awaitFirst(arrival, resumed));
        // One advance lets the waiter reach its wait before any offer is made.
        clock.advance();
        std::atomic<bool> go = false;
        std::atomic<int> won = 0;
        std::thread a([&] {
            // Both threads spin on go so their offers land as close together as possible.
            while (!go) {}
            if (arrival->offer(1)) ++won;
        });
        std::thread b([&] {
            while (!go) {}
            if (arrival->offer(2)) ++won;
        });
        go = true;
        a.join();
        b.join();
        ASSERT_TRUE(clock.pumpUntil([&] { return waiter.isFinished(); }));
        // A further 5 ms of pumping gives a wrong second resumption time to show up in resumed.
        clock.pumpUntil([] { return false; }, std::chrono::milliseconds(5));
        EXPECT_EQ(won.load(), 1);
        EXPECT_EQ(*resumed, 1);
        // The waiter's value equals the arrival's recorded first, whichever thread won.
        EXPECT_EQ(waiter.result(), arrival->first());
        // A later offer on the main thread changes nothing.
        EXPECT_FALSE(arrival->offer(3));
    }
}

}
