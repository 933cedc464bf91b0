#include "FakeTalkClient.h"

#include <QSet>

#include <algorithm>

// Forwards to answerTurn; the request is recorded when that call runs.
Async<FakeTalkClient::TurnResult> FakeTalkClient::turn(TalkTurnRequest request)
{
    co_return answerTurn(request);
}

Async<FakeTalkClient::HelpResult> FakeTalkClient::help(QString, QString english)
{
    co_return answerHelp(english);
}

Async<std::optional<QByteArray>> FakeTalkClient::voice(QString, QString text)
{
    co_return answerVoice(text);
}

// Takes a queued turn first, then `defaultTurn`, then fallbackTurn, and records the request in
// every case.
FakeTalkClient::TurnResult FakeTalkClient::answerTurn(const TalkTurnRequest& request)
{
    std::function<TurnResult(const TalkTurnRequest&)> scripted;
    {
        std::lock_guard lock(mutex);
        requests.append(request);
        if (!turns.empty()) {
            TurnResult next = std::move(turns.front());
            turns.pop_front();
            return next;
        }
        // Copied so it can run after the lock is released; the scripted answer calls scene(),
        // which locks the same non-recursive mutex and would deadlock if called while it is held.
        scripted = defaultTurn;
    }
    if (scripted) return scripted(request);
    return fallbackTurn(request);
}

FakeTalkClient::HelpResult FakeTalkClient::answerHelp(const QString& english)
{
    std::lock_guard lock(mutex);
    helpRequests.append(english);
    // With nothing queued, every help request gets the noLine failure.
    if (helps.empty()) return std::unexpected(TalkFailure::noLine());
    // Taken apart rather than moved whole: g++ 12 takes the move of a whole result for
    // a read of the half it doesn't hold.
    HelpResult& front = helps.front();
    // A queued failure is handed back as a failure and still consumed, so the next help request
    // sees the next queued entry.
    if (!front) {
        const TalkFailure failure = front.error();
        helps.pop_front();
        return std::unexpected(failure);
    }
    TalkLine line = std::move(*front);
    helps.pop_front();
    return line;
}

std::optional<QByteArray> FakeTalkClient::answerVoice(const QString& text)
{
    std::lock_guard lock(mutex);
    voiceRequests.append(text);
    // An empty queue and a queued empty entry both give no audio; only the queued entry is
    // consumed.
    if (voices.empty()) return std::nullopt;
    // Taken apart rather than moved whole, as above.
    std::optional<QByteArray>& front = voices.front();
    if (!front) {
        voices.pop_front();
        return std::nullopt;
    }
    QByteArray bytes = std::move(*front);
    voices.pop_front();
    return bytes;
}

// Copies the scenes under the lock and searches the copy, so the lock is held only for the copy.
std::optional<TalkSceneInfo> FakeTalkClient::scene(const QString& id) const
{
    QList<TalkSceneInfo> known;
    {
        std::lock_guard lock(mutex);
        known = scenes;
    }
    for (const TalkSceneInfo& scene : known)
        if (scene.id == id) return scene;
    return std::nullopt;
}

FakeTalkClient::TurnResult FakeTalkClient::fallbackTurn(const TalkTurnRequest& request) const
{
    const std::optional<TalkSceneInfo> known = scene(request.sceneId);
    // An unknown scene reports no goals and does not end the conversation.
    if (!known) return TalkTurnReply{TalkLine{QStringLiteral("はい？"), QStringLiteral("Sorry?")}, {}, {}, false, {}};
    TalkTurnReply reply;
    reply.reply = known->fallback;
    for (const TalkSceneInfo::Goal& goal : known->goals)
        reply.goals.append({goal.id, request.goalsMet.contains(goal.id)});
    return reply;
}

std::shared_ptr<FakeTalkClient> FakeTalkClient::scripted(QList<TalkSceneInfo> scenes)
{
    auto client = std::make_shared<FakeTalkClient>(std::move(scenes));
    // Bound weakly: the client holds its own default answer.
    const std::weak_ptr<FakeTalkClient> weak = client;
    // Once the client is destroyed, a copy of this callable still held elsewhere answers with the
    // unavailable failure.
    client->defaultTurn = [weak](const TalkTurnRequest& request) -> FakeTalkClient::TurnResult {
        const auto alive = weak.lock();
        if (!alive) return std::unexpected(TalkFailure::unavailable());
        return scriptedTurn(*alive, request);
    };
    return client;
}

FakeTalkClient::TurnResult FakeTalkClient::scriptedTurn(const FakeTalkClient& client, const TalkTurnRequest& request)
{
    const std::optional<TalkSceneInfo> scene = client.scene(request.sceneId);
    if (!scene) return std::unexpected(TalkFailure::bug(404));
    // Marks the first goal, in scene order, that the request hasn't met. With goals order,
    // here-or-to-go, milk-sugar, thats-all and only order met, this turn meets here-or-to-go. Ids
    // sent that the scene doesn't have stay in the set but are never reported.
    QSet<QString> met(request.goalsMet.begin(), request.goalsMet.end());
    for (const TalkSceneInfo::Goal& goal : scene->goals) {
        if (met.contains(goal.id)) continue;
        met.insert(goal.id);
        break;
    }
    // With an empty goal list all_of is true, so such a scene ends on its first turn.
    const bool all = std::all_of(scene->goals.begin(), scene->goals.end(),
                                 [&](const TalkSceneInfo::Goal& goal) { return met.contains(goal.id); });
    TalkTurnReply reply;
    reply.reply = all ? TalkLine{QStringLiteral("ありがとうございました。"), QStringLiteral("Thank you very much.")}
                      : TalkLine{QStringLiteral("かしこまりました。 ほか に ご{注文|ちゅうもん} は ございます か？"),
                                 QStringLiteral("Certainly. Anything else?")};
    reply.done = all;
    for (const TalkSceneInfo::Goal& goal : scene->goals)
        reply.goals.append({goal.id, met.contains(goal.id)});
    return reply;
}
