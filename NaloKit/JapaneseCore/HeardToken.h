#pragma once
#include "Json.h"

#include <QHashFunctions>
#include <QJsonValue>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>

// One written word of what the learner said, with its hiragana reading where
// someone supplied one, and whether it stands as one of the particles は, へ, を.
struct HeardToken {
    QString surface;
    std::optional<QString> reading;
    bool particle = false;

    // The relay's token object: "surface" required; "reading" string or null;
    // "particle" Boolean, absent or null meaning false; other keys ignored.
    static JsonResult<HeardToken> fromJson(const QJsonValue& value);
    // Writes "reading" only when present.
    QJsonValue toJson() const;

    friend bool operator==(const HeardToken&, const HeardToken&) = default;
};

// Feeds the surface, a presence marker and the reading when present, then the flag.
size_t qHash(const HeardToken& token, size_t seed = 0) noexcept;

template <>
struct std::hash<HeardToken> {
    size_t operator()(const HeardToken& token) const noexcept { return qHash(token); }
};
