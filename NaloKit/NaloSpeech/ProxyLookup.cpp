/*
 * Answers proxy questions per scheme and host, with one process-wide look-up that tests can
 * replace. find() hands over a fresh kept answer at once; otherwise it queues the caller under a
 * ticket and, if no look-up for that key is under way, starts one off the main thread. arrived()
 * then hands the answer to every queued caller. m_tickets maps each ticket to its key, so forget()
 * can drop one waiter.
 */
#include "ProxyLookup.h"

#include "Tasks.h"

#include <QNetworkProxyFactory>

#include <iterator>
#include <utility>
#include <vector>

namespace {

std::shared_ptr<ProxyLookup>& currentLookup()
{
    // Never freed: a transfer may still ask while the program's statics are destroyed.
    static auto* const lookup = new std::shared_ptr<ProxyLookup>;
    return *lookup;
}

}

ProxyLookup::ProxyLookup(Scheduler& clock, Ask ask) : m_clock(clock), m_ask(std::move(ask)) {}

ProxyLookup::~ProxyLookup() = default;

ProxyLookup::Answer ProxyLookup::askQt(const QUrl& url)
{
    const QNetworkProxyQuery query(url);
    if (QNetworkProxyFactory::usesSystemConfiguration())
        return {QNetworkProxyFactory::systemProxyForQuery(query), true};
    return {QNetworkProxyFactory::proxyForQuery(query), false};
}

std::shared_ptr<ProxyLookup> ProxyLookup::current()
{
    std::shared_ptr<ProxyLookup>& lookup = currentLookup();
    if (!lookup) lookup = std::make_shared<ProxyLookup>(Scheduler::monotonic(), &ProxyLookup::askQt);
    return lookup;
}

// Swaps the given look-up in and keeps the old one. The destructor puts the old one back, so
// nested replacements unwind in reverse order.
ProxyLookup::Replacement::Replacement(std::shared_ptr<ProxyLookup> lookup)
    : m_previous(std::exchange(currentLookup(), std::move(lookup)))
{}

ProxyLookup::Replacement::~Replacement()
{
    currentLookup() = std::move(m_previous);
}

QString ProxyLookup::keyOf(const QUrl& url)
{
    return url.scheme() + u"://" + url.host();
}

quint64 ProxyLookup::find(const QUrl& url, Answered answered)
{
    const QString key = keyOf(url);
    const Instant now = m_clock.now();
    // Answers past their life go, so the hosts kept stay those asked for lately.
    for (auto host = m_hosts.begin(); host != m_hosts.end();) {
        // An entry is erased only when it has no kept answer and no look-up in flight. One still
        // asking stays, so its waiters can be answered.
        if (host->second.kept && now - host->second.answeredAt >= answerLife) host->second.kept.reset();
        host = !host->second.kept && !host->second.asking ? m_hosts.erase(host) : std::next(host);
    }

    Host& host = m_hosts[key];
    if (host.kept) {
        answered(*host.kept);
        return 0;
    }
    // Pre-increment makes the first ticket 1, so 0 stays free to mean "answered at once".
    const quint64 ticket = ++m_lastTicket;
    host.waiting.emplace(ticket, std::move(answered));
    m_tickets.emplace(ticket, key);
    // A look-up for this key is already running, so this caller just joins its waiters.
    if (host.asking) return ticket;

    host.asking = true;
    // The worker thread gets its own copies of the ask function and the URL, never this object.
    auto ask = [ask = m_ask, url] { return ask(url); };
    auto arrive = [this, key](const Answer& answer) { arrived(key, answer); };
    // The context goes with this look-up: an answer that comes after it is dropped.
    Tasks::offMainDetached(m_context.get(), std::move(ask), std::move(arrive));
    return ticket;
}

void ProxyLookup::forget(quint64 ticket)
{
    const auto found = m_tickets.find(ticket);
    if (found == m_tickets.end()) return;
    if (const auto host = m_hosts.find(found->second); host != m_hosts.end()) host->second.waiting.erase(ticket);
    m_tickets.erase(found);
}

void ProxyLookup::arrived(const QString& key, const Answer& answer)
{
    Host& host = m_hosts[key];
    host.asking = false;
    // Only system answers are cached with their time. An application answer goes to the present
    // waiters, and then the entry is erased.
    if (answer.system) {
        host.kept = answer;
        host.answeredAt = m_clock.now();
    }
    // Taken out first: an answer may end a transfer, which forgets its ticket.
    const std::map<quint64, Answered> waiting = std::exchange(host.waiting, {});
    for (const auto& [ticket, answered] : waiting)
        m_tickets.erase(ticket);
    if (!host.kept) m_hosts.erase(key);
    for (const auto& [ticket, answered] : waiting)
        answered(answer);
}
