#pragma once
#include "Scheduler.h"
#include "UpdateSite.h"
#include "UpdateTransport.h"

#include <QSslConfiguration>

#include <chrono>
#include <optional>

// The update transport over HTTPS: no cache, no cookies, "User-Agent: Amvi", a 60 s
// transfer (idle) time-out, certificates checked. Redirects are followed by hand and
// only to a trusted address (the site's downloads folder); any other 3xx is the answer.
// The feed has a ceiling and a total time of its own: a real one is a few kilobytes, and
// a server trickling it would otherwise hold the check open for ever. Main thread.
class NetworkUpdateTransport final : public UpdateTransport {
public:
    NetworkUpdateTransport(UpdateSite site, Scheduler& clock,
                           QSslConfiguration ssl = QSslConfiguration::defaultConfiguration());

    Async<Result> fetch(QUrl url) override;
    Async<Result> download(QUrl url, qint64 maxLength) override;

    static constexpr int maximumRedirects = 10;
    static constexpr qint64 largestFeed = 1024 * 1024;
    static constexpr std::chrono::seconds feedTime{120};
    static constexpr std::chrono::seconds idleTime{60};

private:
    static Async<Result> get(Scheduler& clock, UpdateSite site, QSslConfiguration ssl, QUrl url, qint64 maxLength,
                             std::optional<Duration> total);

    UpdateSite m_site;
    Scheduler& m_clock;
    QSslConfiguration m_ssl;
};
