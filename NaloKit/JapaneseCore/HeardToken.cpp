/*
 * Reads and writes the JSON form of a token and hashes it. fromJson reads all three fields through
 * one reader and returns that reader's failure if any read failed; toJson leaves out an absent
 * reading.
 */
#include "HeardToken.h"

#include <QJsonObject>

JsonResult<HeardToken> HeardToken::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value, QStringLiteral("HeardToken"));
    HeardToken token;
    token.surface = r.required<QString>(QStringLiteral("surface"));
    token.reading = r.optional<QString>(QStringLiteral("reading"));
    token.particle = r.defaulted<bool>(QStringLiteral("particle"), false);
    if (!r.ok()) return r.failure();
    return token;
}

QJsonValue HeardToken::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("surface"), surface);
    if (reading) o.insert(QStringLiteral("reading"), *reading);
    o.insert(QStringLiteral("particle"), particle);
    return o;
}

size_t qHash(const HeardToken& token, size_t seed) noexcept
{
    // The presence flag keeps an absent reading apart from an empty one in the hash.
    seed = qHashMulti(seed, token.surface, token.reading.has_value());
    if (token.reading) seed = qHashMulti(seed, *token.reading);
    return qHashMulti(seed, token.particle);
}
