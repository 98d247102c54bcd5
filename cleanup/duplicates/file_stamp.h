#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace corvalinth {

// What a compared duplicate copy looked like: taken before its digest is
// read, again after, and once more just before the copy is moved. Any
// difference means the file is no longer the one whose content was compared.
//
// Besides device, inode, length and modification time the stamp keeps the
// birth time where the file system reports it: ext4 hands a freed inode
// number straight to the next file created, so a copy deleted and written
// again with the same length and time could otherwise pass as unchanged.
// It also keeps the change time, which the kernel sets on every write and
// which no user can set back: a copy rewritten in place with its length and
// modification time restored (`rsync --inplace --times`, `cp -p` onto it)
// keeps every other field.
struct FileStamp {
    std::uint64_t device = 0; // 64-bit on Linux (makedev(major, minor))
    std::uint64_t inode = 0;
    std::int64_t size = 0; // logical length in bytes
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t bornSeconds = 0; // 0 and 0 when the file system has no birth time
    std::int64_t bornNanoseconds = 0;
    std::int64_t changedSeconds = 0; // the status change time (ctime)
    std::int64_t changedNanoseconds = 0;
    std::uint32_t owner = 0; // uid of the file's owner

    // The stamp of the entry at `path` (links are not followed); absent when
    // it cannot be read or is not a regular file. Linux has no dataless
    // (cloud-only) files, so no other entry is refused.
    static std::optional<FileStamp> read(const std::string& path);
    // The same, with what the comparison needs besides: the link count (to
    // fold hard links) and the bytes the file occupies (to see holes).
    struct Extra {
        std::uint32_t links = 0;
        std::int64_t allocated = 0;
    };
    static std::optional<FileStamp> read(const std::string& path, Extra* extra);
    // The same for `name` inside the folder open as `folder` (AT_FDCWD: the
    // working folder); the kernel then walks only the last name.
    static std::optional<FileStamp> readAt(int folder, const char* name, Extra* extra);

    bool operator==(const FileStamp&) const = default;
};

} // namespace corvalinth
