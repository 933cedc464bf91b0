#pragma once
#include "TalkClient.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QString>
#include <QUrl>

// The relay's Talk client: the relay's address, this installation's id, the shared
// network session and the two time-outs. This build does not speak the Talk protocol
// yet: every turn and help request answers unavailable and no voice comes back, so a
// Talk scene shows its usual "can't reach Talk" state instead of failing in some other way.
class LiveTalkClient final : public TalkClient {
public:
    LiveTalkClient(QUrl baseURL, QString installID, QNetworkAccessManager* session, double turnTimeout,
                   double voiceTimeout);

    QUrl baseURL;
    QString installID;
    QPointer<QNetworkAccessManager> session;
    double turnTimeout = 30;    // seconds
    double voiceTimeout = 15;   // seconds

    Async<std::expected<TalkTurnReply, TalkFailure>> turn(TalkTurnRequest request) override;
    Async<std::expected<TalkLine, TalkFailure>> help(QString sceneId, QString english) override;
    Async<std::optional<QByteArray>> voice(QString sceneId, QString text) override;
};
