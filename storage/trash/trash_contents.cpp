#include "storage/trash/trash.h"

#include "platform/folder_listing.h"
#include "platform/path_text.h"

#include "platform/freedesktop_trash.h"
#include "platform/mount_table.h"
#include "platform/session_services.h"
#include "platform/termination_signals.h"
#include "storage/trash/folder_stack.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

namespace corvalinth {

namespace {

constexpr unsigned kMask = STATX_TYPE | STATX_MODE | STATX_UID | STATX_GID | STATX_INO | STATX_MNT_ID;
constexpr int kNoFollow = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;

std::uint64_t deviceOf(const struct statx& st)
{
    return makedev(st.stx_dev_major, st.stx_dev_minor);
}

// The entry names of an open folder ("." and ".." left out). `fd` stays open.
bool listNames(int fd, std::vector<std::string>& names)
{
    auto listed = platform::listOpenFolder(fd);
    if (!listed)
        return false;
    names.insert(names.end(), std::make_move_iterator(listed->begin()), std::make_move_iterator(listed->end()));
    return true;
}

bool inOurGroups(gid_t gid)
{
    if (gid == getegid())
        return true;
    gid_t groups[256];
    int n = getgroups(256, groups);
    for (int i = 0; i < n; ++i)
        if (groups[i] == gid)
            return true;
    return false;
}

// Whether the permission bits give us `want` (a mask of 4, 2, 1).
bool permits(const struct statx& st, unsigned want)
{
    if (geteuid() == 0)
        return true;
    unsigned bits = st.stx_uid == geteuid()   ? (st.stx_mode >> 6) & 7
                    : inOurGroups(st.stx_gid) ? (st.stx_mode >> 3) & 7
                                              : st.stx_mode & 7;
    return (bits & want) == want;
}

struct Problem {
    int error = 0;
    std::string path;
    std::string reason = {}; // said instead of the error's text when set
};

std::string describe(const Problem& problem)
{
    if (!problem.reason.empty())
        return fmt::format("Could not delete {}: {}", problem.path, problem.reason);
    return fmt::format("Could not delete {}: {}.", problem.path, std::strerror(problem.error));
}

constexpr const char* kMountedHere =
    "another disk or folder is mounted there, and Corvalinth never deletes through a mount. Nothing of this item "
    "was deleted.";
constexpr const char* kLockedHere =
    "it is locked against changes (immutable or append-only), so it cannot be deleted. Nothing of this item was "
    "deleted.";

// True when the entry carries the immutable or append-only attribute, which
// even its owner cannot delete through. statx reports them on most file
// systems; elsewhere the flags are asked of the file itself.
bool isLocked(int dirFd, const char* name, const struct statx& st)
{
    constexpr unsigned long long kLocked = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    if ((st.stx_attributes_mask & kLocked) == kLocked)
        return (st.stx_attributes & kLocked) != 0;
    if (!S_ISREG(st.stx_mode) && !S_ISDIR(st.stx_mode))
        return false;
    int fd = openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool locked = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL));
    close(fd);
    return locked;
}

// Why an entry of an item to delete stops the whole item, or absent.
std::optional<Problem> boundary(int dirFd, const std::string& name, const struct statx& st, const struct statx& holder,
                                const std::string& path)
{
    if (platform::isMountRoot(st, holder))
        return Problem{EXDEV, path, kMountedHere};
    if (isLocked(dirFd, name.c_str(), st))
        return Problem{EPERM, path, kLockedHere};
    return std::nullopt;
}

