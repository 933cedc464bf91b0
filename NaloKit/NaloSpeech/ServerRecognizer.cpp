#include "ServerRecognizer.h"

#include "DeviceReader.h"
#include "Json.h"
#include "Tasks.h"
#include "Unicode.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Lets the reply go on the next turn of the event loop, unless its session took it
// along already.
struct ReplyHolder {
    QPointer<QNetworkReply> reply;
    ~ReplyHolder()
    {
        if (reply) reply->deleteLater();
    }
};

// The total time a request may take, from a time-out in seconds that may be anything.
Duration deadlineLength(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0) return std::chrono::milliseconds(1);
    // Beyond a year is as good as never, and stays far from the clock's range.
    return std::chrono::round<Duration>(std::chrono::duration<double>(std::min(seconds, 365.0 * 24 * 3600)));
}

// Holds one request to its limits while it runs: the time-out counted from the start
// (Qt's own transfer time-out only notices silence, and a relay trickling a byte at a
// time would never end) and the size of the body. Passing either aborts the request.
// Made right after the request is sent; ends with the wait for it.
class RequestLimits {
public:
    RequestLimits(QNetworkReply* reply, Scheduler& clock, double timeout) : m_clock(&clock)
    {
        if (!reply) return;
        // Qt stops reading from the connection once this much waits unread, so even a
        // body without a declared length is never held in full.
        reply->setReadBufferSize(ServerRecognizer::maxReplyBytes + 1);
        const QPointer<QNetworkReply> guarded(reply);
        const std::shared_ptr<bool> broken = m_broken;
        const auto stop = [guarded, broken] {
            *broken = true;
            if (guarded) guarded->abort();
        };
        m_timer = clock.schedule(clock.now() + deadlineLength(timeout), stop);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [guarded, stop] {
            if (!guarded) return;
            bool ok = false;
            const qint64 declared = guarded->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
            if (ok && declared > ServerRecognizer::maxReplyBytes) stop();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [guarded, stop] {
            if (guarded && guarded->bytesAvailable() > ServerRecognizer::maxReplyBytes) stop();
        });
    }
    ~RequestLimits()
    {
        if (m_timer) m_clock->cancel(m_timer);
    }
    RequestLimits(const RequestLimits&) = delete;
    RequestLimits& operator=(const RequestLimits&) = delete;

    // The request was aborted for passing a limit.
    bool broken() const { return *m_broken; }

private:
    Scheduler* m_clock;
    Scheduler::TimerId m_timer = 0;
    std::shared_ptr<bool> m_broken = std::make_shared<bool>(false);
};

int timeoutMilliseconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0) return 1;
    return int(std::clamp(std::ceil(seconds * 1000), 1.0, double(std::numeric_limits<int>::max())));
}

QNetworkRequest request(const QUrl& url, double timeout)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMilliseconds(timeout));
    return request;
}

// Errors of the transport itself, as opposed to the ones Qt derives from the HTTP status.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error > QNetworkReply::NoError && error <= QNetworkReply::UnknownNetworkError;
}

bool isOfflineError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::NetworkSessionFailedError:       // no connection
    case QNetworkReply::TemporaryNetworkFailureError:    // no connection (roaming)
    case QNetworkReply::RemoteHostClosedError:           // connection lost
    case QNetworkReply::HostNotFoundError:               // host not found, name lookup failed
        return true;
    default:
        return false;
    }
}

qint64 scalarCount(const QString& text) { return qint64(Unicode::scalars(text).size()); }

QString trimmed(const QString& text)
{
    const Unicode::Scalars s = Unicode::scalars(text);
    auto begin = std::find_if_not(s.begin(), s.end(), Unicode::isWhiteSpace);
    auto end = std::find_if_not(s.rbegin(), std::make_reverse_iterator(begin), Unicode::isWhiteSpace).base();
    return Unicode::fromScalars(begin, end);
}

