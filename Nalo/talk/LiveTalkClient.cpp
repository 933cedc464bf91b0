#include "LiveTalkClient.h"

LiveTalkClient::LiveTalkClient(QUrl baseURL, QString installID, QNetworkAccessManager* session, double turnTimeout,
                               double voiceTimeout)
    : baseURL(std::move(baseURL)), installID(std::move(installID)), session(session), turnTimeout(turnTimeout),
      voiceTimeout(voiceTimeout)
{
}

Async<std::expected<TalkTurnReply, TalkFailure>> LiveTalkClient::turn(TalkTurnRequest request)
{
    co_return std::unexpected(TalkFailure::unavailable());
}

Async<std::expected<TalkLine, TalkFailure>> LiveTalkClient::help(QString sceneId, QString english)
{
    co_return std::unexpected(TalkFailure::unavailable());
}

Async<std::optional<QByteArray>> LiveTalkClient::voice(QString sceneId, QString text)
{
    co_return std::nullopt;
}
