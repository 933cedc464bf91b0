/*
 * Runs a local test proxy that accepts HTTP and SOCKS5 clients, either as plain TCP or behind TLS,
 * and relays only to ports on 127.0.0.1. It records each request line or SOCKS CONNECT target, and
 * every Proxy-Authorization value, in lists it shares with the object. Each accepted socket goes
 * to serve, which buffers bytes until serveSocks or serveHttp finds a whole head. That function
 * answers the client, logs the request and calls carryOn, which opens the onward socket and hands
 * both sockets to pipe. Once a head is handled, a "piped" property stops any further parsing.
 */
#include "LoggingProxy.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

namespace {

// Bytes both ways between two sockets until either closes.
void pipe(QTcpSocket* a, QTcpSocket* b)
{
    // Each direction gets its own pair of connections. Because `to` is their context object, they
    // are dropped when `to` is destroyed.
    for (const auto& ends : {std::pair{a, b}, std::pair{b, a}}) {
        QTcpSocket* from = ends.first;
        QTcpSocket* to = ends.second;
        QObject::connect(from, &QTcpSocket::readyRead, to, [from, to] { to->write(from->readAll()); });
        // When one side closes, the other is closed once its pending writes are flushed.
        QObject::connect(from, &QTcpSocket::disconnected, to, [to] { to->disconnectFromHost(); });
    }
}

// Nothing leaves this computer: a name ending in ".localhost" is read as 127.0.0.1.
bool isThisComputer(const QString& host)
{
    // Only these two forms pass. Plain "localhost" and "::1" do not end this way and are refused.
    return host == u"127.0.0.1" || host.endsWith(u".localhost");
}

// Connects to 127.0.0.1:`port` for `client`; once connected, `connected` runs and the two
// are piped together, with whatever the client sent meanwhile.
template <class Connected>
void carryOn(QTcpSocket* client, quint16 port, Connected connected)
{
    // The onward socket is a child of the client, so the client's deleteLater also removes it.
    auto* server = new QTcpSocket(client);
    QObject::connect(server, &QTcpSocket::connected, client, [client, server, connected] {
        connected(server);
        pipe(client, server);
        // Once "piped" is set, serve's read handler ignores new data. Bytes that arrive before the
        // connection is up therefore wait in the client's buffer, and they are sent here.
        if (client->bytesAvailable() > 0) server->write(client->readAll());
    });
    // If the onward connection fails, the client is closed, and a SOCKS client never receives a
    // success reply.
    QObject::connect(server, &QTcpSocket::errorOccurred, client, [client] { client->disconnectFromHost(); });
    server->connectToHost(QHostAddress::LocalHost, port);
}

// A SOCKS5 client's greeting, answered with "no authentication", then its CONNECT
// request, answered with a tunnel to the address it names. Answers false until the
// request is whole.
bool serveSocks(QTcpSocket* client, QByteArray& head, const std::shared_ptr<QList<QByteArray>>& lines)
{
    const auto byte = [&](qsizetype at) { return quint8(head.at(at)); };
    if (!client->property("greeted").toBool()) {
        // A greeting is the version, a count n, then n method bytes. For example, 05 01 00 is
        // three bytes, all of which are removed.
        if (head.size() < 2 || head.size() < 2 + byte(1)) return false;
        head.remove(0, 2 + byte(1));
        client->write(QByteArray::fromHex("0500"));
        client->setProperty("greeted", true);
    }
    if (head.size() < 5) return false;
    const quint8 type = byte(3);
    // The request is the version, command, a reserved byte, the address type, the address and a
    // two-byte port. Type 1 (IPv4) ends at 10 and type 4 (IPv6) at 22. A name of length L ends at
    // 7 + L, so 11 characters end at 18. Any other type is read as a name.
    const qsizetype end = 4 + (type == 1 ? 4 : type == 4 ? 16 : 1 + byte(4)) + 2;
    if (head.size() < end) return false;
    QString host;
    if (type == 3)
        host = QString::fromLatin1(head.mid(5, byte(4)));
    else if (type == 1)
        host = QHostAddress(qFromBigEndian<quint32>(head.constData() + 4)).toString();
    else
        host = QHostAddress(reinterpret_cast<const quint8*>(head.constData() + 4)).toString();
    const quint16 port = quint16(byte(end - 2) << 8 | byte(end - 1));
    lines->append("SOCKS5 CONNECT " + host.toLatin1() + ':' + QByteArray::number(port));
    const QByteArray rest = head.mid(end);
    // With the greeting removed, byte 1 is the command, and 1 means CONNECT.
    const bool connect = byte(1) == 1;
    head.clear();
    if (!connect || !isThisComputer(host)) {
        // Reply code 2 refuses the request, with a zeroed IPv4 address and port. The function
        // still returns true, so later bytes are ignored.
        client->write(QByteArray::fromHex("05020001000000000000"));
        client->disconnectFromHost();
        return true;
    }
    carryOn(client, port, [client, rest](QTcpSocket* server) {
        // The success reply is sent only once the onward connection is up. Bytes that followed the
        // request go out after it.
        client->write(QByteArray::fromHex("05000001000000000000"));
        server->write(rest);
    });
    return true;
}

// An HTTP request's head, answered once it is whole: the request line logged, then a
// tunnel or the request forwarded. Answers false until then.
bool serveHttp(QTcpSocket* client, QByteArray& head, LoggingProxy::Mode mode,
               const std::shared_ptr<QList<QByteArray>>& lines, const std::shared_ptr<QList<QByteArray>>& credentials)
{
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) return false;
    const QByteArray line = head.left(head.indexOf("\r\n"));
    lines->append(line);
    // Header names are compared in lower case. Splitting on '\n' leaves a trailing '\r' on each
    // field, which trimmed() removes.
    for (const QByteArray& field : head.left(end).split('\n'))
        if (field.toLower().startsWith("proxy-authorization:"))
            credentials->append(field.mid(field.indexOf(':') + 1).trimmed());
    const QList<QByteArray> parts = line.split(' ');
    // In askForCredentials mode every request is refused with 407, even one that carries
    // credentials, though those are logged first. A malformed request line is refused the same
    // way.
    if (mode == LoggingProxy::Mode::askForCredentials || parts.size() != 3) {
        client->write("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"test\"\r\n"
                      "Content-Length: 0\r\nConnection: close\r\n\r\n");
        client->disconnectFromHost();
        return true;
    }
    const bool tunnel = parts[0] == "CONNECT";
    // A CONNECT target is host:port, so the "//" prefix makes QUrl read it as an authority. A
    // plain request's origin-form path has no host and gets 403.
    const QUrl target = tunnel ? QUrl(QString::fromLatin1("//" + parts[1])) : QUrl(QString::fromLatin1(parts[1]));
    if (!isThisComputer(target.host())) {
        client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        client->disconnectFromHost();
        return true;
    }
    QByteArray forwarded;
    if (!tunnel) {
        QByteArray path = target.path(QUrl::FullyEncoded).toLatin1();
        if (target.hasQuery()) path += '?' + target.query(QUrl::FullyEncoded).toLatin1();
        forwarded = parts[0] + ' ' + (path.isEmpty() ? QByteArray("/") : path) + ' ' + parts[2] + head.mid(line.size());
    } else {
        // The CONNECT head itself is consumed, and only the bytes after it go onward.
        forwarded = head.mid(end + 4);
    }
    head.clear();
    carryOn(client, quint16(target.port(tunnel ? 443 : 80)), [client, tunnel, forwarded](QTcpSocket* server) {
        if (tunnel) client->write("HTTP/1.1 200 Connection established\r\n\r\n");
        server->write(forwarded);
    });
    return true;
}