bool hasLetterOrNumber(const QString& text)
{
    const Unicode::Scalars s = Unicode::scalars(text);
    return std::any_of(s.begin(), s.end(), [](char32_t c) { return Unicode::isAlphabetic(c) || Unicode::isNumeric(c); });
}

// A decimal integer with an optional sign and nothing else; absent when it doesn't fit.
std::optional<qint64> headerNumber(const QByteArray& header)
{
    const char* begin = header.constData();
    const char* end = begin + header.size();
    bool negative = false;
    if (begin != end && (*begin == '+' || *begin == '-')) {
        negative = *begin == '-';
        ++begin;
    }
    if (begin == end || !std::all_of(begin, end, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    // Read as the negative magnitude so that the most negative value fits too.
    qint64 value = 0;
    for (const char* p = begin; p != end; ++p) {
        const int digit = *p - '0';
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<qint64>::min()) return std::nullopt;
        value = -value;
    }
    return value;
}

Async<Heard> ready(Heard heard) { co_return heard; }

Async<Heard> sendTake(QUrl url, QString installID, QPointer<QNetworkAccessManager> session, Scheduler& clock,
                      double timeout, QByteArray wav)
{
    if (!session) co_return Heard::unavailable();
    QNetworkRequest post = request(url, timeout);
    post.setRawHeader(QByteArray(ServerRecognizer::installHeader.data(), ServerRecognizer::installHeader.size()), installID.toUtf8());
    post.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("audio/wav"));
    const ReplyHolder holder{session->post(post, wav)};
    {
        const RequestLimits limits(holder.reply.data(), clock, timeout);
        co_await Tasks::reply(holder.reply.data());
        if (!holder.reply || limits.broken()) co_return Heard::unavailable();
    }

    QNetworkReply& reply = *holder.reply;
    const std::optional<int> status = ServerRecognizer::httpStatus(reply);
    if (!status || (*status != 200 && *status != 429)) co_return ServerRecognizer::outcome(reply);
    // A body near the ceiling takes longer than a frame to parse: not on the main thread.
    const auto parse = [status = *status, body = reply.readAll(), retryAfter = reply.rawHeader("Retry-After")] {
        return ServerRecognizer::outcome(status, body, retryAfter);
    };
    co_return co_await Tasks::offMain(parse);
}

Async<bool> probe(QUrl url, QPointer<QNetworkAccessManager> session, Scheduler& clock, double timeout)
{
    if (!session) co_return false;
    const ReplyHolder holder{session->get(request(url, timeout))};
    const RequestLimits limits(holder.reply.data(), clock, timeout);
    co_await Tasks::reply(holder.reply.data());
    co_return holder.reply && !limits.broken() && ServerRecognizer::httpStatus(*holder.reply) == 200;
}

}

ServerRecognizer::ServerRecognizer(QUrl baseURL, QString installID, QNetworkAccessManager* session, double timeout,
                                   Scheduler& clock)
    : baseURL(std::move(baseURL)), installID(std::move(installID)), session(session), timeout(timeout), clock(&clock)
{
}

QUrl ServerRecognizer::endpoint(const QUrl& base, QStringView path)
{
    QUrl url = base;
    QString joined = base.path(QUrl::FullyEncoded);
    if (!joined.endsWith(QLatin1Char('/'))) joined += QLatin1Char('/');
    url.setPath(joined + path, QUrl::TolerantMode);
    return url;
}

Async<Heard> ServerRecognizer::transcribe(RecordedTake take) const
{
    if (!take.hasSpeech) return ready(Heard::noSpeech());
    return sendTake(endpoint(baseURL, u"v1/speech/transcribe"), installID, session, *clock, timeout, take.wav);
}

Async<Heard> ServerRecognizer::transcribe(RecordedTake take, QStringList) const
{
    return transcribe(std::move(take));
}

Async<bool> ServerRecognizer::isAvailable() const
{
    return probe(endpoint(baseURL, u"v1/health"), session, *clock, timeout);
}

