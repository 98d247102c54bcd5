/*
 * Reads a folder's entry names through a directory stream, opened either from a path or from a
 * duplicate of a descriptor the caller already holds.
 */
#include "platform/folder_listing.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace corvalinth::platform {

std::optional<std::vector<std::string>> listFolder(const std::string& path)
{
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return std::nullopt;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    }
    ::closedir(dir);
    // An empty folder gives an empty list, which callers can tell from nullopt.
    return names;
}

std::optional<std::vector<std::string>> listOpenFolder(int dirFd)
{
    // A copy of the descriptor: closing the listing must not close the caller's.
    const int copy = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return std::nullopt;
    // On success the stream owns `copy` and closedir closes it; on failure it must be closed by
    // hand.
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return std::nullopt;
    }
    ::rewinddir(dir);
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error; only errno, cleared before each call,
    // tells them apart.
    errno = 0;
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
        errno = 0;
    }
    // Taken before closedir, which may change errno.
    const bool complete = errno == 0;
    ::closedir(dir);
    if (!complete)
        return std::nullopt;
    return names;
}

} // namespace corvalinth::platform
