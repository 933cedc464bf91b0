#include "HttpTransfer.h"

#include "ProxyLookup.h"
#include "Tasks.h"

#include <QFile>
#include <QSocketNotifier>

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

std::atomic<qint64> ended = 0;

void initialiseLibcurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Plain http goes only to this computer: tests and local trials serve there, and
// nothing a learner sends crosses a network in the clear.
bool isLoopback(const QUrl& url)
{
    const QString host = url.host();
    return host == u"127.0.0.1" || host == u"::1" || host.compare(u"localhost", Qt::CaseInsensitive) == 0;
}

bool isTokenCharacter(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), isTokenCharacter);
}

// A value that can't end its line early or hide another header in it.
bool isFieldValue(QByteArrayView value)
{
    return std::none_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

std::optional<qint64> decimal(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 18) return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "Content-Length: 12" or a list of one length repeated ("12, 12"); none for anything else.
std::optional<qint64> declaredLength(QByteArrayView value)
{
    std::optional<qint64> length;
    for (const QByteArrayView part : QByteArray(value.toByteArray()).split(',')) {
        const auto one = decimal(part.trimmed());
        if (!one || (length && *length != *one)) return std::nullopt;
        length = one;
    }
    return length;
}

// The way to the server libcurl is told: a proxy, or none, or the environment's.
struct Route {
    // Its proxy (HTTP or SOCKS5; "no proxy" for none), or none: libcurl reads the
    // environment's proxy variables itself, as it reads them all (all_proxy, a proxy
    // without a scheme, https and socks5h proxies), which Qt's look-up does not.
    std::optional<QNetworkProxy> proxy;
    // libcurl sends a host that the environment's no_proxy names direct, in any case of
    // letters, and every host for "*"; Qt's look-up reads neither.
    bool environmentExceptions = false;
};

Route ownRoute(const QNetworkProxy& proxy)
{
    return {proxy, false};
}

// The route of Qt's answer: its first HTTP or SOCKS5 proxy, or none at its "no proxy".
// The system's "no proxy" for a host that is not this computer lets libcurl read the
// environment, which may still name one; the application's is taken as it is.
Route answeredRoute(const ProxyLookup::Answer& answer)
{
    for (const QNetworkProxy& proxy : answer.proxies) {
        if (proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::Socks5Proxy)
            return {proxy, answer.system};
        if (proxy.type() == QNetworkProxy::NoProxy) break;
    }
    if (answer.system) return {std::nullopt, true};
    return ownRoute(QNetworkProxy(QNetworkProxy::NoProxy));
}

QByteArray proxyAddress(const QNetworkProxy& proxy)
{
    const QByteArray scheme = proxy.type() == QNetworkProxy::Socks5Proxy ? "socks5h://" : "http://";
    QByteArray host = QUrl::toAce(proxy.hostName());
    if (host.isEmpty()) host = proxy.hostName().toUtf8();
    if (host.contains(':')) host = '[' + host + ']';
    // Qt reads a proxy written without a port as port 0: libcurl's default port serves it.
    if (proxy.port() == 0) return scheme + host;
    return scheme + host + ':' + QByteArray::number(proxy.port());
}

QNetworkReply::NetworkError connectError(long osError)
{
    switch (osError) {
    case ECONNREFUSED:
        return QNetworkReply::ConnectionRefusedError;
    // The network itself is unreachable from here.
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN:
        return QNetworkReply::NetworkSessionFailedError;
    case ETIMEDOUT:
        return QNetworkReply::TimeoutError;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

class Transfer;

// The program's one multi handle, made at its first transfer and kept to its end: libcurl
// keeps there the certificate store it read from the system's file, so that only the
// first HTTPS request of the program pays for reading it (tens of milliseconds and most
// of a MiB, on the main thread). Its sockets are watched by the main thread's event
// loop; its timer runs on the Scheduler of every transfer under way, so that each turn
// libcurl asks for comes on the time line its transfers' deadlines run on. Main thread.
class Multi {
public:
    static Multi& shared()
    {
        // Never freed: transfers may end while the program's statics are destroyed.
        static Multi* const multi = new Multi;
        return *multi;
    }

    // Takes `easy` into the transfers under way, for `transfer` on `clock`.
    bool add(CURL* easy, const std::shared_ptr<Transfer>& transfer, Scheduler& clock)
    {
        if (!m_multi || curl_multi_add_handle(m_multi, easy) != CURLM_OK) return false;
        m_transfers[easy] = transfer;
        Clock& held = m_clocks[&clock];
        held.transfers += 1;
        // libcurl asks for the new transfer's first turn through its timer, unless a turn
        // it asked for already comes as soon: that one may be on another time line.
        if (!held.wake) wake(clock, 0);
        return true;
    }

    // Takes `easy` out of the transfers under way, with its sockets.
    void remove(CURL* easy, Scheduler& clock)
    {
        if (!m_transfers.erase(easy)) return;
        curl_multi_remove_handle(m_multi, easy);
        const auto held = m_clocks.find(&clock);
        if (held == m_clocks.end() || --held->second.transfers > 0) return;
        if (held->second.wake) clock.cancel(held->second.wake);
        m_clocks.erase(held);
    }

private:
    Multi()
    {
        initialiseLibcurl();
        m_multi = curl_multi_init();
        if (!m_multi) return;
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &Multi::onSocket);
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &Multi::onTimer);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    }

    struct Watch {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };

    struct Clock {
        int transfers = 0;
        Scheduler::TimerId wake = 0;
    };

    // libcurl's sockets, each watched for what it waits on.
    static int onSocket(CURL*, curl_socket_t socket, int what, void* self, void*)
    {
        static_cast<Multi*>(self)->watch(socket, what);
        return 0;
    }

    void watch(curl_socket_t socket, int what)
    {
        Watch& watched = m_sockets[socket];
        const auto set = [&](QSocketNotifier*& notifier, QSocketNotifier::Type type, bool on, int event) {
            if (on && !notifier) {
                notifier = new QSocketNotifier(socket, type);
                QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                                 [this, socket, event] { act(socket, event); });
            }
            if (notifier) notifier->setEnabled(on);
        };
        if (what == CURL_POLL_REMOVE) {
            // Not deleted from inside its own signal.
            for (QSocketNotifier* notifier : {watched.read, watched.write})
                if (notifier) {
                    notifier->setEnabled(false);
                    notifier->deleteLater();
                }
            m_sockets.erase(socket);
            return;
        }
        set(watched.read, QSocketNotifier::Read, what == CURL_POLL_IN || what == CURL_POLL_INOUT, CURL_CSELECT_IN);
        set(watched.write, QSocketNotifier::Write, what == CURL_POLL_OUT || what == CURL_POLL_INOUT, CURL_CSELECT_OUT);
    }

    // libcurl's timer: a turn on the Scheduler of every transfer under way when it asks
    // for one; the first to come serves them all.
    static int onTimer(CURLM*, long milliseconds, void* self)
    {
        auto* multi = static_cast<Multi*>(self);
        for (auto& [clock, held] : multi->m_clocks) {
            if (held.wake) clock->cancel(std::exchange(held.wake, 0));
            if (milliseconds >= 0) multi->wake(*clock, milliseconds);
        }
        return 0;
    }

    void wake(Scheduler& clock, long milliseconds)
    {
        Clock& held = m_clocks[&clock];
        if (held.wake) clock.cancel(held.wake);
        held.wake = clock.schedule(clock.now() + std::chrono::milliseconds(milliseconds), [this, &clock] {
            if (const auto found = m_clocks.find(&clock); found != m_clocks.end()) found->second.wake = 0;
            act(CURL_SOCKET_TIMEOUT, 0);
        });
    }

    void act(curl_socket_t socket, int events);

    CURLM* m_multi = nullptr;
    std::map<curl_socket_t, Watch> m_sockets;
    std::map<CURL*, std::weak_ptr<Transfer>> m_transfers;
    std::map<Scheduler*, Clock> m_clocks;
};

