#pragma once
#include <QString>

// The learner's folders (progress, settings, kept takes) are theirs alone: a folder made
// here is readable by its owner only (0700), and one of ours found open to others (made
// by an older version, or by hand) is closed up again. Missing parents are made as usual
// and left as they are.
namespace PrivateFolder {

// Makes the folder with its missing parents, or closes up the one that is there when
// it belongs to the user; a symbolic link is not followed to change anything. False
// when there is no folder at the path afterwards.
bool make(const QString& path);

}
