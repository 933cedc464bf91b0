#pragma once
#include <QUrl>

#include <httplib.h>

#include <condition_variable>
#include <functional>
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
        chunked,   // without a declared length
        promised,  // a declared length of `declared` bytes, of which only the first byte comes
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
};

// A port on 127.0.0.1 that was just given up: nothing listens there.
quint16 closedPort();
