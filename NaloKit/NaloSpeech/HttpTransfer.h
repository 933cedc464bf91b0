#pragma once
#include "Async.h"
#include "Scheduler.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QUrl>

#include <optional>
#include <utility>

// One HTTP request and its answer on libcurl, driven from the main thread's event loop:
// libcurl frames the HTTP, every byte of the head and the body is counted as libcurl
// hands it over, and the first byte over a ceiling, a declared length over it, an answer
// that can't be HTTP, frames its body two ways or switches protocols unasked, or the end
// of a time on the Scheduler ends the transfer at once. Nothing here waits on the network,
// nor on the proxy look-up, whose answer comes from a thread of its own.
// All transfers go through one libcurl multi handle kept for the program's life, which
// keeps the certificate store it read from the system's file for the requests after.
namespace HttpTransfer {

struct Request {
    QByteArray method = "GET";
    QUrl url;                                          // https; http only to this computer (127.0.0.1, ::1, localhost)
    QList<std::pair<QByteArray, QByteArray>> headers;  // refused with CR, LF or NUL in them
    std::optional<QByteArray> body;                    // sent with its length
    // Certificate authorities (PEM) trusted in place of the system's; empty: the system's.
    QByteArray trustedCertificates;
    // Or a file of them (PEM), read as the system's store is read; empty: the system's.
    QString trustedCertificatesFile;
    // An HTTP or SOCKS5 proxy, or NoProxy, is used as it is. DefaultProxy asks the current
    // ProxyLookup (Qt's look-up: the application's proxy factory or proxy, else the
    // system's settings) for the URL, under the transfer's deadlines, and uses its first
    // HTTP or SOCKS5 proxy. Where the system's settings name none, libcurl reads the
    // environment's proxy variables as it does by itself; and a host that the
    // environment's no_proxy names goes direct unless the application's or the request's
    // own proxy was chosen.
    // Nothing for this computer goes through a proxy the request does not name itself.
    QNetworkProxy proxy = QNetworkProxy(QNetworkProxy::DefaultProxy);
};

// Fewer than `bytes` of body in any `window` from the start on ends the transfer.
struct LowestSpeed {
    qint64 bytes = 0;
    Duration window{};
};

struct Limits {
    std::optional<Duration> total;  // from the start to the last byte; none: no end
    std::optional<Duration> idle;   // the longest silence; none: only the total counts
    qint64 maxBodyBytes = 0;        // an exact fit passes
    // Ends at the head of an answer outside 200-299, its body neither read nor counted:
    // for callers that need only the status and headers of such an answer.
    bool bodyOnlyOnSuccess = false;
    std::optional<LowestSpeed> lowestSpeed;
};

// Every head of an answer (interim ones and a chunked body's trailer included) counts
// against this ceiling as its lines arrive, each field with a fixed cost for its keeping
// besides its bytes; past it the answer is refused (ProtocolFailure). So a transfer holds
// no more than its body's ceiling and this.
inline constexpr qint64 maxHeadBytes = 64 * 1024;
inline constexpr qint64 headFieldCost = 128;

// Why a transfer ended without a whole answer.
enum class Cut {
    none,
    overLength,  // the body was declared or received longer than the ceiling
    deadline,    // the total time, the idle time or the lowest speed ran out
    cancelled,   // the waiting task was cancelled
};

struct Response {
    // Present only when a whole answer arrived, its head ended by its empty line and its
    // body complete: any failure after the status leaves it out.
    std::optional<int> status;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    Cut cut = Cut::none;
    // The fields of the final answer's head, as received; not those of the trailer.
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The most bytes of the body held at once, with the write libcurl was handing over:
    // the ceiling plus one write at most.
    qint64 mostHeld = 0;

    // The first header of that name, in any case; empty when absent.
    QByteArray header(QByteArrayView name) const;
};

// Sends `request` and reads its answer within `limits`, on `clock`. Never fails: a
// failure is a Response without a status (ProtocolInvalidOperationError for a header
// that would break the request's framing, ProtocolUnknownError for an address it may
// not go to; nothing is sent for either). Main thread.
Async<Response> send(Scheduler& clock, Request request, Limits limits);

// How many transfers have ended in this process, however they ended: lets a test wait
// until the program has read the replies its server sent.
qint64 endedCount();

}
