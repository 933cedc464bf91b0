/*
 * Builds, sends and reads relay requests, with no state of its own. endpoint joins a path onto the
 * API root as text, and request stores the time-out as Qt's transfer time-out. send copies a
 * request's URL and headers into an HttpTransfer request, adds the session's proxy, a total
 * deadline and a body ceiling, and awaits it on the given clock. isOfflineError sorts transport
 * errors, scanning the interfaces through networkIsUp only for a lost connection. headerNumber and
 * retryAfter turn a Retry-After value into a bounded rest in seconds.
 */
#include "RelayRequest.h"

#include "HttpTransfer.h"

#include <QNetworkAccessManager>
#include <QNetworkInterface>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The total time a request may take, from a time-out in seconds that may be anything.
Duration deadlineLength(double seconds)
{
    // A NaN, infinite or non-positive time-out becomes one millisecond, so the transfer ends
    // almost at once.
    if (!std::isfinite(seconds) || seconds <= 0) return std::chrono::milliseconds(1);
    // Beyond a year is as good as never, and stays far from the clock's range.
    return std::chrono::round<Duration>(std::chrono::duration<double>(std::min(seconds, 365.0 * 24 * 3600)));
}

// The same rule for Qt's transfer time-out, in whole milliseconds rounded up: 0.0004 s gives 1 ms,
// and the clamp keeps huge values within int, so 1e9 s gives INT_MAX.
int timeoutMilliseconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0) return 1;
    return int(std::clamp(std::ceil(seconds * 1000), 1.0, double(std::numeric_limits<int>::max())));
}

}

namespace RelayRequest {

QUrl endpoint(const QUrl& base, QStringView path)
{
    // The copy keeps the base's scheme, host, query and fragment; only the path changes. For
    // example, "/amvi/api" with "v1/health" becomes "/amvi/api/v1/health".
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
    // A session already destroyed (a null QPointer) ends before anything is sent, reported as a
    // cancelled request.
    if (!session) co_return Answer{std::nullopt, QNetworkReply::OperationCanceledError, {}, {}};
    HttpTransfer::Request transfer;
    // Only the presence of a body decides the method: an empty but present body is still a POST.
    transfer.method = body ? "POST" : "GET";
    transfer.url = request.url();
    // Only the URL and raw headers are taken from the QNetworkRequest; the deadline comes from
    // `limits`, not from its transfer time-out.
    for (const QByteArray& name : request.rawHeaderList())
        transfer.headers.append({name, request.rawHeader(name)});
    transfer.body = std::move(body);
    transfer.proxy = session->proxy();
    HttpTransfer::Limits limits;
    limits.total = deadlineLength(timeout);
    limits.maxBodyBytes = std::max<qint64>(maxBytes, 0);
    const HttpTransfer::Response response = co_await HttpTransfer::send(clock, std::move(transfer), limits);
    // Without a status only the error is kept, and any body or header is dropped.
    if (!response.status) co_return Answer{std::nullopt, response.error, {}, {}};
    co_return Answer{response.status, QNetworkReply::NoError, response.body, response.header("Retry-After")};
}

bool isOfflineError(QNetworkReply::NetworkError error)
{
    // Only a lost connection needs the interface scan; the other errors pass true, which their
    // cases ignore.
    return isOfflineError(error, error == QNetworkReply::RemoteHostClosedError ? networkIsUp() : true);
}

bool isOfflineError(QNetworkReply::NetworkError error, bool networkUp)
{
    switch (error) {
    case QNetworkReply::NetworkSessionFailedError:     // no connection, the network unreachable
    case QNetworkReply::TemporaryNetworkFailureError:  // no connection (roaming)
    case QNetworkReply::HostNotFoundError:             // host not found, name lookup failed
        return true;
    case QNetworkReply::RemoteHostClosedError:  // the connection lost: ours only when the network went
        return !networkUp;
    default:
        return false;
    }
}

bool networkIsUp()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    return std::any_of(interfaces.begin(), interfaces.end(), [](const QNetworkInterface& interface) {
        const auto flags = interface.flags();
        return flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
               && !flags.testFlag(QNetworkInterface::IsLoopBack) && !interface.addressEntries().isEmpty();
    });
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
        // Stops before value * 10 - digit would go below the smallest qint64.
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // "9223372036854775808" reads to the minimum, whose negation doesn't fit, so it gives
        // none.
        if (value == std::numeric_limits<qint64>::min()) return std::nullopt;
        value = -value;
    }
    return value;
}

qint64 retryAfter(std::optional<qint64> fromBody, const QByteArray& header)
{
    // The body's number wins even over a valid header; a missing or malformed header gives 3600.
    // The clamp then turns 0 or -5 into 1, and 100000 into 86400.
    const qint64 seconds = fromBody ? *fromBody : headerNumber(header).value_or(3600);
    return std::clamp(seconds, qint64(1), maxRetryAfter);
}

}
