#pragma once
#include "Async.h"

#include <QByteArray>
#include <QUrl>

#include <expected>

enum class UpdateTransportError {
    badServerResponse,         // a status outside 200-299, a refused redirect included
    dataLengthExceedsMaximum,  // the body is longer than allowed
    sessionError,              // the network itself: no connection, time-out, certificate, too many redirects
};

// Everything the update check sends over the network. The program uses
// NetworkUpdateTransport; tests script one.
class UpdateTransport {
public:
    using Result = std::expected<QByteArray, UpdateTransportError>;

    virtual ~UpdateTransport() = default;

    // The whole body of a GET.
    virtual Async<Result> fetch(QUrl url) = 0;
    // The body of a GET, at most `maxLength` bytes (an exact fit passes).
    virtual Async<Result> download(QUrl url, qint64 maxLength) = 0;
};
