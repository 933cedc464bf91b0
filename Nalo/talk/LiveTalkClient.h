#pragma once
#include "RelayRequest.h"
#include "Scheduler.h"
#include "TalkClient.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

Q_DECLARE_LOGGING_CATEGORY(talkLog)

// The relay's Talk client: posts each turn, help and voice request to the relay and
// turns every answer and every transport failure into a reply, a line, audio, one
// TalkFailure or no audio. Holds no mutable state; several requests may run at once.
// Each request is cut off at its time-out counted from its start, and at a body
// ceiling, like the speech client's.
class LiveTalkClient final : public TalkClient {
public:
    // The most of a turn or help answer read: far above any honest line.
    static constexpr qint64 maxReplyBytes = 1 << 20;
    // The most audio read for one partner line (a long line is a few hundred kilobytes).
    static constexpr qint64 maxVoiceBytes = 8 << 20;

    LiveTalkClient(QUrl baseURL, QString installID, QNetworkAccessManager* session, double turnTimeout,
                   double voiceTimeout, Scheduler& clock);

    QUrl baseURL;
    QString installID;
    QPointer<QNetworkAccessManager> session;
    double turnTimeout = 30;   // seconds, turn and help
    double voiceTimeout = 15;  // seconds
    Scheduler* clock = nullptr;

    Async<std::expected<TalkTurnReply, TalkFailure>> turn(TalkTurnRequest request) override;
    Async<std::expected<TalkLine, TalkFailure>> help(QString sceneId, QString english) override;
    Async<std::optional<QByteArray>> voice(QString sceneId, QString text) override;

    // The error body of a refused turn or help request. Both keys may be absent; a
    // wrong type in either means there is no error body at all.
    struct Problem {
        std::optional<QString> error;
        std::optional<qint64> retryAfter;

        static std::optional<Problem> decode(const QByteArray& body);
        friend bool operator==(const Problem&, const Problem&) = default;
    };

    // The failure an answer other than a readable 200 stands for (status first, then
    // the transport). Logs the refused requests (400, 404, 413).
    static TalkFailure failure(const RelayRequest::Answer& answer);
    static std::expected<TalkTurnReply, TalkFailure> turnResult(const RelayRequest::Answer& answer);
    static std::expected<TalkLine, TalkFailure> helpResult(const RelayRequest::Answer& answer);
    static std::optional<QByteArray> voiceResult(const RelayRequest::Answer& answer);

private:
    Async<RelayRequest::Answer> post(QStringView path, QByteArray body, double timeout, qint64 maxBytes) const;
};
