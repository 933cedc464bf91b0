#pragma once
#include "Async.h"
#include "Scheduler.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QUrl>

#include <optional>
#include <utility>

// One HTTP/1.1 request on a connection of its own, read on the main thread as its bytes
// arrive. Qt's network access reads replies on a thread of its own and hands them over
// in batches it merges while more are on the way, so a fast endless reply piles up
// there, unseen by any ceiling; here the socket holds at most one read, every byte of
// the body is counted as it comes, and the first byte over the ceiling, a status line
// that can't be HTTP, or the end of the total time ends the exchange at once.
namespace HttpExchange {

struct Request {
    QByteArray method = "GET";
    QUrl url;  // http or https
    QList<std::pair<QByteArray, QByteArray>> headers;
    std::optional<QByteArray> body;  // sent with its length
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    QNetworkProxy proxy = QNetworkProxy(QNetworkProxy::DefaultProxy);
};

struct Limits {
    std::optional<Duration> total;  // from the start to the last byte; none: no end
    std::optional<Duration> idle;   // the longest silence; none: only the total counts
    qint64 maxBodyBytes = 0;        // an exact fit passes
    // Ends at the head of an answer outside 200-299, its body neither read nor counted:
    // for callers that need only the status and headers of such an answer.
    bool bodyOnlyOnSuccess = false;
};

// Why an exchange ended without a whole answer.
enum class Cut {
    none,
    overLength,  // the body was declared or received longer than the ceiling
    deadline,    // the total time or the idle time ran out
    cancelled,   // the waiting task was cancelled
};

struct Response {
    // Present only when a whole answer arrived: any failure after the status leaves it out.
    std::optional<int> status;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    Cut cut = Cut::none;
    QList<std::pair<QByteArray, QByteArray>> headers;  // as received
    QByteArray body;
    // The most bytes of the answer held at once, kept and not yet parsed: the ceiling
    // plus one read of the socket at most.
    qint64 mostHeld = 0;

    // The first header of that name, in any case; empty when absent.
    QByteArray header(QByteArrayView name) const;
};

// Sends `request` and reads its answer within `limits`, on `clock`. Never fails: a
// failure is a Response without a status. Main thread.
Async<Response> send(Scheduler& clock, Request request, Limits limits);

// How many exchanges have ended in this process, however they ended: lets a test wait
// until the program has read the replies its server sent.
qint64 endedCount();

}
