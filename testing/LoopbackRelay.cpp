#include "LoopbackRelay.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <sys/socket.h>

#include <algorithm>
#include <chrono>

LoopbackRelay::LoopbackRelay()
{
    // This handler serves both GET and POST and runs on the server's worker threads. It holds
    // m_mutex while it picks and sets up the reply, so reply() and script() calls from the test
    // never change it halfway. Content providers run later, after the handler has returned and the
    // lock has gone.
    const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(m_mutex);
        // The request is recorded before the script sees it, so requests() already lists a request
        // whose answer is stalled. queryCount is the number of parsed query parameters.
        m_requests.push_back({request.method, request.path, request.body, request.headers, request.params.size()});
        // Wakes a test that waits in the event loop for this request to arrive.
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application, [] {}, Qt::QueuedConnection);
        // The script gets the stored record. A nullopt falls back to m_reply, which is read under
        // the same lock.
        const std::optional<Reply> scripted = m_script ? m_script(m_requests.back()) : std::nullopt;
        const Reply& reply = scripted ? *scripted : m_reply;
        // The wait gives up m_mutex while it blocks, so other requests and setters go on. Once
        // released, the handler returns without setting a status or body.
        if (request.path.starts_with("/stall/") || reply.stall) {
            m_released.wait(lock, [this] { return m_release; });
            return;
        }
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            response.set_header(name, value);
        // Trickle overrides reply.kind. Every 20 ms without release it writes one space and
        // returns true to be called again. Once released it returns false, which ends the stream.
        // The lock is dropped before writing so a slow client holds up no other handler.
        if (request.path.starts_with("/trickle/")) {
            response.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
                std::unique_lock held(m_mutex);
                if (m_released.wait_for(held, std::chrono::milliseconds(20), [this] { return m_release; }))
                    return false;
                held.unlock();
                return sink.write(" ", 1);
            });
            return;
        }
        switch (reply.kind) {
        case Body::whole:
            response.set_content(reply.body, "application/json");
            break;
        case Body::chunked:
            // The piece size falls back to 64 KiB when declared is 0. For example, a 100 000-byte
            // body goes out as 65 536 then 34 464 bytes, and the call at offset 100 000 calls
            // done().
            response.set_chunked_content_provider(
                "application/json", [body = reply.body, piece = reply.declared ? reply.declared : 64 * 1024](
                                        size_t offset, httplib::DataSink& sink) {
                    if (offset >= body.size()) {
                        sink.done();
                        return true;
                    }
                    return sink.write(body.data() + offset, std::min(piece, body.size() - offset));
                });
            break;
        case Body::promised:
            // This declares reply.declared bytes but writes only "{" at offset 0. The next call
            // blocks until release and then returns false, so the client gets a short body.
            response.set_content_provider(reply.declared, "application/json",
                                          [this](size_t offset, size_t, httplib::DataSink& sink) {
                                              if (offset == 0) return sink.write("{", 1);
                                              std::unique_lock held(m_mutex);
                                              m_released.wait(held, [this] { return m_release; });
                                              return false;
                                          });
            break;
        case Body::cutOff:
            response.set_content_provider(reply.declared, "application/octet-stream",
                                          [half = reply.declared / 2](size_t offset, size_t, httplib::DataSink& sink) {
                                              if (offset >= half) return false;
                                              const std::string bytes(half - offset, ' ');
                                              return sink.write(bytes.data(), bytes.size());
                                          });
            break;
        case Body::endless:
            // Bytes that don't compress, so that what is sent is what arrives.
            response.set_chunked_content_provider(
                "application/octet-stream",
                [this, chunk = std::string(std::max<size_t>(reply.declared, 1), ' ')](size_t, httplib::DataSink& sink) {
                    if (!sink.write(chunk.data(), chunk.size())) return false;
                    m_bodyBytesSent += chunk.size();
                    std::lock_guard held(m_mutex);
                    return !m_release;
                });
            break;
        }
    };
    // The callback is copied under the lock and called without it, so a callback that calls back
    // into the relay does not deadlock. Unhandled lets the routes below still answer.
    m_server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        HeadSeen seen;
        {
            std::lock_guard lock(m_mutex);
            seen = m_headSeen;
        }
        if (seen) seen(request.path);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // ".*" matches any path. Only GET and POST are routed.
    m_server.Get(".*", answer);
    m_server.Post(".*", answer);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() only reaches a server that is already running.
    while (!m_server.is_running())
        std::this_thread::yield();
}

LoopbackRelay::~LoopbackRelay()
{
    {
        // Release is set first, under the lock, so every blocked handler and provider wakes and
        // returns before stop() and join() wait for the server's threads.
        std::lock_guard lock(m_mutex);
        m_release = true;
    }
    m_released.notify_all();
    m_server.stop();
    m_thread.join();
}

QUrl LoopbackRelay::base(const char* path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QLatin1String(path)));
}

// Takes effect from the next request. A body already being sent keeps what its provider captured.
void LoopbackRelay::reply(Reply reply)
{
    std::lock_guard lock(m_mutex);
    m_reply = std::move(reply);
}

void LoopbackRelay::script(Script script)
{
    std::lock_guard lock(m_mutex);
    m_script = std::move(script);
}

void LoopbackRelay::headSeen(HeadSeen seen)
{
    std::lock_guard lock(m_mutex);
    m_headSeen = std::move(seen);
}

std::vector<LoopbackRelay::Request> LoopbackRelay::requests() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock.
    return m_requests;
}

size_t LoopbackRelay::bodyBytesSent() const
{
    // An atomic read, with no lock.
    return m_bodyBytesSent;
}

quint16 closedPort()
{
    // The system picks a free port and the listener then closes, so nothing listens there until
    // something else takes it.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

RawLoopback::RawLoopback(QByteArray answer, Ending ending)
    : m_server(std::make_unique<QTcpServer>()),
      m_connections(std::make_shared<QList<QPointer<QTcpSocket>>>()),
      m_answered(std::make_shared<int>(0))
{
    m_server->listen(QHostAddress::LocalHost);
    QTcpServer* server = m_server.get();
    QObject::connect(
        server, &QTcpServer::newConnection, server,
        [server, answer, ending, connections = m_connections, answered = m_answered] {
            // Drains every pending connection, since one newConnection signal can stand for
            // several.
            while (QTcpSocket* socket = server->nextPendingConnection()) {
                connections->append(socket);
                // The answer goes out on each readyRead, not once per connection: a client that
                // sends twice is answered and counted twice.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, answer, ending, answered] {
                    socket->readAll();
                    socket->write(answer);
                    socket->flush();
                    ++*answered;
                    if (ending == Ending::close) socket->disconnectFromHost();
                    if (ending == Ending::reset) {
                        // Closing with a zero linger time sends a reset instead of the end.
                        const linger now{1, 0};
                        setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
                        // With linger set to zero, abort() closes the descriptor at once.
                        socket->abort();
                    }
                });
            }
        });
}

RawLoopback::~RawLoopback() = default;

QUrl RawLoopback::base() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/amvi/api").arg(m_server->serverPort()));
}

int RawLoopback::answeredCount() const
{
    return *m_answered;
}

void RawLoopback::send(const QByteArray& bytes)
{
    // QPointer skips sockets already deleted, and only connected ones get the bytes.
    for (const QPointer<QTcpSocket>& socket : *m_connections)
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            socket->write(bytes);
            socket->flush();
        }
}
