/*
 * Reads the update feed with a streaming XML reader. Each item's fields are gathered into a draft,
 * which becomes an AppcastItem only when it has an address, a build number and a version made of
 * letters, digits and dots. Keys and signatures are decoded as strict base64 through libsodium,
 * and a package passes verification only when its size equals the declared length and its detached
 * Ed25519 signature checks out. readDecimal is the strict integer reading that the feed and the
 * rest of the update code share.
 */
#include "AppcastParser.h"

#include <QXmlStreamReader>

#include <sodium.h>

#include <limits>

namespace {

bool sodiumReady()
{
    // Initialised once, on first use; sodium_init gives a negative result only on failure, and
    // every later call reuses the stored answer.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Whether `text` is plain base64 of exactly `size` bytes: the original alphabet, then
// the padding, of the one length that takes. Some libsodium builds (Debian 12's) read
// every byte from 0x80 up as "/", so a text with "é" in it would decode.
template <std::size_t size>
bool isPlainBase64(QStringView text)
{
    // For 32 bytes: (34 / 3) * 4 = 44 characters, with (3 - 2) % 3 = 1 padding character. For 64
    // bytes: 88 characters and 2 padding characters.
    constexpr qsizetype length = qsizetype((size + 2) / 3 * 4);
    constexpr qsizetype padding = qsizetype((3 - size % 3) % 3);
    if (text.size() != length) return false;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = text[i].unicode();
        // Only the final `padding` positions must be '='; every earlier position must be in the
        // alphabet, so a '=' in the middle fails.
        const bool ok = i >= length - padding ? c == u'='
                                              : (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                                                    (c >= u'0' && c <= u'9') || c == u'+' || c == u'/';
        if (!ok) return false;
    }
    return true;
}

// Strict base64 (original alphabet, padding required, nothing ignored) of exactly
// `size` bytes.
template <std::size_t size>
std::optional<std::array<unsigned char, size>> decodeBase64(QStringView text)
{
    // The text's shape is settled here, so the decoder only ever sees text that already has the
    // one right length and alphabet.
    if (!isPlainBase64<size>(text) || !sodiumReady()) return std::nullopt;
    const QByteArray ascii = text.toUtf8();
    std::array<unsigned char, size + 3> buffer{};  // room to see that a longer text is too long
    std::size_t decoded = 0;
    // The null ignore set means no character is skipped; any decoding failure gives no value.
    if (sodium_base642bin(buffer.data(), buffer.size(), ascii.constData(), std::size_t(ascii.size()), nullptr, &decoded,
                          nullptr, sodium_base64_VARIANT_ORIGINAL)
        != 0)
        return std::nullopt;
    // Even a well-formed text must decode to exactly `size` bytes.
    if (decoded != size) return std::nullopt;
    std::array<unsigned char, size> bytes{};
    std::copy_n(buffer.begin(), size, bytes.begin());
    return bytes;
}

bool isVersionCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'.';
}

// The item in progress while the feed is read.
struct ItemDraft {
    QString title;
    std::optional<qint64> build;
    QString shortVersion;
    std::optional<QUrl> url;
    QString signature;
    qint64 length = 0;
    std::optional<QString> minimumSystem;
};

// Address, signature and length are taken afresh from each enclosure, so the last enclosure of an
// item decides them. The build and short version are filled only when no earlier element set them;
// elements that end after the enclosure still overwrite them.
void readEnclosure(const QXmlStreamAttributes& attributes, ItemDraft& item)
{
    const auto attribute = [&](QLatin1StringView name) -> std::optional<QString> {
        for (const QXmlStreamAttribute& a : attributes)
            if (a.qualifiedName() == name) return a.value().toString();
        return std::nullopt;
    };
    // Cleared first, so an enclosure with an unusable address does not keep the address of an
    // earlier one.
    item.url.reset();
    if (const auto url = attribute(QLatin1StringView("url"))) {
        const QUrl parsed(*url, QUrl::StrictMode);
        // An empty text parses as a valid but empty URL, hence the extra check.
        if (parsed.isValid() && !url->isEmpty()) item.url = parsed;
    }
    item.signature = attribute(QLatin1StringView("sparkle:edSignature")).value_or(QString());
    const auto length = attribute(QLatin1StringView("length"));
    // A missing or unreadable length becomes 0, which verify and the checker later reject.
    item.length = length ? AppcastParser::readDecimal(*length).value_or(0) : 0;
    if (!item.build)
        if (const auto build = attribute(QLatin1StringView("sparkle:version")))
            item.build = AppcastParser::readDecimal(*build);
    if (item.shortVersion.isEmpty())
        item.shortVersion = attribute(QLatin1StringView("sparkle:shortVersionString")).value_or(QString());
}

}

