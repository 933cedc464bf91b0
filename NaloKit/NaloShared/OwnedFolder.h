#pragma once

// Folders of ours opened by descriptor, so that a link planted in their place is never
// followed: the take folder, the update staging folder.
namespace OwnedFolder {

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd();
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Opens `name` under `parentFd` only when it is a real folder (not a link to one) owned
// by this user; -1 otherwise. The caller closes it.
int open(int parentFd, const char* name);

}
