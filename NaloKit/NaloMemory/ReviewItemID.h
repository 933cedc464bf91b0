#pragma once
#include "EnumNames.h"
#include "Json.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <compare>
#include <optional>

// One reviewable item: a direction joined to a phrase id, "understand:greeting-1" or
// "say:greeting-1". In JSON a plain string, also usable as an object key.
struct ReviewItemID {
    QString raw;

    enum class PhraseDirection { understand, say };

    struct Phrase {
        PhraseDirection direction = PhraseDirection::understand;
        QString phraseID;
        friend bool operator==(const Phrase&, const Phrase&) = default;
    };

    static ReviewItemID understand(const QString& phraseID);
    static ReviewItemID say(const QString& phraseID);
    static ReviewItemID word(const QString& wordID);
    static ReviewItemID phrase(const QString& phraseID);

    // "understand" or "say".
    static QString rawValue(PhraseDirection direction);
    static std::optional<PhraseDirection> phraseDirection(QStringView raw);
    // The raw value followed by ":".
    static QString prefix(PhraseDirection direction);

    // The direction and phrase id of a phrase item; nothing for any other id, and for
    // a bare prefix. The phrase id is all the rest and may itself hold colons.
    static std::optional<Phrase> parsePhrase(const ReviewItemID& id);

    static constexpr auto phraseDirectionNames = makeEnumNames<PhraseDirection>(
        "a phrase direction", {{PhraseDirection::understand, u"understand"}, {PhraseDirection::say, u"say"}});

    static JsonResult<ReviewItemID> fromJson(const QJsonValue& value);
    QJsonValue toJson() const { return raw; }

    friend bool operator==(const ReviewItemID&, const ReviewItemID&) = default;
    // Ordered by Unicode scalar values.
    friend std::strong_ordering operator<=>(const ReviewItemID& a, const ReviewItemID& b);
};

inline size_t qHash(const ReviewItemID& id, size_t seed = 0) noexcept
{
    return qHash(id.raw, seed);
}
