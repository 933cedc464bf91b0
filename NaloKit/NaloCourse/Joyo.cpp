#include "Joyo.h"

#include "NaloCourse.h"
#include "Unicode.h"

#include <QFile>
#include <QStringDecoder>

namespace Joyo {

const QSet<QString>& characters()
{
    static const QSet<QString> set = load();
    return set;
}

const QSet<QString>& variants()
{
    static const QSet<QString> set{QStringLiteral("叱"), QStringLiteral("剥"), QStringLiteral("頬"),
                                   QStringLiteral("填")};
    return set;
}

const QSet<QString>& allowed()
{
    static const QSet<QString> set = characters() + variants();
    return set;
}

QSet<QString> load()
{
    return load(NaloCourse::bundle());
}

QSet<QString> load(const CourseBundle& bundle)
{
    const auto path = bundle.resource(QStringLiteral("joyo"), QStringLiteral("txt"));
    if (!path) return {};
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return {};
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(data);
    if (utf8.hasError()) return {};

    // Split by character, not by code unit: a carriage return and line feed make one
    // character, which is not a line feed, so a CRLF file has no lines that count.
    QSet<QString> set;
    qsizetype count = 0;
    QString piece;
    const auto finish = [&] {
        if (count == 1) set.insert(piece);
        piece.clear();
        count = 0;
    };
    for (const QString& character : Unicode::graphemes(text)) {
        if (character == u"\n") {
            finish();
        } else {
            piece = character;
            ++count;
        }
    }
    finish();
    return set;
}

}
