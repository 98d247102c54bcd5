/*
 * Takes a snapshot of a regular file's identity, length, times and owner, so that two readings can
 * be compared. Both path forms end in readAt, which makes a single statx call. When that call
 * fails or does not report a regular file, there is no stamp.
 */
#include "cleanup/duplicates/file_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace corvalinth {

std::optional<FileStamp> FileStamp::read(const std::string& path)
{
    return read(path, nullptr);
}

std::optional<FileStamp> FileStamp::read(const std::string& path, Extra* extra)
{
    return readAt(AT_FDCWD, path.c_str(), extra);
}

std::optional<FileStamp> FileStamp::readAt(int folder, const char* name, Extra* extra)
{
    struct statx sx {};
    // A plain (synchronised) statx: the stamp must reflect the file as it is
    // now, also on network file systems.
    if (statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
              STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME | STATX_UID
                  | (extra ? STATX_NLINK | STATX_BLOCKS : 0u),
              &sx)
        != 0)
        return std::nullopt;
    // Links are not followed, so a symbolic link is refused here even when it leads to a regular
    // file.
    if (!(sx.stx_mask & STATX_TYPE) || !S_ISREG(sx.stx_mode))
        return std::nullopt;
    FileStamp stamp;
    stamp.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    stamp.inode = sx.stx_ino;
    stamp.size = static_cast<std::int64_t>(sx.stx_size);
    stamp.modifiedSeconds = sx.stx_mtime.tv_sec;
    stamp.modifiedNanoseconds = sx.stx_mtime.tv_nsec;
    stamp.changedSeconds = sx.stx_ctime.tv_sec;
    stamp.changedNanoseconds = sx.stx_ctime.tv_nsec;
    stamp.owner = sx.stx_uid;
    // Not every file system records a birth time; without one the two fields keep their defaults.
    if (sx.stx_mask & STATX_BTIME) {
        stamp.bornSeconds = sx.stx_btime.tv_sec;
        stamp.bornNanoseconds = sx.stx_btime.tv_nsec;
    }
    if (extra) {
        extra->links = sx.stx_nlink;
        // stx_blocks counts units of 512 bytes whatever the file system's block size: 8 of them
        // make 4096 bytes.
        extra->allocated = static_cast<std::int64_t>(sx.stx_blocks) * 512;
    }
    return stamp;
}

} // namespace corvalinth