// Serves one client: reads what it asks, logs it, then tunnels or forwards.
void serve(QTcpSocket* client, LoggingProxy::Mode mode, std::shared_ptr<QList<QByteArray>> lines,
           std::shared_ptr<QList<QByteArray>> credentials)
{
    auto head = std::make_shared<QByteArray>();
    QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    const auto read = [client, mode, lines, credentials, head] {
        // Once piped, the client's data belongs to pipe's handlers, and parsing it again would
        // corrupt the stream.
        if (client->property("piped").toBool()) return;
        *head += client->readAll();
        if (head->isEmpty()) return;
        // A SOCKS5 client opens with version byte 5, and anything else is parsed as HTTP.
        const bool socks = head->at(0) == '\x05';
        if (socks ? serveSocks(client, *head, lines) : serveHttp(client, *head, mode, lines, credentials))
            client->setProperty("piped", true);
    };
    QObject::connect(client, &QTcpSocket::readyRead, client, read);
    // Over TLS, the first bytes may have come with the end of the handshake.
    if (client->bytesAvailable() > 0) read();
}

}

LoggingProxy::LoggingProxy(Mode mode) : LoggingProxy(mode, Listen{}) {}

LoggingProxy::LoggingProxy(Mode mode, const Listen& listen) : m_tls(listen.tls)
{
    if (m_tls) {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(m_certificate.trusting(), QSsl::Pem));
        configuration.setPrivateKey(QSslKey(m_certificate.privateKey(), QSsl::Ec, QSsl::Pem));
        // The server does not ask clients for certificates. The result of listen is not checked
        // here, and isListening reports it.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(configuration);
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    m_server->listen(listen.address, listen.port);
    QTcpServer* server = m_server.get();
    // Over TLS a connection is pending once its handshake is done.
    QObject::connect(server, &QTcpServer::pendingConnectionAvailable, server,
                     [server, mode, lines = m_lines, credentials = m_credentials] {
                         // The handler holds the shared lists, so clients keep logging into the
                         // same lists the proxy's members see.
                         while (QTcpSocket* client = server->nextPendingConnection())
                             serve(client, mode, lines, credentials);
                     });
}

LoggingProxy::~LoggingProxy() = default;

bool LoggingProxy::isListening() const
{
    return m_server->isListening();
}

quint16 LoggingProxy::port() const
{
    // QTcpServer reports 0 when it is not listening.
    return m_server->serverPort();
}

QByteArray LoggingProxy::hostAndPort() const
{
    const QHostAddress address = m_server->serverAddress();
    // An IPv6 address is bracketed so that the port stays unambiguous, as in [::1]:8080.
    const QByteArray host = address.protocol() == QAbstractSocket::IPv6Protocol
                                ? '[' + address.toString().toLatin1() + ']'
                                : address.toString().toLatin1();
    return host + ':' + QByteArray::number(port());
}

QByteArray LoggingProxy::address() const
{
    return (m_tls ? "https://" : "http://") + hostAndPort();
}