// One transfer from the first connection to the end of the answer, on the program's
// multi handle. Ends once, through `end`, never from inside a call into libcurl.
class Transfer : public std::enable_shared_from_this<Transfer> {
public:
    Transfer(Scheduler& clock, HttpTransfer::Request request, HttpTransfer::Limits limits)
        : m_clock(clock),
          m_request(std::move(request)),
          m_limits(limits)
    {}
    ~Transfer()
    {
        stopTimers();
        release();
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    Continuation<> done;
    HttpTransfer::Response response;

    void start()
    {
        const QUrl& url = m_request.url;
        const bool allowed = url.isValid() && !url.host().isEmpty()
                             && (url.scheme() == u"https" || (url.scheme() == u"http" && isLoopback(url)));
        if (!allowed) return fail(QNetworkReply::ProtocolUnknownError);
        for (const auto& [name, value] : m_request.headers)
            if (!isToken(name) || !isFieldValue(value)) return fail(QNetworkReply::ProtocolInvalidOperationError);

        // The deadlines run from here: a proxy look-up that takes long is a stall like any
        // other, and one that never ends ends the transfer at its deadline.
        m_started = m_clock.now();
        m_lastHeard = m_started;
        if (m_limits.total)
            m_total = m_clock.schedule(m_started + *m_limits.total, [this] {
                m_total = 0;
                cut(HttpTransfer::Cut::deadline, QNetworkReply::TimeoutError);
            });
        if (m_limits.idle) armIdle(m_started + *m_limits.idle);
        if (m_limits.lowestSpeed && m_limits.lowestSpeed->window > Duration::zero())
            armLowestSpeed(m_started + m_limits.lowestSpeed->window);

        if (m_request.proxy.type() != QNetworkProxy::DefaultProxy) return begin(ownRoute(m_request.proxy));
        // Nothing for this computer goes through the system's proxy or the application's.
        if (isLoopback(url)) return begin(ownRoute(QNetworkProxy(QNetworkProxy::NoProxy)));
        const std::shared_ptr<ProxyLookup> lookup = ProxyLookup::current();
        m_lookup = lookup;
        const std::weak_ptr<Transfer> self = weak_from_this();
        m_lookupTicket = lookup->find(url, [self](const ProxyLookup::Answer& answer) {
            if (const std::shared_ptr<Transfer> transfer = self.lock()) transfer->lookedUp(answer);
        });
    }

    void cancel() { cut(HttpTransfer::Cut::cancelled, QNetworkReply::OperationCanceledError); }

    // libcurl is done with the transfer, whole or not.
    void libcurlEnded(CURLcode code)
    {
        if (!m_finished) finished(code);
    }

private:
    void lookedUp(const ProxyLookup::Answer& answer)
    {
        m_lookupTicket = 0;
        if (!m_finished) begin(answeredRoute(answer));
    }

    // The transfer itself, once its route is known.
    void begin(const Route& route)
    {
        initialiseLibcurl();
        m_easy = curl_easy_init();
        if (!m_easy || !configure(route)) return fail(QNetworkReply::UnknownNetworkError);
        if (!Multi::shared().add(m_easy, shared_from_this(), m_clock)) return fail(QNetworkReply::UnknownNetworkError);
        m_added = true;
    }

    bool configure(const Route& route)
    {
        CURL* e = m_easy;
        const bool loopback = isLoopback(m_request.url);
        const QByteArray url = m_request.url.toEncoded();
        bool ok = curl_easy_setopt(e, CURLOPT_URL, url.constData()) == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, loopback ? "http,https" : "https") == CURLE_OK;
        ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK;
        // Redirects are the caller's to judge.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        // One framing that every byte of the body can be counted in, on every server.
        curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // A name lookup still running when the transfer ends finishes on its own thread
        // instead of being waited for here.
        curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // The system's store is read from its bundle file alone: libcurl keeps a store read
        // from one file for the next requests (a day at most), but none read from a folder
        // as well, and Debian's libcurl names both, holding the same authorities. An https
        // proxy is checked against the same authorities as the server.
        curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(e, CURLOPT_PROXY_CAPATH, nullptr);
        curl_easy_setopt(e, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
        if (!m_request.trustedCertificates.isEmpty()) {
            curl_blob blob{m_request.trustedCertificates.data(), size_t(m_request.trustedCertificates.size()),
                           CURL_BLOB_COPY};
            ok = ok && curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob) == CURLE_OK;
            ok = ok && curl_easy_setopt(e, CURLOPT_PROXY_CAINFO_BLOB, &blob) == CURLE_OK;
        } else if (!m_request.trustedCertificatesFile.isEmpty()) {
            const QByteArray file = QFile::encodeName(m_request.trustedCertificatesFile);
            ok = ok && curl_easy_setopt(e, CURLOPT_CAINFO, file.constData()) == CURLE_OK;
            ok = ok && curl_easy_setopt(e, CURLOPT_PROXY_CAINFO, file.constData()) == CURLE_OK;
        }
        // Each request on a connection of its own, closed with it: nothing outlives the
        // transfer, and a server's kept-alive connection never holds it up.
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, this);

