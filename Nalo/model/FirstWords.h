#pragma once
#include "FirstWord.h"

#include <QList>
#include <QPair>
#include <QString>

#include <expected>

// The folder of kept first-word takes, one WAV per take named "<position>-<phrase
// id>.wav" (positions from 1), and the one shareable recording that joins them.
struct FirstWords {
    QString folder;

    using Error = QString;  // what went wrong, for the log

    // Copies the takes (phrase id, take file) in order into the folder, made private to
    // the user when missing; a copy that fails stops the rest and leaves the copies made
    // so far.
    std::expected<void, Error> save(const QList<QPair<QString, QString>>& takes) const;
    // The kept takes, in ascending order of file name; never fails.
    QList<FirstWord> load() const;
    std::expected<void, Error> remove(const FirstWord& word) const;
    // Deletes the whole folder.
    std::expected<void, Error> clear() const;

    // "My first Japanese, with Amvi.m4a" in a new folder named by a fresh upper-case
    // UUID under `shareRoot`: the takes joined with 0.45 seconds of silence between them.
    // The share root and the new folder are made private to the user; a share root that
    // is a symbolic link or not a folder is refused.
    static std::expected<QString, Error> makeShareFile(const QStringList& takes, const QString& shareRoot);

    static constexpr double shareGap = 0.45;
};

// Deletes a file, or a folder with its contents (symbolic links are removed, never followed).
std::expected<void, QString> removeItem(const QString& path);
// Deletes the folder that holds the file.
std::expected<void, QString> removeParentFolder(const QString& file);
