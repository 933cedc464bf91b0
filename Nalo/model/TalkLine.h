#pragma once
#include "Json.h"

#include <QHashFunctions>
#include <QString>

// One line of a conversation: the Japanese in course markup and its English meaning.
struct TalkLine {
    QString japanese;
    QString english;

    // Both keys required.
    static JsonResult<TalkLine> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;

    // The written text of a line of markup: the words' written forms (ruby bases, not
    // readings) joined without spaces. A line the display reader refuses loses its
    // white space, braces and bars instead.
    static QString plainText(const QString& markup);

    friend bool operator==(const TalkLine&, const TalkLine&) = default;
};

inline size_t qHash(const TalkLine& line, size_t seed = 0) noexcept
{
    return qHashMulti(seed, line.japanese, line.english);
}
