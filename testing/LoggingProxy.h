#pragma once
#include "TestCertificate.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QUrl>

#include <memory>

class QTcpServer;

// A proxy on this computer that keeps the request line of everything it was asked:
// "CONNECT 127.0.0.1:443 HTTP/1.1" for a tunnel, "GET http://127.0.0.1:80/path HTTP/1.1"
// for a request in absolute form, "SOCKS5 CONNECT relay.localhost:443" for a SOCKS5
// tunnel (which it tells from HTTP by the first byte). It carries them on to servers on
// 127.0.0.1 only (a name ending in ".localhost" stands for it), or refuses every HTTP
// request with 407 when it asks for credentials. Main thread.
class LoggingProxy {
public:
    enum class Mode { forward, askForCredentials };
    struct Listen {
        QHostAddress address = QHostAddress(QHostAddress::LocalHost);  // or ::1
        quint16 port = 0;                                              // 0: one the system picks
        bool tls = false;  // an https proxy: TLS first, with a certificate of its own for 127.0.0.1
    };

    explicit LoggingProxy(Mode mode = Mode::forward);
    LoggingProxy(Mode mode, const Listen& listen);
    ~LoggingProxy();
    LoggingProxy(const LoggingProxy&) = delete;
    LoggingProxy& operator=(const LoggingProxy&) = delete;

    // Whether it could listen where it was asked to (a given port may be taken).
    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:port" ("https://" for TLS, "[::1]" on ::1), as a proxy variable
    // names it.
    QByteArray address() const;
    // Its host and port without a scheme: "127.0.0.1:port", "[::1]:port".
    QByteArray hostAndPort() const;
    // Its certificate as the one authority a client trusts (PEM), for TLS to it.
    QByteArray trusting() const { return m_certificate.trusting(); }
    QList<QByteArray> requestLines() const { return *m_lines; }
    // The Proxy-Authorization values of those requests, for those that had one.
    QList<QByteArray> credentials() const { return *m_credentials; }

private:
    TestCertificate m_certificate;
    bool m_tls = false;
    std::unique_ptr<QTcpServer> m_server;
    std::shared_ptr<QList<QByteArray>> m_lines = std::make_shared<QList<QByteArray>>();
    std::shared_ptr<QList<QByteArray>> m_credentials = std::make_shared<QList<QByteArray>>();
};
