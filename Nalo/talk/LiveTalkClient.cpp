/*
 * Sends Talk requests to the relay as JSON POSTs and maps each answer to a reply, a line, audio or
 * a TalkFailure. Every request goes through post, which sets the JSON content type and the install
 * header and hands the timeout and byte ceiling to RelayRequest::send. Turn and help answers are
 * decoded with the shared `decoded` template; a 200 body is parsed off the main thread, while
 * other statuses are mapped at once by failure. Voice answers are not parsed at all: a non-empty
 * 200 body is the audio.
 */
#include "LiveTalkClient.h"

#include "Json.h"
#include "TalkVoiceRequest.h"
#include "Tasks.h"

#include <QJsonObject>
#include <QNetworkRequest>

Q_LOGGING_CATEGORY(talkLog, "com.brindlewick.amvi.talk")

namespace {

// Decodes a 200 body as T; any other status goes to LiveTalkClient::failure.
template <class T>
std::expected<T, TalkFailure> decoded(const RelayRequest::Answer& answer)
{
    if (answer.status != 200) return std::unexpected(LiveTalkClient::failure(answer));
    const auto value = Json::parse(answer.body);
    // Unreadable JSON and JSON that doesn't fit T both count as unavailable rather than a bug.
    if (!value) return std::unexpected(TalkFailure::unavailable());
    auto result = T::fromJson(*value);
    if (!result) return std::unexpected(TalkFailure::unavailable());
    return std::move(*result);
}

}

LiveTalkClient::LiveTalkClient(QUrl baseURL, QString installID, QNetworkAccessManager* session, double turnTimeout,
                               double voiceTimeout, Scheduler& clock)
    : baseURL(std::move(baseURL)),
      installID(std::move(installID)),
      session(session),
      turnTimeout(turnTimeout),
      voiceTimeout(voiceTimeout),
      clock(&clock)
{}

Async<RelayRequest::Answer> LiveTalkClient::post(QStringView path, QByteArray body, double timeout,
                                                 qint64 maxBytes) const
{
    QNetworkRequest request = RelayRequest::request(RelayRequest::endpoint(baseURL, path), timeout);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader(QByteArray(RelayRequest::installHeader.data(), RelayRequest::installHeader.size()),
                         installID.toUtf8());
    // Wrapped because RelayRequest::send takes an optional body.
    std::optional<QByteArray> sent = std::move(body);
    return RelayRequest::send(session, *clock, std::move(request), std::move(sent), timeout, maxBytes);
}

Async<std::expected<TalkTurnReply, TalkFailure>> LiveTalkClient::turn(TalkTurnRequest request)
{
    QByteArray body = Json::write(request.toJson());
    const RelayRequest::Answer answer = co_await post(u"v1/talk/turn", std::move(body), turnTimeout, maxReplyBytes);
    // Non-200 answers are mapped here, on the calling thread; only a body that must be parsed as a
    // reply is read elsewhere.
    if (answer.status != 200) co_return turnResult(answer);
    // A body near the ceiling takes longer than a frame to read: not on the main thread.
    const auto read = [answer] { return turnResult(answer); };
    // The lambda captures the answer by value, so the body stays alive while it is read on another
    // thread.
    co_return co_await Tasks::offMain(read);
}

Async<std::expected<TalkLine, TalkFailure>> LiveTalkClient::help(QString sceneId, QString english)
{
    const QJsonObject object{{QStringLiteral("sceneId"), sceneId}, {QStringLiteral("english"), english}};
    QByteArray body = Json::write(object);
    const RelayRequest::Answer answer = co_await post(u"v1/talk/help", std::move(body), turnTimeout, maxReplyBytes);
    if (answer.status != 200) co_return helpResult(answer);
    const auto read = [answer] { return helpResult(answer); };
    co_return co_await Tasks::offMain(read);
}

// No off-main step: voiceResult returns the body as it is, without parsing it.
Async<std::optional<QByteArray>> LiveTalkClient::voice(QString sceneId, QString text)
{
    const TalkVoiceRequest request{sceneId, text};
    QByteArray body = Json::write(request.toJson());
    const RelayRequest::Answer answer = co_await post(u"v1/talk/voice", std::move(body), voiceTimeout, maxVoiceBytes);
    co_return voiceResult(answer);
}

// An absent or non-object body gives no Problem, and so does a wrong type in either key.
std::optional<LiveTalkClient::Problem> LiveTalkClient::Problem::decode(const QByteArray& body)
{
    const auto object = Json::parseObject(body);
    if (!object) return std::nullopt;
    JsonObjectReader reader(*object, QStringLiteral("problem"));
    Problem problem;
    problem.error = reader.optional<QString>(QStringLiteral("error"));
    problem.retryAfter = reader.optional<qint64>(QStringLiteral("retryAfter"));
    if (!reader.ok()) return std::nullopt;
    return problem;
}

TalkFailure LiveTalkClient::failure(const RelayRequest::Answer& answer)
{
    // No status means the request never got an HTTP answer; only errors RelayRequest counts as
    // offline become offline.
    if (!answer.status)
        return RelayRequest::isOfflineError(answer.error) ? TalkFailure::offline() : TalkFailure::unavailable();
    const int status = *answer.status;
    const std::optional<Problem> problem = Problem::decode(answer.body);
    switch (status) {
    case 400:
    case 404:
    case 413: {
        // An empty text is logged when the body has no readable error.
        const QString error = problem && problem->error ? *problem->error : QString();
        qCCritical(talkLog, "talk: status %ld, %s", long(status), qUtf8Printable(error));
        return TalkFailure::bug(status);
    }
    case 422:
        return TalkFailure::noLine();
    case 429:
        // Both the body's retryAfter and the answer's own retryAfter go to
        // RelayRequest::retryAfter, which picks the wait.
        return TalkFailure::resting(
            RelayRequest::retryAfter(problem ? problem->retryAfter : std::nullopt, answer.retryAfter));
    case 503:
        // A 503 is the off failure only when the body's error is exactly "talk-off"; any other 503
        // is unavailable.
        return problem && problem->error == QLatin1String("talk-off") ? TalkFailure::off() : TalkFailure::unavailable();
    default:
        return TalkFailure::unavailable();
    }
}

std::expected<TalkTurnReply, TalkFailure> LiveTalkClient::turnResult(const RelayRequest::Answer& answer)
{
    return decoded<TalkTurnReply>(answer);
}

std::expected<TalkLine, TalkFailure> LiveTalkClient::helpResult(const RelayRequest::Answer& answer)
{
    return decoded<TalkLine>(answer);
}

std::optional<QByteArray> LiveTalkClient::voiceResult(const RelayRequest::Answer& answer)
{
    // A 200 with an empty body counts as no audio, the same as a failure.
    if (answer.status != 200 || answer.body.isEmpty()) return std::nullopt;
    return answer.body;
}
