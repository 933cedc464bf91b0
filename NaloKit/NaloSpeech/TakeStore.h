#pragma once
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

// The folder of recorded takes: hands out fresh file names, writes take files and
// empties the folder. The folder is private to the user: created mode 0700, and not
// used at all when it is a symbolic link or belongs to someone else; take files are
// 0600. Nothing here reports an error: a refused or failed step shows up only as a
// take file that was not written.
class TakeStore {
public:
    explicit TakeStore(QString directory);

    const QString& directory() const { return m_directory; }

    // "NaloTakes" in the user's runtime folder ($XDG_RUNTIME_DIR), or in the user's
    // cache folder when there is none.
    static QString defaultDirectory(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // The path of a new take file in the folder: a fresh upper-case UUID and ".wav".
    // Creates the folder (and missing parents) first; the file itself is not made.
    QString newFileURL() const;

    // Writes the file atomically (a temporary name, then a rename) with mode 0600.
    // False, with nothing left behind, when the path is not directly in this store's
    // folder, the folder is not safely ours, or the write fails.
    bool write(const QString& fileURL, const QByteArray& bytes) const;

    // Removes everything inside the folder, folders with their contents, without
    // following symbolic links; the folder itself stays. Failures are skipped.
    void clear() const;

private:
    QString m_directory;
};
