#include "storage/trash/file_identity.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

namespace corvalinth {

namespace {

// The inode generation of a file or folder, where the file system keeps one.
// Only regular files and folders are opened: opening a device or a FIFO may
// have effects of its own, and a link cannot be opened without following it.
std::optional<std::uint32_t> generationOf(int dirFd, const char* name, const struct statx& st)
{
    if (!S_ISREG(st.stx_mode) && !S_ISDIR(st.stx_mode))
        return std::nullopt;
    const int saved = errno;
    // A descriptor opened only as a path (O_PATH) answers no ioctl: the
    // entry it names is opened again through /proc.
    const std::string self = "/proc/self/fd/" + std::to_string(dirFd);
    int fd = *name == '\0' ? open(self.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)
                           : openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    std::optional<std::uint32_t> out;
    if (fd >= 0) {
        // FS_IOC_GETVERSION writes an int-sized value on every file system
        // that answers it.
        unsigned int version = 0;
        if (ioctl(fd, FS_IOC_GETVERSION, &version) == 0)
            out = version;
        close(fd);
    }
    errno = saved;
    return out;
}

} // namespace

FileIdentity FileIdentity::fromStatx(const struct statx& st)
{
    FileIdentity id;
    id.device = makedev(st.stx_dev_major, st.stx_dev_minor);
    id.inode = st.stx_ino;
    if (st.stx_mask & STATX_BTIME) {
        id.hasBirthTime = true;
        id.birthSeconds = st.stx_btime.tv_sec;
        id.birthNanoseconds = st.stx_btime.tv_nsec;
    }
    return id;
}

FileIdentity FileIdentity::ofEntry(int dirFd, const char* name, const struct statx& st)
{
    FileIdentity id = fromStatx(st);
    if (auto generation = generationOf(dirFd, name == nullptr ? "" : name, st)) {
        id.hasGeneration = true;
        id.generation = *generation;
    }
    return id;
}

std::optional<FileIdentity> FileIdentity::ofEntry(int dirFd, const char* name)
{
    struct statx st {};
    int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
    if (name == nullptr || *name == '\0') {
        name = "";
        flags |= AT_EMPTY_PATH;
    }
    if (statx(dirFd, name, flags, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0)
        return std::nullopt;
    if (!(st.stx_mask & STATX_INO))
        return std::nullopt;
    return ofEntry(dirFd, name, st);
}

std::optional<FileIdentity> FileIdentity::of(const std::string& path)
{
    if (path.empty()) {
        errno = ENOENT;
        return std::nullopt;
    }
    return ofEntry(AT_FDCWD, path.c_str());
}

} // namespace corvalinth
