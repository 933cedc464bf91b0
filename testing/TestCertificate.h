#pragma once
#include <QByteArray>
#include <QString>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

// A name of this computer that Qt's proxy lookup does not take for it, as it takes
// 127.0.0.1 and localhost (which never go through a proxy): libcurl and LoggingProxy
// read every name ending in ".localhost" as 127.0.0.1, so nothing leaves the computer.
inline const QString namedLoopback = QStringLiteral("relay.localhost");

// A self-signed certificate for 127.0.0.1 and namedLoopback, made afresh so that no key
// lies in the tree.
class TestCertificate {
public:
    TestCertificate()
    {
        m_key = EVP_EC_gen("P-256");
        m_cert = X509_new();
        X509_set_version(m_cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(m_cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(m_cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(m_cert), 24 * 3600);
        X509_set_pubkey(m_cert, m_key);
        X509_NAME* name = X509_get_subject_name(m_cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(m_cert, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, m_cert, m_cert, nullptr, nullptr, 0);
        for (const auto& [nid, value] :
             {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
              std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:127.0.0.1,DNS:relay.localhost"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            X509_add_ext(m_cert, extension, -1);
            X509_EXTENSION_free(extension);
        }
        X509_sign(m_cert, m_key, EVP_sha256());
    }
    ~TestCertificate()
    {
        X509_free(m_cert);
        EVP_PKEY_free(m_key);
    }
    TestCertificate(const TestCertificate&) = delete;

    X509* cert() const { return m_cert; }
    EVP_PKEY* key() const { return m_key; }

    // This certificate as the one authority a client trusts (PEM).
    QByteArray trusting() const
    {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, m_cert);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        const QByteArray pem(data, size);
        BIO_free(bio);
        return pem;
    }

    // Its private key (PEM), for a server that holds the certificate.
    QByteArray privateKey() const
    {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PrivateKey(bio, m_key, nullptr, nullptr, 0, nullptr, nullptr);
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
