// Re-verifying a staged package when the learner installs it: the whole file is read
// and its Ed25519 signature checked on the main thread.
#include "AppcastParser.h"
#include "StagingFolder.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sodium.h>

#include <array>

// Times the check made at install time for a 64 MiB staged package. Each iteration reads the
// staged file back at its expected length and verifies its detached Ed25519 signature, so the disk
// read and the hash are both timed. The setup above the loop is not timed.
static void BM_ReverifyStagedPackage64MiB(benchmark::State& state)
{
    // A negative result means libsodium failed to start, and the key generation and signing below
    // depend on it.
    if (sodium_init() < 0) {
        state.SkipWithError("libsodium did not start");
        return;
    }
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey{};
    // A fresh keypair is made for each run, and only its public half reaches the verifier.
    crypto_sign_keypair(publicKey.data(), secretKey.data());

    QByteArray package(64 * 1024 * 1024, Qt::Uninitialized);
    // The bytes follow a cheap pattern that varies across the file, so every page is written. For
    // example, i = 4096 gives 4096*131 + 1, which truncates to 1.
    for (qsizetype i = 0; i < package.size(); ++i)
        package[i] = char(i * 131 + (i >> 12));
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(package.constData()),
                         static_cast<unsigned long long>(package.size()), secretKey.data());

    AppcastItem item;
    item.shortVersion = QStringLiteral("1.4.2");
    // StagingFolder::read takes this as the expected size of the staged file.
    item.length = package.size();
    item.edSignature =
        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(signature.data()), crypto_sign_BYTES).toBase64());
    const UpdatePublicKey key{publicKey};

    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Amvi/Updates"));
    const QString name = StagingFolder::packageName(item.shortVersion);
    if (!StagingFolder::write(folder, name, package)) {
        state.SkipWithError("could not stage the package");
        return;
    }
    package = {};

    for (auto _ : state) {
        const auto bytes = StagingFolder::read(folder, name, item.length);
        const bool verified = bytes && AppcastParser::verify(*bytes, item, key);
        benchmark::DoNotOptimize(verified);
        // A package that fails to verify ends the run with an error, so a failure path is never
        // timed as if it were a success.
        if (!verified) state.SkipWithError("the staged package did not verify");
    }
}
BENCHMARK(BM_ReverifyStagedPackage64MiB)->Unit(benchmark::kMillisecond);
