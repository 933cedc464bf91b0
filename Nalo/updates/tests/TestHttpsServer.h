/*
 * Runs a real TLS server for the tests. A certificate is generated at construction and serves as
 * both the server's identity and the one authority a client is given through trusting(). Scripted
 * replies are stored by path under a mutex; the server thread copies one per request, records the
 * path and user agent, and builds a plain, chunked, declared-length, endless or trickling body.
 * Destruction raises a stop flag before stopping, so that endless bodies end and the thread can be
 * joined.
 */
#pragma once
#include <QCoreApplication>
#include <QMetaObject>
#include <QByteArray>
#include <QUrl>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A self-signed certificate for 127.0.0.1, made afresh so that no key lies in the tree.
class TestCertificate {
public:
    TestCertificate()
    {
        m_key = EVP_EC_gen("P-256");
        m_cert = X509_new();
        // Version value 2 means an X.509 v3 certificate, which is needed for the extensions added
        // below.
        X509_set_version(m_cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(m_cert), 1);
        // Valid from an hour back to a day ahead, so small clock differences cannot make it not
        // yet valid.
        X509_gmtime_adj(X509_getm_notBefore(m_cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(m_cert), 24 * 3600);
        X509_set_pubkey(m_cert, m_key);
        X509_NAME* name = X509_get_subject_name(m_cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer equals subject, which makes the certificate self-signed.
        X509_set_issuer_name(m_cert, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, m_cert, m_cert, nullptr, nullptr, 0);
        // CA:TRUE lets the certificate serve as its own trust anchor, and the IP alternative name
        // is what a client matches against 127.0.0.1.
        for (const auto& [nid, value] : {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                                         std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:127.0.0.1"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            X509_add_ext(m_cert, extension, -1);
            X509_EXTENSION_free(extension);
        }
        // Signed last, after every field and extension is set, because later changes would not be
        // covered by the signature.
        X509_sign(m_cert, m_key, EVP_sha256());
    }
    ~TestCertificate()
    {
        X509_free(m_cert);
        EVP_PKEY_free(m_key);
    }
    // Copying is deleted because the destructor frees the raw key and certificate, so a copy would
    // free them twice.
    TestCertificate(const TestCertificate&) = delete;

    X509* cert() const { return m_cert; }
    EVP_PKEY* key() const { return m_key; }

    // This certificate as the one authority a client trusts (PEM).
    QByteArray trusting() const
    {
        // The PEM goes through a memory BIO and is copied into the QByteArray before the BIO,
        // which owns the data, is freed.
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, m_cert);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        const QByteArray pem(data, size);
        BIO_free(bio);
        return pem;
    }

private:
    EVP_PKEY* m_key = nullptr;
    X509* m_cert = nullptr;
};

// An HTTPS server on 127.0.0.1 that answers GETs from a script by path and keeps the
// requests it saw. Paths without an answer get 404.
class TestHttpsServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        bool chunked = false;                  // no declared length
        std::optional<size_t> declaredLength;  // a length header of its own, bytes sent lazily
        bool endless = false;                  // chunks of 64 KiB without end, no declared length
        bool trickle = false;                  // a byte every 20 ms without end, no declared length
    };
    struct Request {
        std::string path;
        std::string userAgent;
    };

    // m_certificate is declared before m_server, so the key and certificate exist when the server
    // is built from them.
    TestHttpsServer() : m_server(m_certificate.cert(), m_certificate.key())
    {
        m_server.Get(
            ".*", [this](const httplib::Request& request, httplib::Response& response) { answer(request, response); });
        // Binding to any free port lets test servers run side by side; port() and the URLs report
        // the chosen one.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waits for the listener so that a request sent right after construction cannot arrive
        // before the server is running.
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~TestHttpsServer()
    {
        // Set before stop() so endless and trickling providers return false, which lets their
        // connections close and the thread be joined.
        m_stopping = true;
        m_server.stop();
        m_thread.join();
    }

    int port() const { return m_port; }
    QUrl origin() const { return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_port)); }
    QUrl url(const QString& path) const { return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path)); }
    QByteArray trusting() const { return m_certificate.trusting(); }

    // Replaces any earlier reply for the same path; it is safe to call while the server thread is
    // answering.
    void reply(const std::string& path, Reply reply)
    {
        std::lock_guard lock(m_mutex);
        m_replies[path] = std::move(reply);
    }
    // Returns a copy taken under the lock, because the server thread keeps appending.
    std::vector<Request> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    // The reply is copied under the lock and the response built outside it, so a slow body never
    // blocks reply() or requests().
    void answer(const httplib::Request& request, httplib::Response& response)
    {
        Reply reply;
        {
            std::lock_guard lock(m_mutex);
            // Every request is recorded before the lookup, including those that end in 404.
            m_requests.push_back({request.path, request.get_header_value("User-Agent")});
            const auto it = m_replies.find(request.path);
            if (it == m_replies.end()) {
                response.status = 404;
                return;
            }
            reply = it->second;
        }
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            response.set_header(name, value);
        // Providers run after answer returns, so they share ownership of the body instead of
        // referring to the local reply.
        const auto body = std::make_shared<std::string>(reply.body);
        if (reply.endless || reply.trickle) {
            response.set_chunked_content_provider(
                "application/octet-stream", [this, trickle = reply.trickle](size_t, httplib::DataSink& sink) {
                    if (m_stopping) return false;
                    if (trickle) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                        return sink.write("f", 1);
                    }
                    const std::string piece(64 * 1024, 'f');
                    return sink.write(piece.data(), piece.size());
                });
        } else if (reply.chunked) {
            response.set_chunked_content_provider(
                "application/octet-stream", [body](size_t offset, httplib::DataSink& sink) {
                    // Small pieces, as a slow server sends them.
                    const size_t piece = std::min<size_t>(1000, body->size() - offset);
                    if (piece > 0) sink.write(body->data() + offset, piece);
                    if (offset + piece >= body->size()) sink.done();
                    return true;
                });
        } else if (reply.declaredLength) {
            response.set_content_provider(*reply.declaredLength, "application/octet-stream",
                                          [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                              // When the body runs out before the declared length
                                              // the provider returns false and the connection
                                              // breaks off; 100,000 bytes against a declared 2^40
                                              // stop after those 100,000 bytes.
                                              const size_t piece =
                                                  std::min(length, body->size() > offset ? body->size() - offset : 0);
                                              if (piece == 0) return false;
                                              sink.write(body->data() + offset, piece);
                                              return true;
                                          });
        } else {
            response.set_content(reply.body, "application/octet-stream");
        }
    }

    TestCertificate m_certificate;
    httplib::SSLServer m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, Reply> m_replies;
    std::atomic<bool> m_stopping = false;
    std::vector<Request> m_requests;
};