std::optional<UpdatePublicKey> UpdatePublicKey::fromBase64(QStringView text)
{
    // 32 bytes take exactly 44 characters of base64.
    const auto bytes = decodeBase64<32>(text);
    if (!bytes) return std::nullopt;
    return UpdatePublicKey{*bytes};
}

namespace AppcastParser {

std::optional<qint64> readDecimal(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    // At most one sign is taken; "+" or "-" alone is rejected by the next check, as is an empty
    // text.
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    if (i == text.size()) return std::nullopt;
    // Gathered as a negative number so that the lowest 64-bit value reads too.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < u'0' || u > u'9') return std::nullopt;
        const int digit = u - u'0';
        // Keeps value * 10 - digit at or above the lowest value. The division truncates toward
        // zero, so the bound stays exact.
        if (value < (lowest + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative) return value;
    // "9223372036854775808" gathers to the lowest value, whose positive has no 64-bit form;
    // "-9223372036854775808" is returned as is.
    if (value == lowest) return std::nullopt;
    return -value;
}

std::expected<QList<AppcastItem>, AppcastError> parse(const QByteArray& data)
{
    // Text is gathered between tags and trimmed at each end tag. Title is kept only inside an
    // item; the other named elements update the current draft wherever they end.
    QXmlStreamReader reader(data);
    // Qualified names are compared as written, so namespaces stay unprocessed; the
    // reader never fetches an external entity and keeps its entity-expansion limit.
    reader.setNamespaceProcessing(false);
    QList<AppcastItem> items;
    bool inItem = false;
    QString text;
    ItemDraft item;

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::Characters:
            // CDATA sections arrive here as well, already decoded.
            text += reader.text();
            break;
        case QXmlStreamReader::StartElement: {
            // Cleared at each start tag, so an element's text holds only what follows its last
            // child.
            text.clear();
            const QStringView name = reader.qualifiedName();
            if (name == u"item") {
                inItem = true;
                // A new item starts from an empty draft, so nothing carries over from the previous
                // one.
                item = {};
            } else if (inItem && name == u"enclosure") {
                readEnclosure(reader.attributes(), item);
            }
            break;
        }
        case QXmlStreamReader::EndElement: {
            const QString value = text.trimmed();
            const QStringView name = reader.qualifiedName();
            if (name == u"title") {
                if (inItem) item.title = value;
            } else if (name == u"sparkle:version") {
                if (const auto build = readDecimal(value)) item.build = build;
            } else if (name == u"sparkle:shortVersionString") {
                item.shortVersion = value;
            } else if (name == u"sparkle:minimumSystemVersion") {
                item.minimumSystem = value;
            } else if (name == u"item") {
                inItem = false;
                const QString version =
                    item.shortVersion.isEmpty() ? QString::number(item.build.value_or(0)) : item.shortVersion;
                // The version names the staged file: only letters, digits and dots.
                const bool safeVersion = std::all_of(version.begin(), version.end(), isVersionCharacter);
                // Items missing an address or a build, or whose version has other characters, are
                // dropped without error.
                if (item.url && item.build && safeVersion)
                    items.append(
                        {item.title, *item.build, version, *item.url, item.signature, item.length, item.minimumSystem});
            }
            // Cleared after each end tag, so a child's text never counts toward its parent's.
            text.clear();
            break;
        }
        default:
            break;
        }
    }
    // An XML error discards every item, including those already read.
    if (reader.hasError()) return std::unexpected(AppcastError::malformedFeed);
    if (items.isEmpty()) return std::unexpected(AppcastError::noItems);
    return items;
}

bool verify(const QByteArray& package, const AppcastItem& item, const std::optional<UpdatePublicKey>& publicKey)
{
    if (!publicKey) return false;
    const auto signature = decodeBase64<crypto_sign_BYTES>(item.edSignature);
    if (!signature) return false;
    // A length of 0 means none was declared, so such an item never verifies; the size must match
    // before the signature is checked.
    if (item.length < 1 || item.length != package.size()) return false;
    return crypto_sign_verify_detached(signature->data(), reinterpret_cast<const unsigned char*>(package.constData()),
                                       static_cast<unsigned long long>(package.size()), publicKey->bytes.data())
           == 0;
}

}
