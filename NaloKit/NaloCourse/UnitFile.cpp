/*
 * Reads, writes and hashes the body of one unit file. fromJson reads all four keys through one
 * JsonObjectReader and checks ok() only once at the end, then returns the reader's failure if any
 * read failed. toJson writes the same four keys, and jsonKeyOrder gives their order, nesting the
 * phrase and unit orders under their keys.
 */
#include "UnitFile.h"

JsonResult<UnitFile> UnitFile::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value);
    UnitFile file;
    file.phrases = r.required<QList<Phrase>>(QStringLiteral("phrases"));
    file.unit = r.required<Unit>(QStringLiteral("unit"));
    // An absent romajiExceptions or kanjiAllowList reads as empty, so only phrases and unit are
    // required.
    file.romajiExceptions = r.defaulted<QMap<QString, QString>>(QStringLiteral("romajiExceptions"), {});
    file.kanjiAllowList = r.defaulted<QStringList>(QStringLiteral("kanjiAllowList"), {});
    if (!r.ok()) return r.failure();
    return file;
}

QJsonValue UnitFile::toJson() const
{
    return QJsonObject{
        {QStringLiteral("phrases"), Json::encode(phrases)},
        {QStringLiteral("unit"), unit.toJson()},
        {QStringLiteral("romajiExceptions"), Json::encode(romajiExceptions)},
        {QStringLiteral("kanjiAllowList"), Json::encode(kanjiAllowList)},
    };
}

const JsonKeyOrder& UnitFile::jsonKeyOrder()
{
    static const JsonKeyOrder order{{{QStringLiteral("phrases"), &Phrase::jsonKeyOrder()},
                                     {QStringLiteral("unit"), &Unit::jsonKeyOrder()},
                                     {QStringLiteral("romajiExceptions")},
                                     {QStringLiteral("kanjiAllowList")}}};
    return order;
}

size_t qHash(const UnitFile& file, size_t seed) noexcept
{
    // The map's size is mixed in first, then each key and value in the QMap's key order, so equal
    // maps hash the same.
    seed = qHashMulti(seed, file.phrases, file.unit, file.romajiExceptions.size());
    for (auto it = file.romajiExceptions.begin(); it != file.romajiExceptions.end(); ++it)
        seed = qHashMulti(seed, it.key(), it.value());
    return qHash(file.kanjiAllowList, seed);
}