        // A proxy set, even as none, keeps libcurl from reading the environment's proxy
        // variables, and an empty list of exceptions keeps it from reading no_proxy.
        if (route.proxy) {
            const QNetworkProxy& proxy = *route.proxy;
            const bool proxied = proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::Socks5Proxy;
            m_proxy = proxied ? proxyAddress(proxy) : QByteArray("");
            ok = ok && curl_easy_setopt(e, CURLOPT_PROXY, m_proxy.constData()) == CURLE_OK;
            if (proxied && !proxy.user().isEmpty()) {
                m_proxyUser = proxy.user().toUtf8();
                m_proxyPassword = proxy.password().toUtf8();
                curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, m_proxyUser.constData());
                curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, m_proxyPassword.constData());
            }
        }
        if (!route.environmentExceptions) ok = ok && curl_easy_setopt(e, CURLOPT_NOPROXY, "") == CURLE_OK;

        bool typed = false;
        for (const auto& [name, value] : m_request.headers) {
            typed = typed || name.compare("Content-Type", Qt::CaseInsensitive) == 0;
            // "Name:" alone would take libcurl's own header away; "Name;" sends it empty.
            const QByteArray line = value.isEmpty() ? QByteArray(name + ';') : QByteArray(name + ": " + value);
            m_headers = curl_slist_append(m_headers, line.constData());
        }
        // A body goes at once, without waiting for a "100 Continue", and without a type
        // the caller did not give.
        m_headers = curl_slist_append(m_headers, "Expect:");
        if (m_request.body && !typed) m_headers = curl_slist_append(m_headers, "Content-Type:");
        if (!m_headers) return false;
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, m_headers);

        if (m_request.method == "HEAD") {
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        } else if (m_request.body) {
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_request.body->size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, m_request.body->constData());
        } else {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        }
        if (m_request.method != "GET" && m_request.method != "POST" && m_request.method != "HEAD")
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m_request.method.constData());

        // libcurl's own limits count real time: they only back the Scheduler's up, a
        // little looser, should its turns stop coming.
        if (const auto& lowest = m_limits.lowestSpeed) {
            const auto window = std::chrono::duration_cast<std::chrono::seconds>(lowest->window).count();
            if (window > 0) {
                curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, long(std::max<qint64>(lowest->bytes / window, 1)));
                curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, long(2 * window));
            }
            if (m_limits.total) {
                const auto total =
                    std::chrono::duration_cast<std::chrono::milliseconds>(*m_limits.total + lowest->window);
                curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(total.count()));
            }
        }
        return ok;
    }

    static size_t onHeader(char* bytes, size_t size, size_t count, void* self)
    {
        const size_t length = size * count;
        return static_cast<Transfer*>(self)->header(QByteArrayView(bytes, qsizetype(length))) ? length : 0;
    }

    // One line of a head, or of the trailer after a chunked body, its line end
    // included. Answers false to end the transfer.
    bool header(QByteArrayView line)
    {
        heard();
        // libcurl keeps every line of every head, and the fields of the answer are kept
        // here: all of them together have a ceiling of their own, counted as they come.
        m_headBytes += line.size() + HttpTransfer::headFieldCost;
        if (m_headBytes > HttpTransfer::maxHeadBytes) return refuse(QNetworkReply::ProtocolFailure);
        // After the answer's head only the trailer of a chunked body comes: its fields
        // arrive after the answer was read and are no header fields of it.
        if (m_headEnded) return true;
        if (line.startsWith("HTTP/")) {
            // The status line of an answer, interim or final: the head starts afresh.
            response.headers.clear();
            m_declared.reset();
            m_lengthSeen = false;
            m_encodings.clear();
            return true;
        }
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty()) return headEnded();
        const qsizetype colon = line.indexOf(':');
        // A name with a space before its colon, or a folded line, reads differently to
        // different parsers: refused, as a malformed answer.
        if (colon <= 0 || !isToken(line.first(colon))) return refuse(QNetworkReply::ProtocolFailure);
        const QByteArrayView name = line.first(colon);
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        response.headers.append({name.toByteArray(), value.toByteArray()});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            // Two lengths that disagree leave the body's end unknown.
            const auto length = declaredLength(value);
            if (!length || (m_lengthSeen && m_declared != length)) return refuse(QNetworkReply::ProtocolFailure);
            m_declared = length;
            m_lengthSeen = true;
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            for (const QByteArray& coding : value.toByteArray().split(','))
                m_encodings.append(coding.trimmed().toLower());
        }
        return true;
    }

    bool headEnded()
    {
        long status = 0;
        curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
        // No request asks to switch protocols: the bytes after such an answer would be
        // another protocol's, read as a body until the close or the deadline.
        if (status == 101) return refuse(QNetworkReply::ProtocolFailure);
        // An interim answer (100 Continue, 103 Early Hints): the real one follows.
        if (status >= 100 && status <= 199) return true;
        m_status = int(status);
        m_headEnded = true;
        if (m_request.method == "HEAD" || status == 204 || status == 304) return true;
        if (m_limits.bodyOnlyOnSuccess && (status < 200 || status > 299)) {
            m_completeAtHead = true;
            return false;
        }
        if (!m_encodings.isEmpty()) {
            // Only chunks are asked for, and only HTTP/1.1 has them; any other coding
            // would pass its bytes on as the body.
            long version = 0;
            curl_easy_getinfo(m_easy, CURLINFO_HTTP_VERSION, &version);
            if (m_encodings != QByteArrayList{"chunked"} || version == CURL_HTTP_VERSION_1_0)
                return refuse(QNetworkReply::ProtocolFailure);
            return true;
        }
        if (m_declared) {
            // Refused before a byte of it is read.
            if (*m_declared > m_limits.maxBodyBytes) return cutAtHead(HttpTransfer::Cut::overLength);
            response.body.reserve(qsizetype(*m_declared));
        }
        return true;
    }

    static size_t onBody(char* bytes, size_t size, size_t count, void* self)
    {
        const size_t length = size * count;
        return static_cast<Transfer*>(self)->body(QByteArrayView(bytes, qsizetype(length))) ? length : 0;
    }

    bool body(QByteArrayView bytes)
    {
        heard();
        m_windowBytes += bytes.size();
        QByteArray& kept = response.body;
        response.mostHeld = std::max(response.mostHeld, std::max(kept.capacity(), kept.size()) + bytes.size());
        const qint64 ceiling = m_limits.maxBodyBytes;
        if (kept.size() + bytes.size() > ceiling) return cutAtHead(HttpTransfer::Cut::overLength);
        if (kept.size() + bytes.size() > kept.capacity()) {
            // A body of unknown length gets room for the whole ceiling at once: growing
            // by doubling would hold the old block and the new one together, half as
            // much again as the ceiling. The pages are only taken as they are written.
            kept.reserve(qsizetype(ceiling));
        }
        kept.append(bytes);
        return true;
    }

    void heard() { m_lastHeard = m_clock.now(); }

    bool refuse(QNetworkReply::NetworkError error)
    {
        m_refusal = error;
        return false;
    }

    bool cutAtHead(HttpTransfer::Cut cut)
    {
        m_cutInside = cut;
        return false;
    }

    void armIdle(Instant at)
    {
        m_idle = m_clock.schedule(at, [this] {
            m_idle = 0;
            // Bytes since the timer was set push the end on, without a timer per write.
            const Instant end = m_lastHeard + *m_limits.idle;
            if (m_clock.now() < end) return armIdle(end);
            cut(HttpTransfer::Cut::deadline, QNetworkReply::TimeoutError);
        });
    }

    void armLowestSpeed(Instant at)
    {
        m_lowest = m_clock.schedule(at, [this, at] {
            m_lowest = 0;
            if (std::exchange(m_windowBytes, 0) < m_limits.lowestSpeed->bytes)
                return cut(HttpTransfer::Cut::deadline, QNetworkReply::TimeoutError);
            armLowestSpeed(at + m_limits.lowestSpeed->window);
        });
    }

    void stopTimers()
    {
        for (Scheduler::TimerId* timer : {&m_total, &m_idle, &m_lowest})
            if (*timer) m_clock.cancel(std::exchange(*timer, 0));
    }

    void finished(CURLcode code)
    {
        if (m_cutInside) return cut(*m_cutInside, QNetworkReply::OperationCanceledError);
        if (m_refusal) return fail(*m_refusal);
        if (m_completeAtHead) return complete(m_status);
        long proxyStatus = 0;
        curl_easy_getinfo(m_easy, CURLINFO_HTTP_CONNECTCODE, &proxyStatus);
        if (code == CURLE_OK) {
            // A status line and then the close, or a head cut off within: libcurl ends
            // such an answer as if it were whole, with an empty body.
            if (!m_headEnded) return fail(QNetworkReply::ProtocolFailure);
            // The proxy's refusal, in place of the answer.
            if (m_status == 407) return fail(QNetworkReply::ProxyAuthenticationRequiredError);
            return complete(m_status);
        }
        if (code == CURLE_OPERATION_TIMEDOUT) return cut(HttpTransfer::Cut::deadline, QNetworkReply::TimeoutError);
        // libcurl gathers a line of the head whole before handing it over, and gives up
        // on one longer than 100 KiB as if out of memory: the head's ceiling, reached
        // within one line.
        if (code == CURLE_OUT_OF_MEMORY && !m_headEnded) return fail(QNetworkReply::ProtocolFailure);
        if (proxyStatus == 407) return fail(QNetworkReply::ProxyAuthenticationRequiredError);
        if (proxyStatus != 0 && (proxyStatus < 200 || proxyStatus > 299)) return fail(QNetworkReply::UnknownProxyError);
        fail(networkError(code));
    }

    QNetworkReply::NetworkError networkError(CURLcode code) const
    {
        switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return QNetworkReply::HostNotFoundError;
        case CURLE_COULDNT_RESOLVE_PROXY:
            return QNetworkReply::ProxyNotFoundError;
        case CURLE_COULDNT_CONNECT: {
            long osError = 0;
            curl_easy_getinfo(m_easy, CURLINFO_OS_ERRNO, &osError);
            return connectError(osError);
        }
        case CURLE_PROXY:
            return QNetworkReply::UnknownProxyError;
        // The connection lost before the answer was whole, a body read to the close
        // included when the close was a reset.
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return QNetworkReply::RemoteHostClosedError;
        // Not HTTP, or HTTP framed in a way that can't be read.
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_HTTP_RETURNED_ERROR:
        case CURLE_RANGE_ERROR:
            return QNetworkReply::ProtocolFailure;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
            return QNetworkReply::SslHandshakeFailedError;
        case CURLE_ABORTED_BY_CALLBACK:
            return QNetworkReply::OperationCanceledError;
        default:
            return QNetworkReply::UnknownNetworkError;
        }
    }

    void complete(int status)
    {
        response.status = status;
        end();
    }

    void fail(QNetworkReply::NetworkError error)
    {
        response.error = error;
        end();
    }

    void cut(HttpTransfer::Cut cut, QNetworkReply::NetworkError error)
    {
        if (m_finished) return;
        response.cut = cut;
        fail(error);
    }

    void end()
    {
        if (m_finished) return;
        m_finished = true;
        ended += 1;
        if (!response.status) {
            response.headers.clear();
            response.body = QByteArray();
        }
        stopTimers();
        release();
        done.resume();
    }

    void release()
    {
        if (const std::shared_ptr<ProxyLookup> lookup = m_lookup.lock(); lookup && m_lookupTicket)
            lookup->forget(m_lookupTicket);
        m_lookupTicket = 0;
        if (m_added) Multi::shared().remove(m_easy, m_clock);
        m_added = false;
        if (m_easy) curl_easy_cleanup(std::exchange(m_easy, nullptr));
        if (m_headers) curl_slist_free_all(std::exchange(m_headers, nullptr));
    }

    Scheduler& m_clock;
    HttpTransfer::Request m_request;
    HttpTransfer::Limits m_limits;
    CURL* m_easy = nullptr;
    bool m_added = false;  // to the program's multi handle
    curl_slist* m_headers = nullptr;
    QByteArray m_proxy, m_proxyUser, m_proxyPassword;
    // The look-up this transfer waits on for its proxy, while it does.
    std::weak_ptr<ProxyLookup> m_lookup;
    quint64 m_lookupTicket = 0;
    Scheduler::TimerId m_total = 0, m_idle = 0, m_lowest = 0;
    Instant m_started{}, m_lastHeard{};
    qint64 m_windowBytes = 0;
    int m_status = 0;
    bool m_headEnded = false;  // the final answer's head, up to its empty line
    qint64 m_headBytes = 0;
    std::optional<qint64> m_declared;
    bool m_lengthSeen = false;
    QByteArrayList m_encodings;
    std::optional<QNetworkReply::NetworkError> m_refusal;
    std::optional<HttpTransfer::Cut> m_cutInside;
    bool m_completeAtHead = false;
    bool m_finished = false;
};

void Multi::act(curl_socket_t socket, int events)
{
    int running = 0;
    curl_multi_socket_action(m_multi, socket, events, &running);
    // Told once libcurl has returned: ending one transfer may start or end others.
    std::vector<std::pair<CURL*, CURLcode>> done;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left))
        if (message->msg == CURLMSG_DONE) done.emplace_back(message->easy_handle, message->data.result);
    for (const auto& [easy, code] : done) {
        const auto found = m_transfers.find(easy);
        if (found == m_transfers.end()) continue;
        // The waiting task may let go of the transfer as soon as it has ended.
        if (const std::shared_ptr<Transfer> transfer = found->second.lock()) transfer->libcurlEnded(code);
    }
}

}

namespace HttpTransfer {

QByteArray Response::header(QByteArrayView name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

qint64 endedCount()
{
    return ended;
}

Async<Response> send(Scheduler& clock, Request request, Limits limits)
{
    const auto transfer = std::make_shared<Transfer>(clock, std::move(request), limits);
    transfer->start();
    const auto stop = [transfer] { transfer->cancel(); };
    co_await Tasks::onCancel(transfer->done, stop);
    co_return transfer->response;
}

}
