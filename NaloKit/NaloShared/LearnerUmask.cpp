/*
 * Keeps the process's umask from before the first tightening in a process-wide atomic, where -1
 * means never tightened. The umask can only be read by setting it, so every read sets one value
 * and then restores it or adds to it.
 */
#include "LearnerUmask.h"

#include <sys/stat.h>

#include <atomic>

namespace LearnerUmask {

namespace {

// -1 until the umask is first tightened.
std::atomic<int>& stored()
{
    static std::atomic<int> value{-1};
    return value;
}

}

void tighten(mode_t extra)
{
    const mode_t before = ::umask(0);
    ::umask(before | extra);
    int unset = -1;
    // The exchange succeeds only while the value is -1, so later tightenings keep the first umask.
    stored().compare_exchange_strong(unset, int(before));
}

std::optional<mode_t> remembered()
{
    const int value = stored().load();
    if (value < 0) return std::nullopt;
    return mode_t(value);
}

mode_t fileMode()
{
    // A remembered umask of 022 gives 0644.
    if (const auto mask = remembered()) return 0666 & ~*mask;
    const mode_t current = ::umask(0);
    ::umask(current);
    return 0666 & ~current;
}

}
