#pragma once
#include "TestCertificate.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QUrl>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An HTTPS server on 127.0.0.1 that answers GETs from a script by path and keeps the
// requests it saw. Paths without an answer get 404.
class TestHttpsServer {
public:
    struct Reply {
        int status = 200;
        std::string body{};
        std::vector<std::pair<std::string, std::string>> headers{};
        bool chunked = false;                    // no declared length
        // Read only when chunked, endless and trickle are all false, because answer() checks those
        // first.
        std::optional<size_t> declaredLength{};  // a length header of its own, bytes sent lazily
        bool endless = false;                    // chunks of 64 KiB without end, no declared length
        bool trickle = false;                    // a byte every 20 ms without end, no declared length
    };
    struct Request {
        std::string path;
        std::string userAgent;
    };

    TestHttpsServer() : m_server(m_certificate.cert(), m_certificate.key())
    {
        // A reply's pieces go out at once, not held back until the client acknowledges
        // the ones before: round trips take the time of the work, not of the wait.
        m_server.set_tcp_nodelay(true);
        m_server.Get(
            ".*", [this](const httplib::Request& request, httplib::Response& response) { answer(request, response); });
        // Binding an ephemeral port here makes port() and url() valid as soon as the constructor
        // returns; listen_after_bind then accepts on the thread.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Spins until the listener loop runs, so a request sent right after construction finds the
        // server serving.
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~TestHttpsServer()
    {
        // Set before stop() so a provider that is still writing sees it and returns false, which
        // ends replies that would otherwise never finish.
        m_stopping = true;
        m_server.stop();
        m_thread.join();
    }

    int port() const { return m_port; }
    QUrl origin() const { return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_port)); }
    // The address of `path` through `host`: 127.0.0.1, or namedLoopback.
    QUrl url(const QString& path, const QString& host = QStringLiteral("127.0.0.1")) const
    {
        return QUrl(QStringLiteral("https://%1:%2%3").arg(host).arg(m_port).arg(path));
    }
    QByteArray trusting() const { return m_certificate.trusting(); }

    void reply(const std::string& path, Reply reply)
    {
        std::lock_guard lock(m_mutex);
        m_replies[path] = std::move(reply);
    }
    std::vector<Request> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    void answer(const httplib::Request& request, httplib::Response& response)
    {
        Reply reply;
        {
            std::lock_guard lock(m_mutex);
            // Every GET is recorded, including those answered with 404.
            m_requests.push_back({request.path, request.get_header_value("User-Agent")});
            const auto it = m_replies.find(request.path);
            if (it == m_replies.end()) {
                response.status = 404;
                return;
            }
            // Copied so that the slow body sending below runs without holding the mutex.
            reply = it->second;
        }
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            response.set_header(name, value);
        // Shared so that the body outlives answer() for providers that httplib calls after it
        // returns.
        const auto body = std::make_shared<std::string>(reply.body);
        if (reply.endless || reply.trickle) {
            response.set_chunked_content_provider("application/octet-stream",
                                                  [this, trickle = reply.trickle](size_t, httplib::DataSink& sink) {
                                                      // The destructor's flag is the only way these two
                                                      // kinds of reply end.
                                                      if (m_stopping) return false;
                                                      if (trickle) {
                                                          std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                                          return sink.write("f", 1);
                                                      }
                                                      // Each call sends one 64 KiB piece of 'f', and
                                                      // httplib calls again while the provider returns
                                                      // true.
                                                      const std::string piece(64 * 1024, 'f');
                                                      return sink.write(piece.data(), piece.size());
                                                  });
        } else if (reply.chunked) {
            response.set_chunked_content_provider(
                "application/octet-stream", [body](size_t offset, httplib::DataSink& sink) {
                    // Small pieces, as a slow server sends them.
                    const size_t piece = std::min<size_t>(1000, body->size() - offset);
                    // A 2500-byte body is sent at offsets 0, 1000 and 2000 as 1000, 1000 and 500
                    // bytes, and the third call calls done(); an empty body calls done() on the
                    // first call.
                    if (piece > 0) sink.write(body->data() + offset, piece);
                    if (offset + piece >= body->size()) sink.done();
                    return true;
                });
        } else if (reply.declaredLength) {
            response.set_content_provider(*reply.declaredLength, "application/octet-stream",
                                          [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                              // The declared length may exceed the body: with 60
                                              // bytes under a declared 100, the provider sends 60,
                                              // then at offset 60 gets a piece of 0 and returns
                                              // false, so the stream ends short of its length.
                                              const size_t piece =
                                                  std::min(length, body->size() > offset ? body->size() - offset : 0);
                                              if (piece == 0) return false;
                                              sink.write(body->data() + offset, piece);
                                              return true;
                                          });
        } else {
            // The plain case sends the whole body at once, with its exact Content-Length.
            response.set_content(reply.body, "application/octet-stream");
        }
    }

    // Declared before m_server so that it exists when the server's initializer reads its cert and
    // key, and is destroyed after the server.
    TestCertificate m_certificate;
    httplib::SSLServer m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, Reply> m_replies;
    std::atomic<bool> m_stopping = false;
    std::vector<Request> m_requests;
};
