#include "CourseBundle.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString folder(const QString& path, const QString& subfolder)
{
    return subfolder.isEmpty() ? path : path + u'/' + subfolder;
}

}

std::optional<QString> CourseBundle::resource(const QString& name, const QString& extension,
                                              const QString& subfolder) const
{
    const QString file = folder(path, subfolder) + u'/' + name + u'.' + extension;
    if (!QFileInfo::exists(file)) return std::nullopt;
    return file;
}

QStringList CourseBundle::resources(const QString& extension, const QString& subfolder) const
{
    const QDir dir(folder(path, subfolder));
    // Name filters ignore case, so the extension is tested here.
    const QString ending = u'.' + extension;
    QStringList files;
    // Folders and links that lead nowhere are listed too, so that a reader refuses them
    // instead of passing over them.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        if (name.endsWith(ending, Qt::CaseSensitive)) files.append(dir.filePath(name));
    return files;
}
