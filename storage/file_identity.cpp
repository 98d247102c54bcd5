/*
 * Builds a file's identity from statx: device, inode and, where the file system reports it, birth
 * time. Lookups by path or by directory entry both end in fromStatx; a failed call or a missing
 * inode gives nullopt.
 */
#include "storage/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace corvalinth {

FileIdentity FileIdentity::fromStatx(const struct statx& st)
{
    FileIdentity id;
    id.device = makedev(st.stx_dev_major, st.stx_dev_minor);
    id.inode = st.stx_ino;
    // The kernel sets this bit only when it filled the field in; without the test, a meaningless
    // value would pass for a birth time.
    if (st.stx_mask & STATX_BTIME) {
        id.hasBirthTime = true;
        id.birthSeconds = st.stx_btime.tv_sec;
        id.birthNanoseconds = st.stx_btime.tv_nsec;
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
    if (statx(dirFd, name, flags, STATX_INO | STATX_BTIME, &st) != 0)
        return std::nullopt;
    if (!(st.stx_mask & STATX_INO))
        return std::nullopt;
    return fromStatx(st);
}

std::optional<FileIdentity> FileIdentity::of(const std::string& path)
{
    // ofEntry would take an empty name as dirFd itself, which here means the current directory.
    if (path.empty())
        return std::nullopt;
    return ofEntry(AT_FDCWD, path.c_str());
}

} // namespace corvalinth
