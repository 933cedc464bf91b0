/*
 * Sends one HTTP/1.1 request over a Qt socket of its own and parses the answer by hand, counting
 * each body byte against the ceiling as it is read. `send` makes a shared Exchange, starts it and
 * waits on its `done` continuation, with `cancel` as the way out if the waiting task is cancelled.
 * The socket's readyRead, disconnected and errorOccurred signals add bytes to `m_input`. `parse`
 * then drives `step` through the Stage machine until a step makes no progress or the stage reaches
 * `finished`. Completion, failure, a deadline, the ceiling and cancellation all end in `end`,
 * which acts once: it stops the timers, lets go of the socket and resumes `done`.
 */
#include "HttpExchange.h"

#include "Tasks.h"

#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// Raised once per exchange inside `end`, however the exchange ended; `endedCount` reads it.
std::atomic<qint64> ended = 0;

// What the socket may hold unread: the one read that may pass the ceiling.
constexpr qint64 socketBufferBytes = 64 * 1024;
// A status line, a header line or a chunk-size line longer than this is not a relay's.
constexpr qsizetype longestLine = 8 * 1024;
// Ceiling on the sum of every line `takeLine` hands out over the whole exchange. That covers the
// status and header lines of interim and final answers, and also chunk-size, chunk-end and trailer
// lines, because `m_headBytes` is never reset.
constexpr qsizetype largestHead = 64 * 1024;

// Turns a socket error into the QNetworkReply code the Response reports; any error not listed
// becomes UnknownNetworkError.
QNetworkReply::NetworkError networkError(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError: return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError: return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError: return QNetworkReply::TimeoutError;
    // The network itself is unreachable from here.
    case QAbstractSocket::NetworkError: return QNetworkReply::NetworkSessionFailedError;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError: return QNetworkReply::SslHandshakeFailedError;
    case QAbstractSocket::ProxyAuthenticationRequiredError: return QNetworkReply::ProxyAuthenticationRequiredError;
    case QAbstractSocket::ProxyConnectionRefusedError: return QNetworkReply::ProxyConnectionRefusedError;
    case QAbstractSocket::ProxyConnectionClosedError: return QNetworkReply::ProxyConnectionClosedError;
    case QAbstractSocket::ProxyNotFoundError: return QNetworkReply::ProxyNotFoundError;
    case QAbstractSocket::ProxyConnectionTimeoutError: return QNetworkReply::ProxyTimeoutError;
    case QAbstractSocket::ProxyProtocolError: return QNetworkReply::UnknownProxyError;
    default: return QNetworkReply::UnknownNetworkError;
    }
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "HTTP/1.1 200 OK": the version, then three digits, then a reason that may be empty.
std::optional<int> statusOf(QByteArrayView line)
{
    // The shortest line accepted is "HTTP/1.1 200", 12 characters with no reason: the digits of
    // the code sit at 9, 10 and 11.
    if (line.size() < 12 || !line.startsWith("HTTP/") || !isDigit(line[5]) || line[6] != '.' || !isDigit(line[7]) ||
        line[8] != ' ' || !isDigit(line[9]) || !isDigit(line[10]) || !isDigit(line[11]))
        return std::nullopt;
    // Only a space may follow the code, so "HTTP/1.1 2000" is refused.
    if (line.size() > 12 && line[12] != ' ') return std::nullopt;
    // For example '2','0','4' gives 2*100 + 0*10 + 4 = 204.
    return (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
}

// Whether the bytes so far can still begin a status line: fails at the first one that can't.
bool canStartStatus(QByteArrayView prefix)
{
    static constexpr QByteArrayView start("HTTP/");
    const qsizetype n = std::min(prefix.size(), start.size());
    // "HT" is checked against "HT" and passes, "HX" fails, and a longer input is checked on its
    // first five bytes. An empty input passes.
    return prefix.first(n) == start.first(n);
}

std::optional<qint64> decimal(QByteArrayView text)
{
    // At most 18 digits keeps the value below 10^18, well inside qint64. Signs, spaces and empty
    // text are refused.
    if (text.isEmpty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), isDigit)) return std::nullopt;
    qint64 value = 0;
    for (const char c : text)
        value = value * 10 + (c - '0');
    return value;
}

