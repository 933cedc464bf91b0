/*
 * Maps a symbol name to its one-character glyph string through a table built once, on the first
 * call; QHash::value returns an empty QString for a name not in the table, which callers take as
 * no glyph.
 */
#include "Symbols.h"

#include <QHash>

QString Symbols::glyph(const QString& name)
{
    static const QHash<QString, QString> glyphs{
        {QStringLiteral("mic.fill"), QStringLiteral("\ue029")},
        {QStringLiteral("checkmark"), QStringLiteral("\ue5ca")},
        {QStringLiteral("ear"), QStringLiteral("\ue023")},
        {QStringLiteral("moon"), QStringLiteral("\ue3a8")},
        {QStringLiteral("waveform"), QStringLiteral("\ue1b8")},
        {QStringLiteral("wifi.slash"), QStringLiteral("\ue648")},
        {QStringLiteral("exclamationmark.circle"), QStringLiteral("\ue001")},
        {QStringLiteral("speaker.wave.2.fill"), QStringLiteral("\ue050")},
        {QStringLiteral("play.fill"), QStringLiteral("\ue037")},
    };
    return glyphs.value(name);
}
