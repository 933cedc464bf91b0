#pragma once
#include <QString>

// The learner's folders (progress, kept takes) are theirs alone: a folder made here is
// readable by its owner only (0700). Missing parents are made as usual.
namespace PrivateFolder {

// Makes the folder with its missing parents; a folder that is already there stays as it
// is. False when there is no folder at the path afterwards.
bool make(const QString& path);

}
