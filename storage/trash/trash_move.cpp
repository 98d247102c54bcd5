#include "storage/trash/trash.h"
#include "platform/path_text.h"

#include "platform/freedesktop_trash.h"
#include "platform/mount_table.h"
#include "platform/session_services.h"
#include "platform/termination_signals.h"
#include "platform/user_accounts.h"
#include "storage/trash/owner_check.h"

#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace corvalinth {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd)
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

constexpr unsigned kIdentityMask = STATX_TYPE | STATX_MODE | STATX_UID | STATX_INO | STATX_BTIME | STATX_MNT_ID;

constexpr const char* kTooLong =
    "The path to this is longer than Linux accepts, so Corvalinth could not check it. Nothing was moved.";
constexpr const char* kUnknownLocation =
    "Corvalinth cannot tell where this really is on the disk, so it cannot check that it may be moved. Nothing "
    "was moved.";
constexpr const char* kMountTop =
    "This is the top folder of a disk or volume of its own, so it cannot be moved to the Trash. Nothing was moved.";
constexpr const char* kNoMountTable =
    "Corvalinth could not read the list of mounted disks, so it cannot tell whether one is mounted inside this "
    "folder. Nothing was moved.";

// The sentence for an item or folder on the way that could not be examined.
std::string examineFailure(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR: return OwnerCheck::kGone;
    case ENAMETOOLONG: return kTooLong;
    default: return fmt::format("Could not move this to the Trash: {}.", std::strerror(err));
    }
}

int statEntry(int dirFd, const char* name, struct statx* st)
{
    return statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kIdentityMask, st) == 0 ? 0 : errno;
}

