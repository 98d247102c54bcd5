/*
 * Opens, lists and examines folders through plain system calls, reporting failure in the return
 * value or the `ok` flag. Listing builds on opening: the descriptor from openFolder becomes a
 * directory stream, which folderEntries reads to the end and closes.
 */
#include "cleanup/junk/junk_folder_reading.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace corvalinth::junkfs {

int openFolder(const std::string& path, bool followLink)
{
    int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    int fd = open(path.c_str(), flags | O_NOATIME);
    // Linux answers O_NOATIME with EPERM when the folder belongs to someone else; other errors
    // would only repeat, so they go straight back to the caller.
    if (fd < 0 && errno == EPERM)
        fd = open(path.c_str(), flags);
    return fd;
}

DIR* openFolderListing(const std::string& path, bool followLink)
{
    int fd = openFolder(path, followLink);
    if (fd < 0)
        return nullptr;
    DIR* dir = fdopendir(fd);
    // The stream takes over the descriptor only when fdopendir succeeds; until then it must be
    // closed here.
    if (!dir)
        close(fd);
    return dir;
}

std::vector<std::string> folderEntries(const std::string& path, bool* ok)
{
    std::vector<std::string> names;
    if (ok)
        *ok = false;
    DIR* dir = openFolderListing(path, true);
    if (!dir)
        return names;
    // readdir returns null both at the end and on an error, and errno is what tells the two apart.
    errno = 0;
    while (dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        names.emplace_back(e->d_name);
    }
    bool failed = errno != 0;
    closedir(dir);
    if (ok)
        *ok = !failed;
    // A partial list is dropped, so a caller never takes it for the whole folder.
    if (failed)
        names.clear();
    return names;
}

std::optional<struct stat> statNoFollow(const std::string& path)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    return st;
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string lastComponent(const std::string& path)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    auto slash = p.rfind('/');
    if (slash == std::string::npos)
        return p;
    return p == "/" ? std::string() : p.substr(slash + 1);
}

} // namespace corvalinth::junkfs
