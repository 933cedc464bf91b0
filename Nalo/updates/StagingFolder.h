#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

// The private folder where verified packages wait to be installed. Every step opens the
// folder without following a link and only when it is a real folder of this user, and
// reads and writes files in it without following links, so nobody can point a staged
// name elsewhere.
namespace StagingFolder {

// "$XDG_DATA_HOME/Amvi/Updates"; not created.
QString defaultPath();

// The file's bytes, when it is a regular file of exactly `expectedSize` bytes (larger
// files are not read at all).
std::optional<QByteArray> read(const QString& folder, const QString& name, qint64 expectedSize);

// Makes the folder (0700, missing parents too) and replaces `name` with `bytes` in one
// step (0600), after deleting what earlier writes cut short left. False when either fails.
bool write(const QString& folder, const QString& name, const QByteArray& bytes);

// Deletes what writes cut short left in the folder; what a live write is writing stays.
void removeLeftovers(const QString& folder);

// Deletes every "Amvi-*.deb" in the folder except `keep`; other files stay. Failures
// are ignored: a package left behind is removed next time.
void removeOldPackages(const QString& folder, const std::optional<QString>& keep);

// The staged package's file name for a version: "Amvi-<version>.deb".
QString packageName(const QString& version);

}