std::optional<qint64> hexadecimal(QByteArrayView text)
{
    // At most 15 hex digits keeps the value below 16^15 = 2^60, so it can't overflow.
    if (text.isEmpty() || text.size() > 15) return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        // For example "1a" gives 1*16 + 10 = 26.
        value = value * 16 + digit;
    }
    return value;
}

QByteArray hostHeader(const QUrl& url)
{
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 literal such as "::1" is written "[::1]", so that its colons aren't read as a port.
    if (host.contains(':')) host = '[' + host + ']';
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    if (url.port(defaultPort) != defaultPort) host += ':' + QByteArray::number(url.port());
    return host;
}

QByteArray target(const QUrl& url)
{
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    // The request line needs a target, so an empty path becomes "/"; a query follows after '?'.
    if (path.isEmpty()) path = "/";
    if (url.hasQuery()) path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    return path;
}

// One exchange from connecting to the end of the answer. Ends once, through `finish`.
class Exchange {
public:
    Exchange(Scheduler& clock, HttpExchange::Request request, HttpExchange::Limits limits)
        : m_clock(clock),
          m_request(std::move(request)),
          m_limits(limits)
    {}
    // Disconnecting before `abort` keeps signals sent while aborting from reaching handlers of
    // this dying object.
    ~Exchange()
    {
        stopTimers();
        if (m_socket) {
            QObject::disconnect(m_socket.get(), nullptr, nullptr, nullptr);
            m_socket->abort();
        }
    }
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    // Resumed once, by `end`.
    Continuation<> done;
    // Filled in as the answer is parsed; `send` returns it after `done`.
    HttpExchange::Response response;

    void start()
    {
        const QUrl& url = m_request.url;
        const bool secure = url.scheme() == QLatin1String("https");
        // Only http and https with a host are tried; anything else fails before a timer or socket
        // exists.
        if ((!secure && url.scheme() != QLatin1String("http")) || url.host().isEmpty()) {
            fail(QNetworkReply::ProtocolUnknownError);
            return;
        }
        if (m_limits.total)
            m_total = m_clock.schedule(m_clock.now() + *m_limits.total, [this] {
                m_total = 0;
                cut(HttpExchange::Cut::deadline, QNetworkReply::TimeoutError);
            });
        // The idle timer also runs while connecting, so a connection that never completes counts
        // as silence.
        armIdle();
        QSslSocket* ssl = secure ? new QSslSocket : nullptr;
        m_socket.reset(ssl ? ssl : new QTcpSocket);
        m_socket->setProxy(m_request.proxy);
        // The socket stops taking bytes from the connection once this much waits unread.
        m_socket->setReadBufferSize(socketBufferBytes);
        QTcpSocket* socket = m_socket.get();
        // The socket is the context of every connection, so the handlers go with it; `end` and the
        // destructor also disconnect them before aborting.
        QObject::connect(socket, &QAbstractSocket::errorOccurred, socket,
                         [this](QAbstractSocket::SocketError error) { socketFailed(error); });
        QObject::connect(socket, &QIODevice::readyRead, socket, [this] { read(); });
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, [this] { closed(); });
        if (ssl) {
            ssl->setSslConfiguration(m_request.ssl);
            // For https the request waits for the finished handshake, not just the TCP connection.
            QObject::connect(ssl, &QSslSocket::encrypted, ssl, [this] { sendRequest(); });
            ssl->connectToHostEncrypted(url.host(), quint16(url.port(443)));
        } else {
            QObject::connect(socket, &QAbstractSocket::connected, socket, [this] { sendRequest(); });
            socket->connectToHost(url.host(), quint16(url.port(80)));
        }
    }

    // Goes through `cut`, so it does nothing once the exchange has ended.
    void cancel() { cut(HttpExchange::Cut::cancelled, QNetworkReply::OperationCanceledError); }

