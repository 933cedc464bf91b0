#include "OwnedFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OwnedFolder {

Fd::~Fd()
{
    if (m_fd >= 0) ::close(m_fd);
}

int open(int parentFd, const char* name)
{
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}
