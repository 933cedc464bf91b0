#include "LoopbackRelay.h"

#include <QCoreApplication>
#include <QMetaObject>

LoopbackRelay::LoopbackRelay()
{
    const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(m_mutex);
        m_requests.push_back({request.method, request.path, request.body, request.headers, request.params.size()});
        // Wakes a test that waits in the event loop for this request to arrive.
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, [] {}, Qt::QueuedConnection);
        if (request.path.starts_with("/stall/")) {
            m_released.wait(lock, [this] { return m_release; });
            return;
        }
        response.status = m_reply.status;
        for (const auto& [name, value] : m_reply.headers) response.set_header(name, value);
        response.set_content(m_reply.body, "application/json");
    };
    m_server.Get(".*", answer);
    m_server.Post(".*", answer);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() only reaches a server that is already running.
    while (!m_server.is_running()) std::this_thread::yield();
}

LoopbackRelay::~LoopbackRelay()
{
    {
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

void LoopbackRelay::reply(Reply reply)
{
    std::lock_guard lock(m_mutex);
    m_reply = std::move(reply);
}

std::vector<LoopbackRelay::Request> LoopbackRelay::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}
