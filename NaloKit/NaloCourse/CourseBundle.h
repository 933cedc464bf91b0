#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// The course's resource folder, "NaloKit_NaloCourse.bundle": "course.json" at its
// root, the unit files in "units" (or at the root), "joyo.txt" and the course audio.
struct CourseBundle {
    QString path;  // the folder

    // The path of "name.extension" in the folder or in its `subfolder`; absent when
    // nothing has that name.
    std::optional<QString> resource(const QString& name, const QString& extension, const QString& subfolder = {}) const;
    // The paths of the entries in the folder (or in its `subfolder`) whose names end in
    // "." + extension, exactly as written (case-sensitive), sorted by name: files, and
    // whatever else bears such a name (a folder, a link that leads nowhere), for the
    // reader to refuse. Empty when the folder does not exist.
    QStringList resources(const QString& extension, const QString& subfolder = {}) const;

    friend bool operator==(const CourseBundle&, const CourseBundle&) = default;
};
