#pragma once
#include "Async.h"
#include "Scheduler.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringView>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

// What the relay's clients (speech checks, Talk) share: the address of an endpoint, one
// request held to a total time-out and a body ceiling, and the reading of its answer.
namespace RelayRequest {

// The install header sent with every request.
inline constexpr QLatin1String installHeader{"X-Nalo-Install"};
// One rate-limit reply can't silence a service for longer than a day.
inline constexpr qint64 maxRetryAfter = 24 * 60 * 60;

// The base URL with `path` appended after its own path, joined as text.
QUrl endpoint(const QUrl& base, QStringView path);

// A request to `url`; the time-out in seconds (which may be anything) is kept as its
// transfer time-out for whoever sends it through Qt.
QNetworkRequest request(const QUrl& url, double timeout);

// How a request ended.
struct Answer {
    std::optional<int> status;  // none: no HTTP answer (transport error, time-out, ceiling, cancel)
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;        // read only when there is a status
    QByteArray retryAfter;  // the "Retry-After" header, empty when absent
};

// Sends `request` (its address and headers) with the proxy of `session` (Qt's proxy
// lookup for the address unless the session names a proxy of its own), a POST when
// `body` is given and a GET otherwise, and waits for its answer, read as it arrives
// (HttpTransfer); certificates are checked against the system's authorities and no
// redirect is followed. The request ends once `timeout` seconds have passed on `clock`
// since it was sent (a relay trickling a byte at a time never falls silent), and at the
// first byte of a body over `maxBytes` (or a declared length over it); either gives no
// status, as does a missing session, cancelling the waiting task, or an answer that
// isn't HTTP (ProtocolFailure, at its first byte that can't begin a status line).
Async<Answer> send(QPointer<QNetworkAccessManager> session, Scheduler& clock, QNetworkRequest request,
                   std::optional<QByteArray> body, double timeout, qint64 maxBytes);

// The transport errors that mean there is no usable network: no connection, the host
// not found, and a connection lost while the machine has no network left. While it
// has one, a lost connection is the relay's failure, not the learner's network.
bool isOfflineError(QNetworkReply::NetworkError error);
bool isOfflineError(QNetworkReply::NetworkError error, bool networkUp);

// Whether the machine has a network at all: an interface besides loopback that is up,
// running and has an address.
bool networkIsUp();

// A "Retry-After" header as a decimal integer with an optional sign and nothing else;
// absent when it doesn't read so or doesn't fit in 64 bits.
std::optional<qint64> headerNumber(const QByteArray& header);

// Seconds to rest after a 429: the body's number when there is one, else the header's,
// else an hour; then within 1 ... maxRetryAfter.
qint64 retryAfter(std::optional<qint64> fromBody, const QByteArray& header);

}
