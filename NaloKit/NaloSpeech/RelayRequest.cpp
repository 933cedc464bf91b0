#include "RelayRequest.h"

#include "Tasks.h"

#include <QNetworkAccessManager>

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

int timeoutMilliseconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0) return 1;
    return int(std::clamp(std::ceil(seconds * 1000), 1.0, double(std::numeric_limits<int>::max())));
}

// Holds one request to its limits while it runs: the time-out counted from the start
// and the size of the body. Passing either aborts the request. Made right after the
// request is sent; ends with the wait for it.
class RequestLimits {
public:
    RequestLimits(QNetworkReply* reply, Scheduler& clock, double timeout, qint64 maxBytes) : m_clock(&clock)
    {
        if (!reply) return;
        // Qt stops reading from the connection once this much waits unread, so even a
        // body without a declared length is never held in full.
        reply->setReadBufferSize(maxBytes + 1);
        const QPointer<QNetworkReply> guarded(reply);
        const std::shared_ptr<bool> broken = m_broken;
        const auto stop = [guarded, broken] {
            *broken = true;
            if (guarded) guarded->abort();
        };
        m_timer = clock.schedule(clock.now() + deadlineLength(timeout), stop);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [guarded, stop, maxBytes] {
            if (!guarded) return;
            bool ok = false;
            const qint64 declared = guarded->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
            if (ok && declared > maxBytes) stop();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [guarded, stop, maxBytes] {
            if (guarded && guarded->bytesAvailable() > maxBytes) stop();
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

// Errors of the transport itself, as opposed to the ones Qt derives from the HTTP status.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error > QNetworkReply::NoError && error <= QNetworkReply::UnknownNetworkError;
}

}

namespace RelayRequest {

QUrl endpoint(const QUrl& base, QStringView path)
{
    QUrl url = base;
    QString joined = base.path(QUrl::FullyEncoded);
    if (!joined.endsWith(QLatin1Char('/'))) joined += QLatin1Char('/');
    url.setPath(joined + path, QUrl::TolerantMode);
    return url;
}

QNetworkRequest request(const QUrl& url, double timeout)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMilliseconds(timeout));
    return request;
}

Async<Answer> send(QPointer<QNetworkAccessManager> session, Scheduler& clock, QNetworkRequest request,
                   std::optional<QByteArray> body, double timeout, qint64 maxBytes)
{
    const Answer cut{std::nullopt, QNetworkReply::OperationCanceledError, {}, {}};
    if (!session) co_return cut;
    const ReplyHolder holder{body ? session->post(request, *body) : session->get(request)};
    {
        const RequestLimits limits(holder.reply.data(), clock, timeout, maxBytes);
        co_await Tasks::reply(holder.reply.data());
        if (!holder.reply || limits.broken()) co_return cut;
    }
    QNetworkReply& reply = *holder.reply;
    const std::optional<int> status = httpStatus(reply);
    if (!status) co_return Answer{std::nullopt, reply.error(), {}, {}};
    co_return Answer{status, QNetworkReply::NoError, reply.readAll(), reply.rawHeader("Retry-After")};
}

std::optional<int> httpStatus(const QNetworkReply& reply)
{
    if (isTransportError(reply.error())) return std::nullopt;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return std::nullopt;
    return status.toInt();
}

bool isOfflineError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::NetworkSessionFailedError:     // no connection
    case QNetworkReply::TemporaryNetworkFailureError:  // no connection (roaming)
    case QNetworkReply::RemoteHostClosedError:         // connection lost
    case QNetworkReply::HostNotFoundError:             // host not found, name lookup failed
        return true;
    default:
        return false;
    }
}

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

qint64 retryAfter(std::optional<qint64> fromBody, const QByteArray& header)
{
    const qint64 seconds = fromBody ? *fromBody : headerNumber(header).value_or(3600);
    return std::clamp(seconds, qint64(1), maxRetryAfter);
}

}
