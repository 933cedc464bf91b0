#pragma once
#include "HttpTransfer.h"
#include "Scheduler.h"
#include "UpdateSite.h"
#include "UpdateTransport.h"

#include <QByteArray>

#include <chrono>
#include <optional>

// The update transport over HTTPS: no cache, no cookies, "User-Agent: Amvi", a 60 s
// idle time-out, certificates checked. Redirects are followed by hand and only to a
// trusted address (the site's downloads folder); any other 3xx is the answer. The feed
// has a ceiling and a total time of its own: a real one is a few kilobytes, and a server
// trickling it would otherwise hold the check open for ever. A package has a total time
// and a lowest speed, both far from what a slow line needs for the largest package
// (256 MiB in 6 hours is about 100 kbit/s), so that only a stalled or trickling server
// is cut off. Main thread.
class NetworkUpdateTransport final : public UpdateTransport {
public:
    // `trustedCertificates` (PEM) replace the system's authorities when given.
    NetworkUpdateTransport(UpdateSite site, Scheduler& clock, QByteArray trustedCertificates = {});

    Async<Result> fetch(QUrl url) override;
    Async<Result> download(QUrl url, qint64 maxLength) override;

    static constexpr int maximumRedirects = 10;
    static constexpr qint64 largestFeed = 1024 * 1024;
    static constexpr std::chrono::seconds feedTime{120};
    static constexpr std::chrono::seconds idleTime{60};
    static constexpr std::chrono::hours packageTime{6};
    // At least 120 KiB in every two minutes: 1 KiB/s, 8 kbit/s.
    static constexpr HttpTransfer::LowestSpeed packageLowestSpeed{120 * 1024, std::chrono::minutes(2)};

private:
    static Async<Result> get(Scheduler& clock, UpdateSite site, QByteArray trusted, QUrl url, qint64 maxLength,
                             Duration total, std::optional<HttpTransfer::LowestSpeed> lowest);

    UpdateSite m_site;
    Scheduler& m_clock;
    QByteArray m_trusted;
};