// Opens the folder `relative` below `rootFd` without passing through any
// link and without leaving the root. Answers the descriptor, or -1 with
// errno ELOOP when a link stands on the way.
int openBeneath(int rootFd, const std::string& relative)
{
    if (relative.empty())
        return fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
    struct open_how how {};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    long fd = syscall(SYS_openat2, rootFd, relative.c_str(), &how, sizeof how);
    if (fd >= 0 || errno != ENOSYS)
        return static_cast<int>(fd);

    // Kernels before 5.6: one component at a time, never following a link.
    int current = fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
    std::size_t start = 0;
    while (current >= 0 && start < relative.size()) {
        auto end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        std::string part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        int next = openat(current, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int saved = errno;
        if (next < 0) {
            struct stat st {};
            if (fstatat(current, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                saved = ELOOP;
        }
        close(current);
        current = next;
        errno = saved;
    }
    return current;
}

std::string moveFailure(int err, const struct statx& st)
{
    if (err == EXDEV)
        return "This is on a different file system from its Trash, and Corvalinth never copies items "
               "into the Trash, so it was not moved.";
    if ((err == EACCES || err == EPERM) && S_ISDIR(st.stx_mode) && !(st.stx_mode & S_IWUSR) && st.stx_uid != geteuid())
        return "This folder is read-only and belongs to another user, so it cannot be moved to the Trash.";
    return fmt::format("Could not move this to the Trash: {}.", std::strerror(err));
}

// The re-check on descriptors and the move of one item. Absent when the
// measured item left its place for the Trash; else the sentence for it.
std::optional<std::string> moveOne(const Trash::Item& item)
{
    if (!item.identity)
        return std::string(OwnerCheck::kNoIdentity);
    const std::string path = Trash::standardizedPath(item.path);
    const std::string root = Trash::standardizedPath(item.root);
    if (path.empty() || path[0] != '/' || root.empty() || root[0] != '/' || !OwnerCheck::isUnder(path, root))
        return std::string(OwnerCheck::kOutsideRoot);

    // The folder holding the item, reached from the root without links.
    Descriptor parent;
    Descriptor rootFd;
    std::string name = platform::baseName(path);
    if (path == root) {
        // The root itself: the folders above it are the caller's choice.
        parent.reset(open(platform::parentFolder(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (parent.get() < 0)
            return examineFailure(errno);
    } else {
        // The root is resolved once, here, as a scan root is when its scan
        // starts: a root reached through a link (a home folder /home/u that
        // links to /data/u) is the folder it really is. Links below it are
        // refused.
        rootFd.reset(open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (rootFd.get() < 0)
            return examineFailure(errno);
        std::string relative = path.substr(root == "/" ? 1 : root.size() + 1);
        auto slash = relative.rfind('/');
        std::string folder = slash == std::string::npos ? std::string() : relative.substr(0, slash);
        parent.reset(openBeneath(rootFd.get(), folder));
        if (parent.get() < 0) {
            switch (errno) {
            case ELOOP: return std::string(OwnerCheck::kLinkOnRoute);
            case EXDEV: return std::string(OwnerCheck::kOutsideRoot);
            default: return examineFailure(errno);
            }
        }
    }

    // The refusals above judged the path as written; a link above the root,
    // or a bind mount (of /var/lib/x at ~/x, say), may lead somewhere they
    // forbid. They are judged again on the real location: through a bind
    // mount of part of a file system, the folder of that file system it
    // shows. Where the real location cannot be told, they cannot be judged.
    const auto parentLocation = platform::realLocationOf(parent.get());
    if (!parentLocation)
        return std::string(kUnknownLocation);
    const std::string realPath = platform::childPath(parentLocation->path, name);
    const std::string seenPath = platform::childPath(parentLocation->seen, name);
    if (auto sentence = Trash::refusal(realPath))
        return sentence;
    if (rootFd.get() >= 0) {
        const auto rootLocation = platform::realLocationOf(rootFd.get());
        if (!rootLocation)
            return std::string(kUnknownLocation);
        if (!platform::isSameOrInside(realPath, rootLocation->path))
            return std::string(OwnerCheck::kOutsideRoot);
    }

    // Still the measured item, and not a link itself.
    struct statx st {};
    if (int err = statEntry(parent.get(), name.c_str(), &st))
        return examineFailure(err);
    const FileIdentity now = FileIdentity::ofEntry(parent.get(), name.c_str(), st);
    if (now != *item.identity)
        return std::string(OwnerCheck::kReplaced);
    if (S_ISLNK(st.stx_mode))
        return std::string(OwnerCheck::kLinkOnRoute);

    // Whose it is: the item's own owner, and for a folder every entry below
    // it. Permission to rename it (root, or a shared group folder) does not
    // make it this user's to put in this user's Trash.
    if (platform::isAnotherUser(st.stx_uid))
        return Trash::belongsToAnotherUser(st.stx_uid);
    if (S_ISDIR(st.stx_mode))
        if (auto owner = Trash::anotherUsersEntry(path))
            return Trash::belongsToAnotherUser(*owner);

    // A mount point never travels: not the item itself (a disk, or a bind
    // mount of part of this one), nor one anywhere inside a folder, which a
    // rename would carry along into the Trash.
    struct statx holder {};
    if (statx(parent.get(), "", AT_EMPTY_PATH, kIdentityMask, &holder) != 0)
        return examineFailure(errno);
    if (platform::isMountRoot(st, holder))
        return std::string(kMountTop);
    if (S_ISDIR(st.stx_mode)) {
        auto mounts = platform::mountPointsWithin(seenPath);
        if (!mounts)
            return std::string(kNoMountTable);
        if (!mounts->empty())
            return fmt::format("A disk or folder is mounted inside this folder, at {}, and it would travel into "
                               "the Trash with it, so nothing was moved.",
                               mounts->front());
    }

    std::string reason;
    auto can = platform::TrashCan::forItem(seenPath, now.device, holder.stx_mnt_id, &reason);
    if (!can)
        return reason;

    // Path= names the item as the user chose it in the home trash, and by
    // its place below the top folder in a disk's own trash.
    std::string trashName;
    const std::string originalPath = can->isHome() ? path : seenPath;
    int err = can->moveIn(parent.get(), name, originalPath, &trashName);
    if ((err == EACCES || err == EPERM) && S_ISDIR(st.stx_mode) && st.stx_uid == geteuid()
        && !(st.stx_mode & S_IWUSR)) {
        // A read-only folder of the user's own (a Go module cache, say)
        // cannot change its parent on Linux: its ".." entry must be
        // rewritten. Give the owner write permission just for the move.
        const mode_t mode = st.stx_mode & 07777;
        if (fchmodat(parent.get(), name.c_str(), mode | S_IWUSR, AT_SYMLINK_NOFOLLOW) == 0) {
            err = can->moveIn(parent.get(), name, originalPath, &trashName);
            if (err == 0)
                fchmodat(can->filesFd(), trashName.c_str(), mode, AT_SYMLINK_NOFOLLOW);
            else
                fchmodat(parent.get(), name.c_str(), mode, AT_SYMLINK_NOFOLLOW);
        }
        if (err != 0)
            return fmt::format("This folder is read-only and could not be moved even with write permission "
                               "added for the move ({}). Nothing was moved.",
                               std::strerror(err));
    }
    if (err != 0)
        return moveFailure(err, st);

    // Confirm: what arrived is the measured item, and it left its place.
    struct statx arrived {};
    const std::string arrivedElsewhere = fmt::format("{} What stood there has been put in the Trash as \u201c{}\u201d.",
                                                     OwnerCheck::kReplaced, trashName);
    if (statEntry(can->filesFd(), trashName.c_str(), &arrived) != 0)
        return arrivedElsewhere;
    if (FileIdentity::ofEntry(can->filesFd(), trashName.c_str(), arrived) != now) {
        // Something took the item's place between the check and the rename
        // (a rename cannot be tied to an inode). The user did not choose it:
        // it goes back where it was, and its .trashinfo goes too.
        if (renameat2(can->filesFd(), trashName.c_str(), parent.get(), name.c_str(), RENAME_NOREPLACE) != 0)
            return arrivedElsewhere;
        unlinkat(can->infoFd(), (trashName + ".trashinfo").c_str(), 0);
        return std::string(OwnerCheck::kReplaced);
    }
    struct statx left {};
    if (statEntry(parent.get(), name.c_str(), &left) == 0
        && FileIdentity::ofEntry(parent.get(), name.c_str(), left) == now)
        return std::string(Trash::kStillPresent);
    return std::nullopt;
}

} // namespace

std::string Trash::belongsToAnotherUser(unsigned uid)
{
    return fmt::format("This belongs to another user ({}), so it was not moved.", platform::userName(uid));
}

Trash::Outcome Trash::move(const std::vector<Item>& items, const Progress& progress, const ItemCheck& check)
{
    platform::ProcessActivity activity("Moving selected files to the Trash");
    Outcome outcome;
    const int total = static_cast<int>(items.size());
    for (int i = 0; i < total; ++i) {
        const Item& item = items[static_cast<std::size_t>(i)];
        if (platform::terminationRequested()) {
            outcome.failed.push_back({item.path, kStoppedToQuit});
            continue;
        }
        if (progress)
            progress(i, total, platform::baseName(standardizedPath(item.path)));
        if (auto sentence = refusal(item.path)) {
            outcome.failed.push_back({item.path, *sentence});
            continue;
        }
        if (check) {
            if (auto sentence = check(item.path)) {
                outcome.failed.push_back({item.path, *sentence});
                continue;
            }
        }
        if (auto sentence = moveOne(item)) {
            outcome.failed.push_back({item.path, *sentence});
            continue;
        }
        outcome.moved.push_back(item.path);
        outcome.reclaimed += item.bytes;
    }
    if (progress)
        progress(total, total, "");
    return outcome;
}

Trash::Outcome Trash::move(const std::vector<std::string>& paths,
                           const std::unordered_map<std::string, std::int64_t>& sizes, const Progress& progress,
                           const ItemCheck& check)
{
    // The identity is taken only after the caller's check has passed, so
    // the items are built one at a time.
    platform::ProcessActivity activity("Moving selected files to the Trash");
    Outcome outcome;
    const int total = static_cast<int>(paths.size());
    for (int i = 0; i < total; ++i) {
        const std::string& path = paths[static_cast<std::size_t>(i)];
        if (platform::terminationRequested()) {
            outcome.failed.push_back({path, kStoppedToQuit});
            continue;
        }
        if (progress)
            progress(i, total, platform::baseName(standardizedPath(path)));
        Item item{path, platform::parentFolder(standardizedPath(path)), std::nullopt, 0};
        if (auto it = sizes.find(path); it != sizes.end())
            item.bytes = it->second;
        if (auto sentence = refusal(path)) {
            outcome.failed.push_back({path, *sentence});
            continue;
        }
        if (check) {
            if (auto sentence = check(path)) {
                outcome.failed.push_back({path, *sentence});
                continue;
            }
        }
        errno = 0;
        item.identity = FileIdentity::of(standardizedPath(path));
        if (!item.identity) {
            outcome.failed.push_back({path, examineFailure(errno ? errno : ENOENT)});
            continue;
        }
        if (auto sentence = moveOne(item)) {
            outcome.failed.push_back({path, *sentence});
            continue;
        }
        outcome.moved.push_back(path);
        outcome.reclaimed += item.bytes;
    }
    if (progress)
        progress(total, total, "");
    return outcome;
}

} // namespace corvalinth
