// Clone information on Linux: file systems with reflinks (Btrfs, XFS,
// bcachefs, OCFS2) mark extents shared with another file in FS_IOC_FIEMAP.
// The bytes in unshared extents are what moving the copy would give back.
#include "cleanup/duplicates/duplicate_finder.h"
#include "platform/user_accounts.h"

#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace corvalinth {

namespace {

constexpr unsigned long kBtrfsMagic = 0x9123683E;
constexpr unsigned long kXfsMagic = 0x58465342;
constexpr unsigned long kBcachefsMagic = 0xCA451A4E;
constexpr unsigned long kOcfs2Magic = 0x7461636F;
constexpr unsigned kExtentsPerCall = 256;

bool mayShareExtents(unsigned long type)
{
    return type == kBtrfsMagic || type == kXfsMagic || type == kBcachefsMagic || type == kOcfs2Magic;
}

// cloneInfo(), telling besides whether the file's file system may share
// extents at all, when that could be asked.
std::optional<DuplicateFinder::CloneInfo> cloneInfoOf(const std::string& path, std::int64_t allocated,
                                                      std::optional<bool>* mayShare)
{
    using CloneInfo = DuplicateFinder::CloneInfo;
    const int fd = DuplicateFinder::openReadOnly(path);
    if (fd < 0)
        return std::nullopt;
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};

    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return std::nullopt;
    if (mayShare)
        *mayShare = mayShareExtents(static_cast<unsigned long>(fs.f_type));
    if (!mayShareExtents(static_cast<unsigned long>(fs.f_type)))
        return CloneInfo{allocated, 0};

    std::vector<unsigned char> storage(sizeof(struct fiemap) + kExtentsPerCall * sizeof(struct fiemap_extent));
    auto* map = reinterpret_cast<struct fiemap*>(storage.data());
    std::uint64_t start = 0;
    std::int64_t shared = 0;
    std::size_t extents = 0;
    bool everyExtentShared = true;
    std::uint64_t firstPhysical = 0;
    for (bool last = false; !last;) {
        std::fill(storage.begin(), storage.end(), 0);
        map->fm_start = start;
        map->fm_length = FIEMAP_MAX_OFFSET - start;
        map->fm_extent_count = kExtentsPerCall;
        if (::ioctl(fd, FS_IOC_FIEMAP, map) != 0)
            return std::nullopt;
        if (map->fm_mapped_extents == 0)
            break;
        for (unsigned i = 0; i < map->fm_mapped_extents; ++i) {
            const struct fiemap_extent& e = map->fm_extents[i];
            if (extents++ == 0)
                firstPhysical = e.fe_physical;
            if (e.fe_flags & FIEMAP_EXTENT_SHARED)
                shared += static_cast<std::int64_t>(e.fe_length);
            else
                everyExtentShared = false;
            if (e.fe_flags & FIEMAP_EXTENT_LAST)
                last = true;
            start = e.fe_logical + e.fe_length;
        }
    }
    CloneInfo info;
    info.privateBytes = std::clamp<std::int64_t>(allocated - shared, 0, allocated);
    // Full clones of one another start at the same physical block; use that
    // as the identity (never 0) only when nothing of the file is its own.
    if (extents > 0 && everyExtentShared)
        info.cloneID = firstPhysical == 0 ? 1 : firstPhysical;
    return info;
}

} // namespace

std::optional<DuplicateFinder::CloneInfo> DuplicateFinder::cloneInfo(const std::string& path, std::int64_t allocated)
{
    return cloneInfoOf(path, allocated, nullptr);
}

std::vector<DuplicateFile>
DuplicateFinder::fillCloneInfo(const std::vector<std::pair<const FileNode*, FileStamp>>& group, ShareableFolders* known)
{
    std::vector<DuplicateFile> files;
    files.reserve(group.size());
    for (const auto& [node, stamp] : group) {
        DuplicateFile f;
        f.path = node->path();
        f.name = std::string(node->name());
        f.modified = stamp.modifiedSeconds;
        f.allocated = node->size();
        // A query that cannot answer must not make the copy look free to
        // move: count all of its allocation as its own.
        // A folder on a file system without shared extents is asked once:
        // its other files need no open to know that all of them is theirs.
        std::optional<CloneInfo> info;
        const std::pair<const FileNode*, std::uint64_t> folder{node->parent(), stamp.device};
        const auto seen = known ? known->find(folder) : ShareableFolders::iterator{};
        if (known && seen != known->end() && !seen->second) {
            info = CloneInfo{f.allocated, 0};
        } else {
            std::optional<bool> mayShare;
            info = cloneInfoOf(f.path, f.allocated, &mayShare);
            if (known && mayShare)
                (*known)[folder] = *mayShare;
        }
        if (info) {
            f.privateAllocated = info->privateBytes;
            f.cloneID = info->cloneID;
        } else {
            f.privateAllocated = f.allocated;
        }
        f.stamp = stamp;
        if (platform::isAnotherUser(stamp.owner))
            f.otherOwner = stamp.owner;
        files.push_back(std::move(f));
    }
    return files;
}

} // namespace corvalinth
