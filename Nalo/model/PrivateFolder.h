#pragma once
#include "OwnedFolder.h"

#include <QString>

#include <optional>

// The learner's folders (progress, settings, kept takes) are theirs alone: a folder made
// here is readable by its owner only (0700), and one of ours found open to others (made
// by an older version, or by hand) is closed up again. Missing parents are made 0700 too;
// parents that are there are left as they are. A link standing at the folder's own place
// is followed only where the caller says it is the learner's own (their progress and
// settings folders, which they may keep elsewhere).
namespace PrivateFolder {

// The folder at `path` (made with its missing parents when `create`), opened as one of
// ours; an invalid Fd when it isn't there, or isn't a folder of the user's.
OwnedFolder::Fd open(const QString& path, bool create = true,
                     OwnedFolder::Links links = OwnedFolder::Links::refused);

// Where the learner's file `path` lies, when a link they made at its folder (opened as
// `folderFd`) or at the file leads there: a save through the link must go there and
// nowhere else (not into the empty mount point of a disk that went away). None when no
// link stands on the way, where a folder made again at the path is as good.
std::optional<OwnedFolder::Place> linkedPlace(int folderFd, const QString& path);

// Makes the folder or closes up the one that is there. False when there is no folder of
// the user's at the path afterwards.
bool make(const QString& path);

}
