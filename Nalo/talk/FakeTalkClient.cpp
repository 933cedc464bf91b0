#include "FakeTalkClient.h"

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
        scripted = defaultTurn;
    }
    if (scripted) return scripted(request);
    return fallbackTurn(request);
}

FakeTalkClient::HelpResult FakeTalkClient::answerHelp(const QString& english)
{
    std::lock_guard lock(mutex);
    helpRequests.append(english);
    if (helps.empty()) return std::unexpected(TalkFailure::noLine());
    HelpResult next = std::move(helps.front());
    helps.pop_front();
    return next;
}

std::optional<QByteArray> FakeTalkClient::answerVoice(const QString& text)
{
    std::lock_guard lock(mutex);
    voiceRequests.append(text);
    if (voices.empty()) return std::nullopt;
    std::optional<QByteArray> next = std::move(voices.front());
    voices.pop_front();
    return next;
}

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
    if (!known) return TalkTurnReply{TalkLine{QStringLiteral("はい？"), QStringLiteral("Sorry?")}, {}, {}, false, {}};
    TalkTurnReply reply;
    reply.reply = known->fallback;
    for (const TalkSceneInfo::Goal& goal : known->goals)
        reply.goals.append({goal.id, request.goalsMet.contains(goal.id)});
    return reply;
}
