#pragma once
#include <QString>

// Disks for tests that need one to fill up or to go away: a small tmpfs, or another path
// to a folder (a bind mount), mounted in a mount namespace of the calling thread's own, so
// that nothing outside the test sees them and they end with the process. The first mount
// moves the thread there for good: such tests run in a process of their own, and do
// their file work on the thread that mounted. Each returns why it can't (no right to
// mount here, say), empty when done.
namespace TestMounts {

// A tmpfs of `bytes` (whole pages) at the folder, which must be there.
QString tmpfs(const QString& folder, qint64 bytes);
// The folder `from` seen at `to` as well, which must be there.
QString bind(const QString& from, const QString& to);
// What is mounted at the folder goes; the folder under it is seen again.
QString unmount(const QString& folder);
// Fills the file system of `folder` until no byte more fits, with a file of the given name.
void fill(const QString& folder, const QString& name = QStringLiteral("filler"));

}
