/*
 * Produces a libsodium signing key pair from a seed filled with one byte, so every run gets the
 * same keys, and signs packages with it as detached signatures in Base64. item() builds an
 * AppcastItem whose signature and length match the given package, so tests can feed it to the
 * checker as a correct announcement.
 */
#pragma once
#include "AppcastItem.h"
#include "AppcastParser.h"

#include <QByteArray>
#include <QString>

#include <sodium.h>

#include <array>

// A key pair of the tests' own, made from a fixed seed, and the signing of packages.
struct TestSigner {
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicBytes{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretBytes{};

    explicit TestSigner(unsigned char seedByte = 7)
    {
        // libsodium must be initialized before any key generation; a negative result aborts the
        // test program.
        if (sodium_init() < 0) std::abort();
        std::array<unsigned char, crypto_sign_SEEDBYTES> seed{};
        // Changing seedByte gives a different, equally fixed key pair, for example for a key the
        // checker must not accept.
        seed.fill(seedByte);
        crypto_sign_seed_keypair(publicBytes.data(), secretBytes.data(), seed.data());
    }

    UpdatePublicKey publicKey() const { return UpdatePublicKey{publicBytes}; }
    QString publicKeyBase64() const
    {
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(publicBytes.data()), 32).toBase64());
    }

    QString sign(const QByteArray& package) const
    {
        std::array<unsigned char, crypto_sign_BYTES> signature{};
        // The signature is detached: only the signature bytes are produced, not a copy of the
        // package with the signature attached.
        crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(package.constData()),
                             static_cast<unsigned long long>(package.size()), secretBytes.data());
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(signature.data()), crypto_sign_BYTES).toBase64());
    }

    // An item announcing `package` correctly at `url`.
    AppcastItem item(const QByteArray& package, const QUrl& url, qint64 build = 57,
                     const QString& version = QStringLiteral("1.4.2")) const
    {
        AppcastItem item;
        item.title = QStringLiteral("Amvi ") + version;
        item.build = build;
        item.shortVersion = version;
        item.url = url;
        item.edSignature = sign(package);
        // The declared length equals the package size; the checker tests use it as the download
        // cap.
        item.length = package.size();
        return item;
    }
};
