/*
 * Reads the .paths file beside the running program once per process, split into lines, and hands
 * each line out by index.
 */
#include "TestData.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

const QStringList& paths()
{
    static const QStringList lines = [] {
        const QString name = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath() + QStringLiteral(".paths");
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("%s: cannot read it (the build writes it beside the test program)", qUtf8Printable(name));
        return QString::fromUtf8(file.readAll()).split(u'\n');
    }();
    return lines;
}

QString line(qsizetype index)
{
    // QStringList::value gives an empty string past the end, so a one-line file yields an empty
    // course.
    return paths().value(index);
}

}  // namespace

QString TestData::folder()
{
    return line(0);
}

QString TestData::course()
{
    return line(1);
}
