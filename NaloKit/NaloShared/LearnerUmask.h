#pragma once
#include <sys/types.h>

#include <optional>

// The program keeps what it writes for itself private by tightening the process's umask
// at start; what the learner saves elsewhere for themselves (a copy of a recording) is
// theirs to share as they usually do, so it takes the umask they started the program
// with.
namespace LearnerUmask {

// Adds `extra` to the process's umask, remembering the one it had the first time.
void tighten(mode_t extra);

// The umask the program was started with; none while it was never tightened (the
// process's own umask is then still the learner's).
std::optional<mode_t> remembered();

// The mode a new file of the learner's gets: 0666 less the umask they started with.
mode_t fileMode();

}
