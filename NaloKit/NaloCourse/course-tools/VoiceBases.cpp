/*
 * Builds the voice-reading manifest as one JSON object: each lexicon word with its readings under
 * "course", and MultiReading's fixed table under "multi".
 */
#include "VoiceBases.h"

#include "Json.h"
#include "MultiReading.h"
#include "ToolText.h"

namespace VoiceBases {

QByteArray manifest(const Course& course)
{
    const Lexicon lexicon = course.lexicon();
    QJsonObject bases;
    for (auto it = lexicon.table.begin(); it != lexicon.table.end(); ++it) {
        QStringList readings(it.value().begin(), it.value().end());
        // Sorting fixes each word's reading order whatever order the lexicon's container yields,
        // so repeated runs write the same bytes.
        ToolText::sortByScalar(readings);
        bases.insert(it.key(), QJsonArray::fromStringList(readings));
    }
    QJsonObject multi;
    for (auto it = MultiReading::table().begin(); it != MultiReading::table().end(); ++it)
        multi.insert(it.key(), QJsonArray::fromStringList(it.value()));
    const QJsonObject root{{QStringLiteral("course"), bases}, {QStringLiteral("multi"), multi}};
    // The writer's indented form already ends in a line feed; the manifest ends in exactly one.
    QByteArray bytes = Json::write(root, /*pretty=*/true);
    if (!bytes.endsWith('\n')) bytes += '\n';
    return bytes;
}

}