private:
    // status, then headers, then body, untilClose or the chunk loop (chunkSize, chunkData,
    // chunkEnd, back to chunkSize). A zero size leads to trailers, and every ending leads to
    // finished.
    enum class Stage { status, headers, body, chunkSize, chunkData, chunkEnd, trailers, untilClose, finished };

    void sendRequest()
    {
        QByteArray head = m_request.method + ' ' + target(m_request.url) + " HTTP/1.1\r\n";
        head += "Host: " + hostHeader(m_request.url) + "\r\n";
        for (const auto& [name, value] : m_request.headers)
            head += name + ": " + value + "\r\n";
        // Sent whenever a body is present, an empty one included as "Content-Length: 0".
        if (m_request.body) head += "Content-Length: " + QByteArray::number(m_request.body->size()) + "\r\n";
        // One request per connection, and the body as sent, so that its bytes are the
        // ones the ceiling counts.
        head += "Connection: close\r\nAccept-Encoding: identity\r\n\r\n";
        // Head and body in one write, handed to the connection now rather than on the
        // event loop's next turn: a request in two pieces can wait on the peer's delayed
        // acknowledgement of the first.
        if (m_request.body) head += *m_request.body;
        // Turns off Nagle's batching, so the single write isn't held back for more data.
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_socket->write(head);
        m_socket->flush();
    }

    // Each call moves the idle end to now plus the limit. It is called at start and on every read,
    // so only a silence of the whole limit ends the exchange.
    void armIdle()
    {
        if (!m_limits.idle) return;
        if (m_idle) m_clock.cancel(m_idle);
        m_idle = m_clock.schedule(m_clock.now() + *m_limits.idle, [this] {
            m_idle = 0;
            cut(HttpExchange::Cut::deadline, QNetworkReply::TimeoutError);
        });
    }

    void stopTimers()
    {
        // `std::exchange` zeroes the ids, so a later call from `end` or the destructor cancels
        // nothing twice.
        if (m_total) m_clock.cancel(std::exchange(m_total, 0));
        if (m_idle) m_clock.cancel(std::exchange(m_idle, 0));
    }

    void read()
    {
        if (m_stage == Stage::finished) return;
        armIdle();
        m_input += m_socket->readAll();
        // Measured after `readAll` and before `parse` moves bytes into the body: a 10 KiB body
        // plus 64 KiB unread gives 74 KiB.
        response.mostHeld = std::max(response.mostHeld, qint64(response.body.size() + m_input.size()));
        parse();
    }

    void closed()
    {
        if (m_stage == Stage::finished) return;
        // The last bytes may come with the close; parsing them first can finish an answer framed
        // by its length.
        m_input += m_socket->readAll();
        parse();
        // An answer read until the close is whole once the close comes.
        if (m_stage == Stage::untilClose) {
            complete();
            return;
        }
        fail(QNetworkReply::RemoteHostClosedError);
    }

    void socketFailed(QAbstractSocket::SocketError error)
    {
        if (m_stage == Stage::finished) return;
        // The end of an answer read until the connection closes.
        if (error == QAbstractSocket::RemoteHostClosedError) {
            closed();
            return;
        }
        fail(networkError(error));
    }

    // A line ending in LF (a CR before it dropped), or none yet.
    std::optional<QByteArray> takeLine()
    {
        // A line still without LF fails as soon as it passes `longestLine`, rather than buffering
        // without end.
        const qsizetype end = m_input.indexOf('\n');
        if (end < 0) {
            if (m_input.size() > longestLine) protocolFailure();
            return std::nullopt;
        }
        if (end > longestLine) {
            protocolFailure();
            return std::nullopt;
        }
        QByteArray line = m_input.left(end);
        m_input.remove(0, end + 1);
        // A bare LF is also accepted as a line end.
        if (line.endsWith('\r')) line.chop(1);
        // The line end counts too: "HTTP/1.1 200 OK\r\n" adds 17.
        m_headBytes += end + 1;
        if (m_headBytes > largestHead) {
            protocolFailure();
            return std::nullopt;
        }
        return line;
    }

    void parse()
    {
        while (m_stage != Stage::finished) {
            const Stage before = m_stage;
            const qsizetype left = m_input.size();
            step();
            // No change of stage and no byte consumed means the step needs more input. For
            // example, `body` with empty input takes 0 bytes and ends the loop.
            if (m_stage == before && m_input.size() == left) return;  // waits for more bytes
        }
    }

    void step()
    {
        switch (m_stage) {
        case Stage::status: {
            // Checked before a whole line arrives, so an answer that starts "SSH-" fails on its
            // first byte.
            if (!canStartStatus(m_input)) return protocolFailure();
            const auto line = takeLine();
            if (!line) return;
            const auto status = statusOf(*line);
            if (!status) return protocolFailure();
            m_status = *status;
            // Clears the headers so that those of an interim answer don't mix with the final
            // one's.
            response.headers.clear();
            m_stage = Stage::headers;
            return;
        }
        case Stage::headers: {
            const auto line = takeLine();
            if (!line) return;
            if (!line->isEmpty()) {
                const qsizetype colon = line->indexOf(':');
                // An empty name (colon first) or a line starting with a space or tab (a folded
                // continuation) is refused.
                if (colon <= 0 || line->front() == ' ' || line->front() == '\t') return protocolFailure();
                response.headers.append({line->left(colon), line->mid(colon + 1).trimmed()});
                return;
            }
            return headersEnded();
        }
        case Stage::body: {
            const qint64 take = std::min<qint64>(m_remaining, m_input.size());
            append(QByteArrayView(m_input).first(take));
            m_input.remove(0, take);
            m_remaining -= take;
            // `append` may have cut the exchange; completing it then would still set a status on
            // the cut response.
            if (m_stage == Stage::body && m_remaining == 0) complete();
            return;
        }
        case Stage::untilClose:
            append(m_input);
            m_input.clear();
            return;
        case Stage::chunkSize: {
            const auto line = takeLine();
            if (!line) return;
            const qsizetype extension = line->indexOf(';');
            // Chunk extensions after ';' are ignored, so "1a;x=y" is a chunk of 26 bytes.
            const auto size = hexadecimal(QByteArrayView(*line).first(extension < 0 ? line->size() : extension).trimmed());
            if (!size) return protocolFailure();
            m_remaining = *size;
            m_stage = *size == 0 ? Stage::trailers : Stage::chunkData;
            return;
        }
        case Stage::chunkData: {
            const qint64 take = std::min<qint64>(m_remaining, m_input.size());
            append(QByteArrayView(m_input).first(take));
            m_input.remove(0, take);
            m_remaining -= take;
            // The same guard against a cut inside `append`.
            if (m_stage == Stage::chunkData && m_remaining == 0) m_stage = Stage::chunkEnd;
            return;
        }
        case Stage::chunkEnd: {
            const auto line = takeLine();
            if (!line) return;
            // Chunk data must be followed by an empty line.
            if (!line->isEmpty()) return protocolFailure();
            m_stage = Stage::chunkSize;
            return;
        }
        case Stage::trailers: {
            const auto line = takeLine();
            if (!line) return;
            // Trailer lines are read and dropped, so they never reach `response.headers`; the
            // empty line completes the answer.
            if (line->isEmpty()) complete();
            return;
        }
        case Stage::finished: return;
        }
    }

    void headersEnded()
    {
        // An interim answer (100 Continue, 103 Early Hints): the real one follows.
        if (m_status >= 100 && m_status <= 199) {
            m_stage = Stage::status;
            return;
        }
        // These answers carry no body, whatever their headers say.
        if (m_request.method == "HEAD" || m_status == 204 || m_status == 304) return complete();
        if (m_limits.bodyOnlyOnSuccess && (m_status < 200 || m_status > 299)) return complete();
        const QByteArray encoding = response.header("Transfer-Encoding").toLower();
        if (!encoding.isEmpty()) {
            // Transfer-Encoding is checked before Content-Length. Only exactly "chunked", in any
            // case, is accepted, so "gzip, chunked" is refused.
            if (encoding != "chunked") return protocolFailure();
            m_stage = Stage::chunkSize;
            return;
        }
        const QByteArray length = response.header("Content-Length");
        if (!length.isEmpty()) {
            // A list such as "12, 12" or a signed number is refused.
            const auto declared = decimal(length);
            if (!declared) return protocolFailure();
            // Refused before a byte of it is read.
            if (*declared > m_limits.maxBodyBytes)
                return cut(HttpExchange::Cut::overLength, QNetworkReply::OperationCanceledError);
            m_remaining = *declared;
            m_stage = Stage::body;
            // A declared length of 0 completes at once.
            if (m_remaining == 0) complete();
            return;
        }
        // With neither header, the body runs until the connection closes.
        m_stage = Stage::untilClose;
    }

    void append(QByteArrayView bytes)
    {
        // An exact fit passes: with a ceiling of 100, 90 kept plus 10 new is accepted, while 91
        // plus 10 is cut.
        if (response.body.size() + bytes.size() > m_limits.maxBodyBytes)
            return cut(HttpExchange::Cut::overLength, QNetworkReply::OperationCanceledError);
        response.body += bytes;
    }

    void protocolFailure() { fail(QNetworkReply::ProtocolFailure); }

    void complete()
    {
        // The only place that sets a status, so a Response has one only after a whole answer.
        response.status = m_status;
        end();
    }

    void fail(QNetworkReply::NetworkError error)
    {
        response.error = error;
        end();
    }

    void cut(HttpExchange::Cut cut, QNetworkReply::NetworkError error)
    {
        // A late timer or cancellation after the end changes nothing.
        if (m_stage == Stage::finished) return;
        response.cut = cut;
        fail(error);
    }

    void end()
    {
        if (m_stage == Stage::finished) return;
        m_stage = Stage::finished;
        ended += 1;
        // Without a status, the partial headers and body of a failed answer are dropped.
        if (!response.status) {
            response.headers.clear();
            response.body.clear();
        }
        m_input.clear();
        stopTimers();
        if (m_socket) {
            QObject::disconnect(m_socket.get(), nullptr, nullptr, nullptr);
            m_socket->abort();
            // Not deleted from inside its own signal.
            m_socket.release()->deleteLater();
        }
        // Last, since resuming may run the waiting task, which reads `response`.
        done.resume();
    }

    Scheduler& m_clock;
    HttpExchange::Request m_request;
    HttpExchange::Limits m_limits;
    std::unique_ptr<QTcpSocket> m_socket;
    Scheduler::TimerId m_total = 0;
    Scheduler::TimerId m_idle = 0;
    Stage m_stage = Stage::status;
    QByteArray m_input;
    qsizetype m_headBytes = 0;
    int m_status = 0;
    // Bytes still owed by the current fixed-length body or chunk.
    qint64 m_remaining = 0;
};

}

namespace HttpExchange {

QByteArray Response::header(QByteArrayView name) const
{
    // Linear search, first match wins; an absent header and an empty value both give an empty
    // array.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

qint64 endedCount()
{
    return ended;
}

Async<Response> send(Scheduler& clock, Request request, Limits limits)
{
    // Held by the coroutine frame and by `stop`, which keeps the exchange alive while the socket's
    // handlers may still call into it.
    const auto exchange = std::make_shared<Exchange>(clock, std::move(request), limits);
    exchange->start();
    const auto stop = [exchange] { exchange->cancel(); };
    // Waits for `done`; if the waiting task is cancelled, `stop` cuts the exchange, which then
    // resumes `done` itself.
    co_await Tasks::onCancel(exchange->done, stop);
    co_return exchange->response;
}

}
