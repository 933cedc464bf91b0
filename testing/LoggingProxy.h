#pragma once
#include <QByteArray>
#include <QList>
#include <QUrl>

#include <memory>

class QTcpServer;

// An HTTP proxy on 127.0.0.1 that keeps the request line of everything it was asked:
// "CONNECT 127.0.0.1:443" for a tunnel, "GET http://127.0.0.1:80/path" for a request in
// absolute form. It carries both on to servers on 127.0.0.1 only (a name ending in
// ".localhost" stands for it), or refuses every request with 407 when it asks for
// credentials. Main thread.
class LoggingProxy {
public:
    enum class Mode { forward, askForCredentials };

    explicit LoggingProxy(Mode mode = Mode::forward);
    ~LoggingProxy();
    LoggingProxy(const LoggingProxy&) = delete;
    LoggingProxy& operator=(const LoggingProxy&) = delete;

    quint16 port() const;
    // "http://127.0.0.1:port", as a proxy variable names it.
    QByteArray address() const;
    QList<QByteArray> requestLines() const { return *m_lines; }
    // The Proxy-Authorization values of those requests, for those that had one.
    QList<QByteArray> credentials() const { return *m_credentials; }

private:
    std::unique_ptr<QTcpServer> m_server;
    std::shared_ptr<QList<QByteArray>> m_lines = std::make_shared<QList<QByteArray>>();
    std::shared_ptr<QList<QByteArray>> m_credentials = std::make_shared<QList<QByteArray>>();
};
