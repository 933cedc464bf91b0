#pragma once
#include <QByteArray>
#include <QUrl>

#include <httplib.h>

#include <QList>
#include <QPointer>
#include <QTcpSocket>

class QTcpServer;

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A relay on 127.0.0.1 that answers every request with the scripted reply and keeps
// what it was sent, and tells when a request's head arrives, before its body. Requests
// to "/stall/..." get no answer until the relay ends; those to "/trickle/..." get a body
// of one byte at a time, for ever.
class LoopbackRelay {
public:
    enum class Body {
        whole,     // with its length declared
        chunked,   // without a declared length, in chunks of `declared` bytes (0: 64 KiB)
        promised,  // a declared length of `declared` bytes, of which only the first byte comes
        endless,   // chunks of `declared` bytes, as fast as they are taken, until the client goes
        cutOff,    // a declared length of `declared` bytes; the connection closes after half of them
    };
    struct Reply {
        int status = 200;
        std::string body;
        httplib::Headers headers;
        Body kind = Body::whole;
        size_t declared = 0;
        bool stall = false;  // no answer until the relay ends
    };
    struct Request {
        std::string method, path, body;
        httplib::Headers headers;
        size_t queryCount = 0;
    };
    // Picks the reply to a request in place of the one scripted reply, when it gives one.
    // Runs on the relay's threads.
    using Script = std::function<std::optional<Reply>(const Request&)>;
    // Told the path of each request as soon as its head has been read, before its body
    // is: the first bytes of an upload, where the script sees it only once it is whole.
    // Runs on the relay's threads.
    using HeadSeen = std::function<void(const std::string& path)>;

    LoopbackRelay();
    explicit LoopbackRelay(Reply reply) : LoopbackRelay() { this->reply(std::move(reply)); }
    ~LoopbackRelay();
    LoopbackRelay(const LoopbackRelay&) = delete;
    LoopbackRelay& operator=(const LoopbackRelay&) = delete;

    QUrl base(const char* path = "/amvi/api") const;
    void reply(Reply reply);
    void script(Script script);
    void headSeen(HeadSeen seen);
    std::vector<Request> requests() const;
    // The bytes of the body sent so far, summed over every request.
    size_t bodyBytesSent() const;

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_release = false;
    Reply m_reply;
    Script m_script;
    HeadSeen m_headSeen;
    std::vector<Request> m_requests;
    std::atomic<size_t> m_bodyBytesSent = 0;
};

// A port on 127.0.0.1 that was just given up: nothing listens there.
quint16 closedPort();

// A server on 127.0.0.1 that answers whatever a connection sends with `answer` as it
// is, HTTP or not, and then keeps the connection open, closes it, or resets it. Main
// thread.
class RawLoopback {
public:
    enum class Ending { open, close, reset };

    explicit RawLoopback(QByteArray answer, Ending ending = Ending::open);
    ~RawLoopback();
    RawLoopback(const RawLoopback&) = delete;
    RawLoopback& operator=(const RawLoopback&) = delete;

    QUrl base() const;
    // The connections answered so far.
    int answeredCount() const;
    // More bytes on every connection still open.
    void send(const QByteArray& bytes);

private:
    std::unique_ptr<QTcpServer> m_server;
    std::shared_ptr<QList<QPointer<QTcpSocket>>> m_connections;
    std::shared_ptr<int> m_answered;
};
