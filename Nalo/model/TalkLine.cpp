/*
 * Reads and writes one conversation line as a two-key JSON object, and flattens course markup to
 * its written text.
 */
#include "TalkLine.h"

#include "Markup.h"
#include "MarkupLine.h"
#include "Unicode.h"

#include <QJsonObject>

JsonResult<TalkLine> TalkLine::fromJson(const QJsonValue& value)
{
    JsonObjectReader r(value, QStringLiteral("TalkLine"));
    TalkLine line;
    line.japanese = r.required<QString>(QStringLiteral("japanese"));
    line.english = r.required<QString>(QStringLiteral("english"));
    // A missing key fails the whole read, and the reader's failure is returned rather than a
    // half-filled line.
    if (!r.ok()) return r.failure();
    return line;
}

QJsonValue TalkLine::toJson() const
{
    return QJsonObject{{QStringLiteral("japanese"), japanese}, {QStringLiteral("english"), english}};
}

QString TalkLine::plainText(const QString& markup)
{
    if (const auto line = Markup::displayLine(markup)) return line->text();
    // Fallback for markup the display reader refuses: every scalar except white space, braces and
    // bars is kept, so a refused "{食|た}べる" would become "食たべる".
    Unicode::Scalars kept;
    for (const char32_t scalar : Unicode::scalars(markup))
        if (!Unicode::isWhiteSpace(scalar) && scalar != U'{' && scalar != U'}' && scalar != U'|')
            kept.push_back(scalar);
    return Unicode::fromScalars(kept);
}