// Looks through a folder tree before anything is deleted: a folder we may not
// change and cannot repair, an entry of someone else's in a sticky folder of
// someone else's, a locked entry, or a mount point (another file system, or
// a bind mount of this one) stops the deletion before it starts.
// `repairable` tells that some folder of ours lacks permissions; once the
// repair has been tried (`afterRepair`), such a folder stops it too.
std::optional<Problem> survey(int parentFd, const std::string& name, const std::string& path, std::uint64_t device,
                              std::uint64_t mountId, bool& repairable, bool afterRepair = false)
{
    repairable = false;
    FolderStack stack(parentFd);
    auto enter = [&](const std::string& entryName) -> std::optional<Problem> {
        const int dirFd = stack.empty() ? parentFd : stack.top().fd;
        // Paths are spelled out only for a problem: a deep tree's are long.
        auto entryPath = [&] { return stack.empty() ? path : stack.pathInTop(path, entryName); };
        struct statx st {};
        if (statx(dirFd, entryName.c_str(), kNoFollow, kMask, &st) != 0)
            return Problem{errno, entryPath()};
        if (deviceOf(st) != device || ((st.stx_mask & STATX_MNT_ID) && st.stx_mnt_id != mountId))
            return Problem{EXDEV, entryPath(), kMountedHere};
        if (!permits(st, 7)) {
            if (st.stx_uid != geteuid() || afterRepair)
                return Problem{EACCES, entryPath()};
            repairable = true;
            if (!permits(st, 5))
                return std::nullopt; // looked at again after the repair
        }
        int fd = openat(dirFd, entryName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return Problem{errno, entryPath()};
        FolderFrame frame{fd, entryName, {}, 0};
        std::vector<std::string> names;
        if (!listNames(fd, names)) {
            int err = errno ? errno : EIO;
            close(fd);
            return Problem{err, entryPath()};
        }
        const bool foreignSticky = (st.stx_mode & S_ISVTX) && st.stx_uid != geteuid() && geteuid() != 0;
        for (const auto& child : names) {
            struct statx cst {};
            if (statx(fd, child.c_str(), kNoFollow, kMask, &cst) != 0) {
                if (errno == ENOENT)
                    continue; // gone meanwhile: nothing to delete
                int err = errno;
                close(fd);
                return Problem{err, platform::childPath(entryPath(), child)};
            }
            if (foreignSticky && cst.stx_uid != geteuid()) {
                close(fd);
                return Problem{EPERM, platform::childPath(entryPath(), child)};
            }
            if (auto problem = boundary(fd, child, cst, st, std::string())) {
                close(fd);
                problem->path = platform::childPath(entryPath(), child);
                return problem;
            }
            if (S_ISDIR(cst.stx_mode))
                frame.subfolders.push_back(child);
        }
        if (!stack.push(std::move(frame)))
            return Problem{EIO, entryPath()};
        return std::nullopt;
    };

    if (auto problem = enter(name))
        return problem;
    while (!stack.empty()) {
        FolderFrame& top = stack.top();
        if (top.done()) {
            if (!stack.pop())
                return Problem{ENOENT, stack.pathOfTop(path),
                               "it was moved or replaced while Corvalinth looked through it. Nothing of this item "
                               "was deleted."};
            continue;
        }
        const std::string child = top.subfolders[top.next++];
        if (auto problem = enter(child))
            return problem;
    }
    return std::nullopt;
}

// Deletes a folder tree bottom-up on descriptors: links are removed as
// entries, never followed, and nothing on another file system is entered.
std::optional<Problem> deleteTree(int parentFd, const std::string& name, const std::string& path, std::uint64_t device,
                                  std::uint64_t mountId)
{
    FolderStack stack(parentFd);
    auto enter = [&](const std::string& entryName) -> std::optional<Problem> {
        const int dirFd = stack.empty() ? parentFd : stack.top().fd;
        auto entryPath = [&] { return stack.empty() ? path : stack.pathInTop(path, entryName); };
        int fd = openat(dirFd, entryName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return Problem{errno, entryPath()};
        // Mounted since the survey: never delete through it.
        struct statx st {};
        if (statx(fd, "", AT_EMPTY_PATH, kMask, &st) != 0 || deviceOf(st) != device
            || ((st.stx_mask & STATX_MNT_ID) && st.stx_mnt_id != mountId)) {
            close(fd);
            return Problem{EXDEV, entryPath(), kMountedHere};
        }
        std::vector<std::string> names;
        if (!listNames(fd, names)) {
            int err = errno ? errno : EIO;
            close(fd);
            return Problem{err, entryPath()};
        }
        FolderFrame frame{fd, entryName, {}, 0};
        for (const auto& child : names) {
            struct statx cst {};
            if (statx(fd, child.c_str(), kNoFollow, STATX_TYPE, &cst) != 0) {
                if (errno == ENOENT)
                    continue;
                int err = errno;
                close(fd);
                return Problem{err, platform::childPath(entryPath(), child)};
            }
            if (S_ISDIR(cst.stx_mode)) {
                frame.subfolders.push_back(child);
            } else if (unlinkat(fd, child.c_str(), 0) != 0 && errno != ENOENT) {
                int err = errno;
                close(fd);
                return Problem{err, platform::childPath(entryPath(), child)};
            }
        }
        if (!stack.push(std::move(frame)))
            return Problem{EIO, entryPath()};
        return std::nullopt;
    };

    if (auto problem = enter(name))
        return problem;
    while (!stack.empty()) {
        FolderFrame& top = stack.top();
        if (top.done()) {
            const std::string doneName = top.name;
            if (!stack.pop())
                return Problem{ENOENT, stack.pathOfTop(path),
                               "it was moved or replaced while Corvalinth was deleting it. The rest of this item "
                               "stays."};
            const int holder = stack.empty() ? parentFd : stack.top().fd;
            if (unlinkat(holder, doneName.c_str(), AT_REMOVEDIR) != 0) {
                const int err = errno;
                return Problem{err, stack.empty() ? path : stack.pathInTop(path, doneName)};
            }
            continue;
        }
        const std::string child = top.subfolders[top.next++];
        if (auto problem = enter(child))
            return problem;
    }
    return std::nullopt;
}

// Deletes `name` of the folder `parentFd`, shown as `path`.
std::optional<std::string> removeEntry(int parentFd, const std::string& name, const std::string& path)
{
    struct statx st {};
    if (statx(parentFd, name.c_str(), kNoFollow, kMask, &st) != 0)
        return describe({errno, path});
    // A disk (or a bind mount) mounted on the item itself: its device and
    // mount are the mounted ones, so the walks below would take them for
    // the item's own and delete through them.
    struct statx holder {};
    if (statx(parentFd, "", AT_EMPTY_PATH, kMask, &holder) != 0)
        return describe({errno, path});
    if (auto problem = boundary(parentFd, name, st, holder, path))
        return describe(*problem);
    if (!S_ISDIR(st.stx_mode)) {
        if (unlinkat(parentFd, name.c_str(), 0) != 0)
            return describe({errno, path});
        return std::nullopt;
    }
    const std::uint64_t device = deviceOf(st);
    const std::uint64_t mountId = holder.stx_mnt_id;
    bool repairable = false;
    bool repaired = false;
    auto problem = survey(parentFd, name, path, device, mountId, repairable);
    if (!problem && repairable) {
        repaired = Trash::repairPermissions(path) > 0;
        problem = survey(parentFd, name, path, device, mountId, repairable, true);
    }
    if (problem)
        return describe(*problem);
    problem = deleteTree(parentFd, name, path, device, mountId);
    if (problem && !repaired && Trash::repairPermissions(path) > 0)
        problem = deleteTree(parentFd, name, path, device, mountId);
    if (problem)
        return describe(*problem);
    return std::nullopt;
}

} // namespace

Trash::Contents Trash::contents()
{
    Contents result;
    bool missing = false;
    std::string reason;
    auto can = platform::TrashCan::openHome(&missing, &reason);
    if (!can) {
        result.isUnreadable = !missing;
        return result;
    }
    if (struct stat files{}; fstat(can->filesFd(), &files) == 0)
        result.device = files.st_dev;
    std::vector<std::string> names;
    if (!listNames(can->filesFd(), names)) {
        result.isUnreadable = true;
        return result;
    }
    result.items = static_cast<std::int64_t>(names.size());
    // One walk over the whole Trash: a file two items share is counted once,
    // one still linked from outside the Trash not at all, and what is mounted
    // on an entry (not in the Trash) is passed over by the walk.
    if (!names.empty())
        result.bytes = measure(platform::homeTrashFilesFolder());
    return result;
}

std::optional<Trash::Stamp> Trash::stamp()
{
    struct statx st {};
    if (statx(AT_FDCWD, platform::homeTrashFilesFolder().c_str(), AT_SYMLINK_NOFOLLOW, STATX_MTIME, &st) != 0)
        return std::nullopt;
    return Stamp{st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec};
}

Trash::Outcome Trash::empty()
{
    platform::ProcessActivity activity("Emptying the Trash");
    // An info file written since emptying began (less a margin for a clock
    // step) may be another program's item on its way in.
    const std::time_t began = std::time(nullptr) - 60;
    Outcome outcome;
    outcome.isPermanent = true;
    bool missing = false;
    std::string reason;
    auto can = platform::TrashCan::openHome(&missing, &reason);
    if (!can) {
        if (!missing)
            outcome.enumerationError = reason;
        return outcome;
    }
    std::vector<std::string> names;
    if (!listNames(can->filesFd(), names)) {
        outcome.enumerationError = std::strerror(errno ? errno : EIO);
        return outcome;
    }
    const std::string files = platform::homeTrashFilesFolder();
    for (const auto& name : names) {
        const std::string path = platform::childPath(files, name);
        if (platform::terminationRequested()) {
            outcome.failed.push_back({path, kStoppedToQuit});
            continue;
        }
        const std::int64_t size = measure(path);
        if (auto failure = removeEntry(can->filesFd(), name, path)) {
            outcome.failed.push_back({path, *failure});
            continue;
        }
        if (can->infoFd() >= 0)
            unlinkat(can->infoFd(), (name + ".trashinfo").c_str(), 0);
        outcome.moved.push_back(path);
        outcome.reclaimed += size;
    }
    // Restore information of entries that vanished some other way, and the
    // cached sizes of what is gone.
    can->removeOrphanInfo(began);
    can->dropVanishedDirectorySizes();
    return outcome;
}

std::optional<std::string> Trash::remove(const std::string& rawPath)
{
    const std::string path = standardizedPath(rawPath);
    // A bare name would otherwise be taken for an entry of the top folder.
    if (path.empty() || path[0] != '/')
        return fmt::format("Could not delete {}: it is not a full path.", rawPath);
    int parentFd = open(platform::parentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return describe({errno, path});
    auto result = removeEntry(parentFd, platform::baseName(path), path);
    close(parentFd);
    return result;
}

int Trash::repairPermissions(const std::string& rawPath)
{
    const std::string path = standardizedPath(rawPath);
    if (path.empty() || path[0] != '/')
        return 0;
    const int holder = open(platform::parentFolder(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (holder < 0)
        return 0;
    const mode_t wanted = S_IRUSR | S_IWUSR | S_IXUSR;
    int changed = 0;
    std::optional<std::uint64_t> device;
    std::optional<std::uint64_t> mountId;
    {
        FolderStack stack(holder);
        auto enter = [&](int dirFd, const std::string& name) {
            struct statx st {};
            if (statx(dirFd, name.c_str(), kNoFollow, kMask, &st) != 0 || !S_ISDIR(st.stx_mode)
                || st.stx_uid != geteuid())
                return;
            // Never through a mount point, not even a bind mount of this disk.
            if (!device) {
                device = deviceOf(st);
                mountId = st.stx_mnt_id;
            } else if (deviceOf(st) != *device || st.stx_mnt_id != *mountId) {
                return;
            }
            if ((st.stx_mode & wanted) != wanted) {
                if (fchmodat(dirFd, name.c_str(), (st.stx_mode & 07777) | wanted, AT_SYMLINK_NOFOLLOW) != 0)
                    return;
                changed += 1;
            }
            const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0)
                return;
            FolderFrame frame{fd, name, {}, 0};
            std::vector<std::string> names;
            listNames(fd, names);
            for (const auto& child : names) {
                struct statx cst {};
                if (statx(fd, child.c_str(), kNoFollow, STATX_TYPE, &cst) == 0 && S_ISDIR(cst.stx_mode))
                    frame.subfolders.push_back(child);
            }
            stack.push(std::move(frame));
        };
        enter(holder, platform::baseName(path));
        while (!stack.empty()) {
            FolderFrame& top = stack.top();
            if (top.done()) {
                if (!stack.pop())
                    break; // moved or replaced meanwhile: what is left stays as it is
                continue;
            }
            const std::string child = top.subfolders[top.next++];
            enter(top.fd, child);
        }
    }
    close(holder);
    return changed;
}

} // namespace corvalinth
