#pragma once
#include "Json.h"
#include "JsonKeyOrder.h"
#include "Phrase.h"
#include "Unit.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The body of one unit file ("unit-….json"): the phrases the unit introduces, the unit,
// and extra romaji exceptions and allowed kanji for the course.
struct UnitFile {
    QList<Phrase> phrases;
    Unit unit;
    QMap<QString, QString> romajiExceptions;
    QStringList kanjiAllowList;

    static JsonResult<UnitFile> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;
    static const JsonKeyOrder& jsonKeyOrder();

    friend bool operator==(const UnitFile&, const UnitFile&) = default;
};

size_t qHash(const UnitFile& file, size_t seed = 0) noexcept;
