#pragma once
#include "UpdateSite.h"
#include "UpdateTransport.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QSslConfiguration>

#include <memory>
#include <optional>

// The update transport over HTTPS: no cache, no cookies, "User-Agent: Amvi", a 60 s
// transfer time-out, certificates checked. Redirects are followed by hand and only to a
// trusted address (the site's downloads folder); any other 3xx is the answer. Main thread.
class NetworkUpdateTransport final : public UpdateTransport {
public:
    NetworkUpdateTransport(UpdateSite site, QSslConfiguration ssl = QSslConfiguration::defaultConfiguration());
    ~NetworkUpdateTransport() override;

    Async<Result> fetch(QUrl url) override;
    Async<Result> download(QUrl url, qint64 maxLength) override;

    static constexpr int maximumRedirects = 10;

private:
    static Async<Result> get(QPointer<QNetworkAccessManager> network, UpdateSite site, QSslConfiguration ssl, QUrl url,
                             std::optional<qint64> maxLength);

    UpdateSite m_site;
    QSslConfiguration m_ssl;
    std::unique_ptr<QNetworkAccessManager> m_network;
};
