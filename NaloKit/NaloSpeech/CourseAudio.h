#pragma once
#include "AudioSpeed.h"
#include "CourseBundle.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

// Where the recording of a course item is: a file named after the item's id, ".slow"
// added for the slow recording, with the extension "m4a". Nothing is cached: every
// lookup asks the file system afresh.
struct CourseAudio {
    // Recordings are resources of the course bundle at `path`: at its top level, else
    // in its folder "Audio".
    struct Bundle {
        QString path;
        friend bool operator==(const Bundle&, const Bundle&) = default;
    };
    // Recordings lie directly in the folder.
    struct Directory {
        QUrl url;  // a file URL
        friend bool operator==(const Directory&, const Directory&) = default;
    };

    std::variant<Bundle, Directory> place;

    explicit CourseAudio(const CourseBundle& bundle) : place(Bundle{bundle.path}) {}
    explicit CourseAudio(const QUrl& directory) : place(Directory{directory}) {}

    // The file URL of the item's recording at that speed, or absent when there is none.
    // A missing slow recording is absent; it never falls back to the natural one.
    std::optional<QUrl> url(const QString& id, AudioSpeed speed) const;

    friend bool operator==(const CourseAudio&, const CourseAudio&) = default;
};
