#pragma once
#include "AppcastItem.h"

#include <QByteArray>
#include <QList>
#include <QStringView>

#include <array>
#include <expected>
#include <optional>

enum class AppcastError {
    malformedFeed,  // the XML reader gave up
    noItems,        // well-formed, but no usable item
};

// The raw 32 bytes of the Ed25519 key that signs packages.
struct UpdatePublicKey {
    std::array<unsigned char, 32> bytes{};

    // The key from its 44 characters of base64; absent when the text is not exactly that.
    static std::optional<UpdatePublicKey> fromBase64(QStringView text);
};

// The update feed and the package signature: stateless.
namespace AppcastParser {

// The feed's usable items in document order.
std::expected<QList<AppcastItem>, AppcastError> parse(const QByteArray& data);

// True only when `package` is the package that `item` announces: its declared length
// and its Ed25519 signature under `publicKey`.
bool verify(const QByteArray& package, const AppcastItem& item, const std::optional<UpdatePublicKey>& publicKey);

// The strict decimal reading shared by the update code: an optional sign, then one or
// more ASCII digits and nothing else, within 64 bits.
std::optional<qint64> readDecimal(QStringView text);

}
