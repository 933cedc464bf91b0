#include "LoggingProxy.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Bytes both ways between two sockets until either closes.
void pipe(QTcpSocket* a, QTcpSocket* b)
{
    for (const auto& ends : {std::pair{a, b}, std::pair{b, a}}) {
        QTcpSocket* from = ends.first;
        QTcpSocket* to = ends.second;
        QObject::connect(from, &QTcpSocket::readyRead, to, [from, to] { to->write(from->readAll()); });
        QObject::connect(from, &QTcpSocket::disconnected, to, [to] { to->disconnectFromHost(); });
    }
}

// Serves one client: reads its head, logs the request line, then tunnels or forwards.
void serve(QTcpSocket* client, LoggingProxy::Mode mode, std::shared_ptr<QList<QByteArray>> lines,
           std::shared_ptr<QList<QByteArray>> credentials)
{
    auto head = std::make_shared<QByteArray>();
    QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    QObject::connect(client, &QTcpSocket::readyRead, client, [client, mode, lines, credentials, head] {
        if (client->property("piped").toBool()) return;
        *head += client->readAll();
        const qsizetype end = head->indexOf("\r\n\r\n");
        if (end < 0) return;
        client->setProperty("piped", true);
        const QByteArray line = head->left(head->indexOf("\r\n"));
        lines->append(line);
        for (const QByteArray& field : head->left(end).split('\n'))
            if (field.toLower().startsWith("proxy-authorization:"))
                credentials->append(field.mid(field.indexOf(':') + 1).trimmed());
        const QList<QByteArray> parts = line.split(' ');
        if (mode == LoggingProxy::Mode::askForCredentials || parts.size() != 3) {
            client->write("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"test\"\r\n"
                          "Content-Length: 0\r\nConnection: close\r\n\r\n");
            client->disconnectFromHost();
            return;
        }
        const bool tunnel = parts[0] == "CONNECT";
        const QUrl target = tunnel ? QUrl(QString::fromLatin1("//" + parts[1])) : QUrl(QString::fromLatin1(parts[1]));
        // Nothing leaves this computer: a name ending in ".localhost" is read as 127.0.0.1.
        if (target.host() != u"127.0.0.1" && !target.host().endsWith(u".localhost")) {
            client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            client->disconnectFromHost();
            return;
        }
        auto* server = new QTcpSocket(client);
        QByteArray forwarded;
        if (!tunnel) {
            QByteArray path = target.path(QUrl::FullyEncoded).toLatin1();
            if (target.hasQuery()) path += '?' + target.query(QUrl::FullyEncoded).toLatin1();
            forwarded =
                parts[0] + ' ' + (path.isEmpty() ? QByteArray("/") : path) + ' ' + parts[2] + head->mid(line.size());
        } else {
            forwarded = head->mid(end + 4);
        }
        head->clear();
        QObject::connect(server, &QTcpSocket::connected, client, [client, server, tunnel, forwarded] {
            if (tunnel) client->write("HTTP/1.1 200 Connection established\r\n\r\n");
            server->write(forwarded);
            pipe(client, server);
            if (client->bytesAvailable() > 0) server->write(client->readAll());
        });
        QObject::connect(server, &QTcpSocket::errorOccurred, client, [client] { client->disconnectFromHost(); });
        server->connectToHost(QHostAddress::LocalHost, quint16(target.port(tunnel ? 443 : 80)));
    });
}

}

LoggingProxy::LoggingProxy(Mode mode) : m_server(std::make_unique<QTcpServer>())
{
    m_server->listen(QHostAddress::LocalHost);
    QTcpServer* server = m_server.get();
    QObject::connect(server, &QTcpServer::newConnection, server,
                     [server, mode, lines = m_lines, credentials = m_credentials] {
                         while (QTcpSocket* client = server->nextPendingConnection())
                             serve(client, mode, lines, credentials);
                     });
}

LoggingProxy::~LoggingProxy() = default;

quint16 LoggingProxy::port() const
{
    return m_server->serverPort();
}

QByteArray LoggingProxy::address() const
{
    return "http://127.0.0.1:" + QByteArray::number(port());
}
