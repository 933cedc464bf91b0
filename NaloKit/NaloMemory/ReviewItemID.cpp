/*
 * Builds review item ids by joining a prefix to an item id, reads a phrase's direction and id back
 * out of one, decodes an id from a JSON string, and orders ids by Unicode scalar value. Parsing
 * accepts a direction prefix only where it ends on a character boundary, so an id whose colon
 * fuses with a following combining mark is not read as a phrase.
 */
#include "ReviewItemID.h"

#include "Unicode.h"

namespace {

// Whether the user-perceived characters of `id` begin with those of the ASCII `prefix`:
// a combining mark straight after the colon would fuse with it into another character.
bool startsWithCharacters(const QString& id, const QString& prefix)
{
    if (!id.startsWith(prefix)) return false;
    // A next code unit below U+0300 is taken to start a new character, so the grapheme split runs
    // only when it could matter.
    if (id.size() == prefix.size() || id.at(prefix.size()).unicode() < 0x300) return true;
    const QStringList head = Unicode::graphemes(QStringView(id).left(prefix.size() + 2));
    // With an ASCII prefix each prefix character is one grapheme: "say:" followed by U+0301 yields
    // four graphemes ending in the fused colon, so either the count or the last prefix grapheme
    // fails the test.
    return head.size() > prefix.size() && head.at(prefix.size() - 1) == prefix.right(1);
}

}

ReviewItemID ReviewItemID::understand(const QString& phraseID)
{
    return {prefix(PhraseDirection::understand) + phraseID};
}
ReviewItemID ReviewItemID::say(const QString& phraseID)
{
    return {prefix(PhraseDirection::say) + phraseID};
}
ReviewItemID ReviewItemID::word(const QString& wordID)
{
    return {QStringLiteral("word:") + wordID};
}
ReviewItemID ReviewItemID::phrase(const QString& phraseID)
{
    return {QStringLiteral("phrase:") + phraseID};
}

QString ReviewItemID::rawValue(PhraseDirection direction)
{
    return phraseDirectionNames.name(direction);
}

std::optional<ReviewItemID::PhraseDirection> ReviewItemID::phraseDirection(QStringView raw)
{
    return phraseDirectionNames.value(raw);
}

QString ReviewItemID::prefix(PhraseDirection direction)
{
    return rawValue(direction) + u':';
}

std::optional<ReviewItemID::Phrase> ReviewItemID::parsePhrase(const ReviewItemID& id)
{
    for (const auto direction : phraseDirectionNames.values()) {
        const QString p = prefix(direction);
        if (id.raw.size() > p.size() && startsWithCharacters(id.raw, p)) return Phrase{direction, id.raw.mid(p.size())};
    }
    return std::nullopt;
}

JsonResult<ReviewItemID> ReviewItemID::fromJson(const QJsonValue& value)
{
    auto raw = JsonCodec<QString>::decode(value);
    if (!raw) return std::unexpected(raw.error());
    return ReviewItemID{*raw};
}

std::strong_ordering operator<=>(const ReviewItemID& a, const ReviewItemID& b)
{
    // UTF-16 order differs from scalar order only where a surrogate meets U+E000-U+FFFF:
    // lift the surrogates above that range and compare code units.
    const qsizetype n = std::min(a.raw.size(), b.raw.size());
    const QChar* x = a.raw.constData();
    const QChar* y = b.raw.constData();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t u = x[i].unicode();
        char16_t v = y[i].unicode();
        if (u == v) continue;
        if (u >= 0xD800 && v >= 0xD800) {
            // Example: 0xD800 against 0xFFFD becomes 0xF800 against 0xF7FD, so a character beyond
            // U+FFFF sorts after U+FFFD, as its scalar value does.
            u = u >= 0xE000 ? char16_t(u - 0x800) : char16_t(u + 0x2000);
            v = v >= 0xE000 ? char16_t(v - 0x800) : char16_t(v + 0x2000);
        }
        return u <=> v;
    }
    return a.raw.size() <=> b.raw.size();
}
