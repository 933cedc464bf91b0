#pragma once
#include "LearnerProgress.h"
#include "OwnedFolder.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <optional>

// The learner's progress in one JSON file: read once at start, written whole after
// every change. Main thread only.
struct ProgressStore {
    QString url;          // the file's path; empty when there is no place for it
    QStringList unitIDs;  // the course's unit ids in order: turns old unit numbers into ids
    // False when this run may not write the file (it could not make sure that no other
    // program does): it is read, never written, set aside or cleared of leftovers.
    bool writable = true;
    // Where load found the file through a link the learner made: saves go there only.
    std::optional<OwnedFolder::Place> readFrom{};

    struct Loaded {
        LearnerProgress progress;
        bool ok = true;  // false: the file is there but unusable, so nothing may be saved over it
    };

    // "Nalo/progress.json" in the user's data folder ($XDG_DATA_HOME, else
    // ~/.local/share). Absent when that folder can't be made: a progress file anywhere
    // else would not last.
    static std::optional<QString>
    standard(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // No file: empty and ok. A file that can't be read, a link that leads to no file, or
    // a folder that is not the user's: empty, not ok, left alone. A file that doesn't
    // decode: set aside and empty, ok (behind a link, the link gets a fresh file in the
    // same step); when it can't be set aside, empty and not ok, so that the next save
    // doesn't destroy it. Links at the folder and at the file are the learner's and lead
    // on; where the file was found through one is remembered in `readFrom`. Not ok
    // whenever the store is not writable.
    Loaded load();
    // Makes the folder (private to the user), then writes the progress with sorted keys
    // atomically beside the old file and renames it over it; through a link at the file's
    // place, the file it leads to is replaced that way and the link stays. Through a link,
    // only into the folder the file was read from: while another one is there (the disk
    // it was on gone, its empty mount point in its place) nothing is written, and a later
    // save tries again.
    std::expected<void, QString> save(const LearnerProgress& progress) const;
    // Deletes what saves cut short left beside the file (and beside the file a link there
    // leads to); what a live save is writing stays.
    void removeLeftovers() const;
    // Deletes the file; failures are ignored.
    void reset() const;

    // Moves the file to "<stem>.corrupt-<yyyyMMdd-HHmmss>.json" in its folder, or to the
    // first of "...-2.json", "...-3.json", ... that is free; the time is local. Through a
    // link at the file's place, the file it leads to is moved so, the link stays and an
    // empty progress takes the file's place in the same step (see OwnedFolder::setAside).
    // Returns the new path, or nothing when nothing was moved.
    static std::optional<QString> quarantine(const QString& file,
                                             const std::function<QDateTime()>& now = &QDateTime::currentDateTime);

    static LearnerProgress emptyProgress() { return {}; }
};