std::optional<int> ServerRecognizer::httpStatus(const QNetworkReply& reply)
{
    if (isTransportError(reply.error())) return std::nullopt;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return std::nullopt;
    return status.toInt();
}

Heard ServerRecognizer::outcome(QNetworkReply& reply)
{
    // A 4xx or 5xx sets the reply's error too: the status decides whenever there is one.
    if (const auto status = httpStatus(reply)) {
        const QByteArray body = *status == 200 || *status == 429 ? reply.readAll() : QByteArray();
        return outcome(*status, body, reply.rawHeader("Retry-After"));
    }
    return outcome(reply.error());
}

Heard ServerRecognizer::outcome(QNetworkReply::NetworkError error)
{
    return isOfflineError(error) ? Heard::offline() : Heard::unavailable();
}

Heard ServerRecognizer::outcome(int status, const QByteArray& body, const QByteArray& retryAfterHeader)
{
    if (status == 429) return Heard::resting(retryAfter(body, retryAfterHeader));
    if (status != 200) return Heard::unavailable();

    const auto object = Json::parseObject(body);
    if (!object) return Heard::unavailable();
    JsonObjectReader reader(*object, QStringLiteral("transcription"));
    const QString text = reader.defaulted<QString>(QStringLiteral("text"), {});
    const bool noSpeech = reader.defaulted<bool>(QStringLiteral("noSpeech"), false);
    const auto tokens = reader.optional<QList<HeardToken>>(QStringLiteral("tokens"));
    if (!reader.ok()) return Heard::unavailable();

    const QString t = trimmed(text);
    if (noSpeech || !hasLetterOrNumber(t)) return Heard::noSpeech();
    return Heard::text(heardTake(t, tokens));
}

qint64 ServerRecognizer::retryAfter(const QByteArray& body, const QByteArray& header)
{
    std::optional<qint64> fromBody;
    if (const auto object = Json::parseObject(body)) {
        JsonObjectReader reader(*object);
        const auto value = reader.optional<qint64>(QStringLiteral("retryAfter"));
        if (reader.ok()) fromBody = value;
    }
    const qint64 seconds = fromBody ? *fromBody : headerNumber(header).value_or(3600);
    return std::clamp(seconds, qint64(1), maxRetryAfter);
}

HeardTake ServerRecognizer::heardTake(const QString& text, const std::optional<QList<HeardToken>>& tokens)
{
    const auto readingFits = [](const HeardToken& token) { return !token.reading || scalarCount(*token.reading) <= maxCharacters; };

    if (tokens && !tokens->isEmpty()) {
        qint64 surfaces = 0;
        bool readingsFit = true;
        for (const HeardToken& token : *tokens) {
            surfaces += scalarCount(token.surface);
            readingsFit = readingsFit && readingFits(token);
        }
        if (tokens->size() <= maxTokens && scalarCount(text) <= maxCharacters && surfaces <= maxCharacters && readingsFit)
            return HeardTake{text, *tokens};

        QList<HeardToken> taken;
        QString joined;
        qint64 characters = 0;
        for (const HeardToken& token : *tokens) {
            if (taken.size() >= maxTokens) break;
            characters += scalarCount(token.surface);
            if (characters > maxCharacters || !readingFits(token)) break;
            taken.append(token);
            joined += token.surface;
        }
        if (!taken.isEmpty()) return HeardTake{joined, taken};
    }

    Unicode::Scalars s = Unicode::scalars(text);
    if (qint64(s.size()) > maxCharacters) {
        s.resize(size_t(maxCharacters));
        const auto lastSpace = std::find_if(s.rbegin(), s.rend(), Unicode::isWhiteSpace);
        if (lastSpace != s.rend()) s.erase(std::prev(lastSpace.base()), s.end());
    }
    const QString cut = Unicode::fromScalars(s);
    return HeardTake{cut, DeviceReader::read(cut)};
}
