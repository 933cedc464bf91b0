/*
 * Implements fetch and download on one coroutine, get, which sends each request through
 * HttpTransfer and follows redirects itself. One deadline covers all hops. A feed gets the feed
 * byte ceiling and time limit with no lowest speed. A package gets the caller's byte cap, the
 * package time and the lowest speed.
 */
#include "NetworkUpdateTransport.h"

#include "Tasks.h"

NetworkUpdateTransport::NetworkUpdateTransport(UpdateSite site, Scheduler& clock, QByteArray trustedCertificates)
    : m_site(std::move(site)),
      m_clock(clock),
      m_trusted(std::move(trustedCertificates))
{}

Async<UpdateTransport::Result> NetworkUpdateTransport::fetch(QUrl url)
{
    return get(m_clock, m_site, m_trusted, std::move(url), largestFeed, feedTime, std::nullopt);
}

Async<UpdateTransport::Result> NetworkUpdateTransport::download(QUrl url, qint64 maxLength)
{
    // A negative cap becomes 0, so any body is too long.
    return get(m_clock, m_site, m_trusted, std::move(url), std::max<qint64>(maxLength, 0), packageTime,
               packageLowestSpeed);
}

Async<UpdateTransport::Result> NetworkUpdateTransport::get(Scheduler& clock, UpdateSite site, QByteArray trusted,
                                                           QUrl url, qint64 maxLength, Duration total,
                                                           std::optional<HttpTransfer::LowestSpeed> lowest)
{
    // The total time runs across the redirects.
    const Instant end = clock.now() + total;
    // At most maximumRedirects + 1 = 11 requests. If the last is still a redirect, the loop ends
    // in a session error.
    for (int hop = 0; hop <= maximumRedirects; ++hop) {
        // The transfer sends neither cookies nor cache headers and keeps nothing: update
        // traffic leaves no trace.
        HttpTransfer::Request request;
        request.url = url;
        request.headers = {{"User-Agent", "Amvi"}};
        request.trustedCertificates = trusted;
        HttpTransfer::Limits limits;
        // The time left before the shared deadline, never negative once it has passed.
        limits.total = std::max(Duration::zero(), end - clock.now());
        limits.idle = idleTime;
        limits.maxBodyBytes = maxLength;
        limits.bodyOnlyOnSuccess = true;
        limits.lowestSpeed = lowest;
        const HttpTransfer::Response response = co_await HttpTransfer::send(clock, request, limits);
        // An over-long body is reported before the status is looked at.
        if (response.cut == HttpTransfer::Cut::overLength)
            co_return std::unexpected(UpdateTransportError::dataLengthExceedsMaximum);
        // No status means the transfer itself failed; cancellation is reported the same way.
        if (!response.status || Tasks::isCancelled()) co_return std::unexpected(UpdateTransportError::sessionError);

        const int code = *response.status;
        if (code >= 300 && code <= 399) {
            // Read raw: relative addresses are common.
            const QUrl location(QString::fromUtf8(response.header("Location")), QUrl::StrictMode);
            const QUrl next = location.isEmpty() || !location.isValid() ? QUrl() : url.resolved(location);
            if (next.isEmpty() || !site.isTrusted(next))
                co_return std::unexpected(UpdateTransportError::badServerResponse);
            url = next;
            continue;
        }
        // Any status outside 2xx, 1xx included, is a bad response.
        if (code < 200 || code > 299) co_return std::unexpected(UpdateTransportError::badServerResponse);
        co_return response.body;
    }
    co_return std::unexpected(UpdateTransportError::sessionError);
}
