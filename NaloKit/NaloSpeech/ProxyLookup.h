#pragma once
#include "Scheduler.h"

#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// Which proxies to use for an address, as Qt's proxy look-up names them. The system's
// look-up may take as long as a server does: with the desktop's automatic proxy, libproxy
// fetches the PAC file while it is asked, and keeps no failure. So the look-up never runs
// on the main thread, but on a thread of its own that nothing waits for; whoever needs
// the answer waits under its own deadline. There is one look-up at a time for a scheme and
// host, whose answer all that wait for it share, and the system's answer is kept for a
// while: a slow PAC file costs once, not per request, and a PAC server that never
// answers holds one thread. Main thread, but for the asking itself.
class ProxyLookup {
public:
    struct Answer {
        QList<QNetworkProxy> proxies;  // in Qt's order, "no proxy" among them
        // From the system's settings (the desktop's, libproxy's reading of the environment),
        // not from a proxy factory or proxy of the application's own: only the system's
        // answers are kept, the application's may change from one request to the next.
        bool system = true;
    };
    // Runs on a thread of its own, and may never return.
    using Ask = std::function<Answer(const QUrl&)>;
    using Answered = std::function<void(const Answer&)>;

    // How long the system's answer for a scheme and host serves requests after it came.
    static constexpr Duration answerLife = std::chrono::seconds(30);

    // Asks `ask`, keeping answers on `clock`'s time line.
    ProxyLookup(Scheduler& clock, Ask ask);
    ~ProxyLookup();
    ProxyLookup(const ProxyLookup&) = delete;
    ProxyLookup& operator=(const ProxyLookup&) = delete;

    // Qt's look-up: the application's proxy factory or proxy when it has one, else the
    // system's settings, asked straight (Qt's proxyForQuery would hold the lock on the
    // application's proxy settings for as long as the system takes, and every socket
    // that asks for its proxy meanwhile, on any thread, would wait behind it).
    static Answer askQt(const QUrl& url);

    // The look-up of every request that names no proxy of its own: Qt's on the
    // monotonic clock, made on first use, unless a Replacement stands in for it.
    static std::shared_ptr<ProxyLookup> current();

    // Stands in for the current look-up while it lives. For tests.
    class Replacement {
    public:
        explicit Replacement(std::shared_ptr<ProxyLookup> lookup);
        ~Replacement();
        Replacement(const Replacement&) = delete;
        Replacement& operator=(const Replacement&) = delete;

    private:
        std::shared_ptr<ProxyLookup> m_previous;
    };

    // Calls `answered` with the answer for `url`: at once, inside this call, while an
    // answer kept for its scheme and host is fresh; otherwise on the main thread when the
    // look-up under way for them ends, started now if none is. Answers a ticket for
    // `forget`, or 0 when it answered at once.
    quint64 find(const QUrl& url, Answered answered);
    // Keeps `answered` of that ticket from being called; old tickets are ignored.
    void forget(quint64 ticket);

private:
    struct Host {
        std::optional<Answer> kept;
        Instant answeredAt{};
        bool asking = false;
        std::map<quint64, Answered> waiting;
    };

    static QString keyOf(const QUrl& url);
    void arrived(const QString& key, const Answer& answer);

    Scheduler& m_clock;
    Ask m_ask;
    std::map<QString, Host> m_hosts;
    std::map<quint64, QString> m_tickets;  // the hosts that tickets wait on
    quint64 m_lastTicket = 0;
    // Late answers find it gone once the look-up is.
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
};
