#include "NetworkUpdateTransport.h"

#include "Tasks.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

constexpr qint64 readBufferSize = 64 * 1024;

QNetworkRequest makeRequest(const QUrl& url, const QSslConfiguration& ssl)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setRawHeader("User-Agent", "Amvi");
    // The declared length is then the length of the bytes that count against the cap.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setTransferTimeout(60'000);
    request.setSslConfiguration(ssl);
    return request;
}

// What one response turned out to be while its bytes arrived.
struct Receiving {
    std::optional<qint64> maxLength;
    QByteArray body;
    bool overLength = false;
};

// Hands a reply back to its manager's event loop however the request ends.
struct ReplyGuard {
    explicit ReplyGuard(QNetworkReply* r) : reply(r) {}
    ReplyGuard(const ReplyGuard&) = delete;
    QPointer<QNetworkReply> reply;
    ~ReplyGuard()
    {
        if (reply) reply->deleteLater();
    }
};

}

NetworkUpdateTransport::NetworkUpdateTransport(UpdateSite site, QSslConfiguration ssl)
    : m_site(std::move(site)),
      m_ssl(std::move(ssl)),
      m_network(std::make_unique<QNetworkAccessManager>())
{
    // No cache, and the requests neither send nor keep cookies: update traffic leaves no trace.
    m_network->setCache(nullptr);
}

NetworkUpdateTransport::~NetworkUpdateTransport() = default;

Async<UpdateTransport::Result> NetworkUpdateTransport::fetch(QUrl url)
{
    return get(m_network.get(), m_site, m_ssl, std::move(url), std::nullopt);
}

Async<UpdateTransport::Result> NetworkUpdateTransport::download(QUrl url, qint64 maxLength)
{
    return get(m_network.get(), m_site, m_ssl, std::move(url), std::max<qint64>(maxLength, 0));
}

Async<UpdateTransport::Result> NetworkUpdateTransport::get(QPointer<QNetworkAccessManager> network, UpdateSite site,
                                                           QSslConfiguration ssl, QUrl url,
                                                           std::optional<qint64> maxLength)
{
    for (int hop = 0; hop <= maximumRedirects; ++hop) {
        if (!network) co_return std::unexpected(UpdateTransportError::sessionError);
        QNetworkReply* raw = network->get(makeRequest(url, ssl));
        const ReplyGuard reply{raw};
        raw->setReadBufferSize(readBufferSize);
        auto receiving = std::make_shared<Receiving>();
        receiving->maxLength = maxLength;

        const auto statusOf = [raw] { return raw->attribute(QNetworkRequest::HttpStatusCodeAttribute); };
        const auto successful = [statusOf] {
            const QVariant status = statusOf();
            return !status.isValid() || (status.toInt() >= 200 && status.toInt() <= 299);
        };
        // A declared length over the cap ends the reply before a byte is read.
        QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, receiving, successful] {
            if (!receiving->maxLength || !successful()) return;
            const QVariant declared = raw->header(QNetworkRequest::ContentLengthHeader);
            if (declared.isValid() && declared.toLongLong() > *receiving->maxLength) {
                receiving->overLength = true;
                raw->abort();
            }
        });
        QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, receiving, successful] {
            if (receiving->overLength) return;
            if (!successful()) {
                raw->readAll();  // a refused answer's body is not kept
                return;
            }
            const QByteArray chunk = raw->readAll();
            if (receiving->maxLength && receiving->body.size() + chunk.size() > *receiving->maxLength) {
                receiving->overLength = true;
                raw->abort();
                return;
            }
            receiving->body += chunk;
        });

        co_await Tasks::reply(raw);
        // The manager (and with it the reply) may have gone meanwhile.
        if (!reply.reply) co_return std::unexpected(UpdateTransportError::sessionError);
        if (receiving->overLength) co_return std::unexpected(UpdateTransportError::dataLengthExceedsMaximum);
        if (Tasks::isCancelled()) co_return std::unexpected(UpdateTransportError::sessionError);

        // The status comes first: a 4xx or 5xx sets an error as well.
        const QVariant status = statusOf();
        if (!status.isValid()) co_return std::unexpected(UpdateTransportError::sessionError);
        const int code = status.toInt();
        if (code >= 300 && code <= 399) {
            // Read raw: the parsed header takes only absolute addresses, and relative ones are common.
            const QUrl location(QString::fromUtf8(raw->rawHeader("Location")), QUrl::StrictMode);
            const QUrl next = location.isEmpty() || !location.isValid() ? QUrl() : url.resolved(location);
            if (next.isEmpty() || !site.isTrusted(next))
                co_return std::unexpected(UpdateTransportError::badServerResponse);
            url = next;
            continue;
        }
        if (code < 200 || code > 299) co_return std::unexpected(UpdateTransportError::badServerResponse);
        if (raw->error() != QNetworkReply::NoError) co_return std::unexpected(UpdateTransportError::sessionError);
        // Whatever is left after the last readyRead.
        const QByteArray rest = raw->readAll();
        if (receiving->maxLength && receiving->body.size() + rest.size() > *receiving->maxLength)
            co_return std::unexpected(UpdateTransportError::dataLengthExceedsMaximum);
        receiving->body += rest;
        co_return std::move(receiving->body);
    }
    co_return std::unexpected(UpdateTransportError::sessionError);
}
