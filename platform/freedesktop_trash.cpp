#include "platform/freedesktop_trash.h"

#include "platform/folder_listing.h"
#include "platform/path_text.h"
#include "platform/whole_file.h"

#include "platform/mount_table.h"
#include "platform/xdg_paths.h"

#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <dirent.h>
#include <vector>
#include <utility>

namespace corvalinth::platform {

namespace {

constexpr std::size_t kMaxTrashName = 240; // leaves room for ".NNN" and ".trashinfo"

std::optional<struct statx> statNoFollow(int dirFd, const char* name)
{
    struct statx st {};
    int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
    if (*name == '\0')
        flags |= AT_EMPTY_PATH;
    if (statx(dirFd, name, flags, STATX_TYPE | STATX_MODE | STATX_UID | STATX_INO, &st) != 0)
        return std::nullopt;
    return st;
}

std::uint64_t deviceOf(const struct statx& st)
{
    return makedev(st.stx_dev_major, st.stx_dev_minor);
}

// Creates `path` as a 0700 folder when it is missing (parents as needed).
// Answers 0, or why the first folder that was missing could not be made (a
// read-only disk, say), which says more than a later open's "no such file".
int makeFolders(const std::string& path)
{
    if (path.empty() || path == "/")
        return 0;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0)
        return 0;
    if (int err = makeFolders(platform::parentFolder(path)))
        return err;
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

// Opens a folder of ours for a trash can: a real folder (not a link), owned
// by us, on `device`. On failure answers -1 and says why in `why` (a phrase
// that follows the folder's name).
int openOwnFolder(int dirFd, const char* name, std::uint64_t device, bool create, std::string* why = nullptr)
{
    int madeErr = 0;
    if (create && mkdirat(dirFd, name, 0700) != 0 && errno != EEXIST)
        madeErr = errno;
    int fd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A folder that could not be made is missing for that reason.
        const int err = errno == ENOENT && madeErr ? madeErr : errno;
        auto entry = statNoFollow(dirFd, name);
        if (why) {
            if (entry && S_ISLNK(entry->stx_mode))
                *why = "is a link, not a folder";
            else if (entry && !S_ISDIR(entry->stx_mode))
                *why = "is not a folder";
            else
                *why = fmt::format("cannot be opened ({})", std::strerror(err));
        }
        errno = err;
        return -1;
    }
    auto st = statNoFollow(fd, "");
    if (!st || st->stx_uid != geteuid() || deviceOf(*st) != device) {
        if (why)
            *why = !st                        ? std::string("cannot be examined")
                   : st->stx_uid != geteuid() ? std::string("belongs to another user")
                                              : std::string("is on another disk");
        close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
           || c == '.' || c == '~' || c == '/';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string candidateName(const std::string& name, int attempt)
{
    std::string base = name.size() > kMaxTrashName ? name.substr(0, kMaxTrashName) : name;
    if (attempt == 0)
        return base;
    // "report.pdf" -> "report.2.pdf", keeping the extension readable.
    auto dot = base.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return fmt::format("{}.{}", base, attempt + 1);
    return fmt::format("{}.{}{}", base.substr(0, dot), attempt + 1, base.substr(dot));
}

} // namespace

std::string homeTrashFolder()
{
    return joinPath(dataHome(), "Trash");
}
std::string homeTrashFilesFolder()
{
    return joinPath(homeTrashFolder(), "files");
}
std::string homeTrashInfoFolder()
{
    return joinPath(homeTrashFolder(), "info");
}

std::string percentEncodePath(std::string_view bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (isUnreserved(c))
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string percentDecode(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string trashInfoText(std::string_view pathValue, std::time_t deletedAt)
{
    struct tm local {};
    localtime_r(&deletedAt, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return fmt::format("[Trash Info]\nPath={}\nDeletionDate={}\n", percentEncodePath(pathValue), date);
}

TrashCan::TrashCan(TrashCan&& other) noexcept
{
    *this = std::move(other);
}

TrashCan& TrashCan::operator=(TrashCan&& other) noexcept
{
    if (this != &other) {
        if (filesFd_ >= 0)
            close(filesFd_);
        if (infoFd_ >= 0)
            close(infoFd_);
        filesFd_ = std::exchange(other.filesFd_, -1);
        infoFd_ = std::exchange(other.infoFd_, -1);
        folder_ = std::move(other.folder_);
        topdir_ = std::move(other.topdir_);
    }
    return *this;
}

TrashCan::~TrashCan()
{
    if (filesFd_ >= 0)
        close(filesFd_);
    if (infoFd_ >= 0)
        close(infoFd_);
}

std::optional<TrashCan> TrashCan::openHome(bool* missing, std::string* reason)
{
    *missing = false;
    TrashCan can;
    can.folder_ = homeTrashFolder();
    int trashFd = open(can.folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (trashFd < 0) {
        *missing = errno == ENOENT;
        *reason = std::strerror(errno);
        return std::nullopt;
    }
    can.filesFd_ = openat(trashFd, "files", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int filesErrno = errno;
    can.infoFd_ = openat(trashFd, "info", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    close(trashFd);
    if (can.filesFd_ < 0) {
        *missing = filesErrno == ENOENT;
        *reason = std::strerror(filesErrno);
        return std::nullopt;
    }
    return can;
}

std::optional<TrashCan> TrashCan::forItem(const std::string& itemPath, std::uint64_t device, std::uint64_t mountId,
                                          std::string* reason)
{
    const uid_t uid = geteuid();
    TrashCan can;

    // The home trash, when the item lives on its mount of its file system (a
    // rename never crosses mounts). Where the home trash does not exist yet,
    // the nearest existing folder above it tells.
    std::string home = homeTrashFolder();
    std::string probe = home;
    struct statx st {};
    auto examine = [&](const std::string& path) {
        return statx(AT_FDCWD, path.c_str(), AT_NO_AUTOMOUNT, STATX_INO | STATX_MNT_ID, &st) == 0;
    };
    while (!examine(probe) && probe != "/")
        probe = platform::parentFolder(probe);
    if (deviceOf(st) == device && (!(st.stx_mask & STATX_MNT_ID) || st.stx_mnt_id == mountId)) {
        const int madeErr = makeFolders(home);
        int trashFd = open(home.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (trashFd < 0) {
            const int err = errno == ENOENT && madeErr ? madeErr : errno;
            *reason =
                fmt::format("The Trash folder {} cannot be used ({}), so nothing was moved.", home, std::strerror(err));
            return std::nullopt;
        }
        std::string why;
        const char* failed = "files";
        can.filesFd_ = openOwnFolder(trashFd, "files", device, true, &why);
        if (can.filesFd_ >= 0) {
            failed = "info";
            can.infoFd_ = openOwnFolder(trashFd, "info", device, true, &why);
        }
        close(trashFd);
        if (can.filesFd_ < 0 || can.infoFd_ < 0) {
            *reason = fmt::format("The Trash folder {}/{} {}, so nothing was moved.", home, failed, why);
            return std::nullopt;
        }
        can.folder_ = home;
        return can;
    }

    // Another file system: its top folder is where the item's mount is
    // mounted, as the mount table says. A path walk could be led astray by a
    // linked folder on the way.
    auto mount = mountEntry(mountId);
    if (!mount) {
        *reason = "Corvalinth cannot tell which disk holds this (it is not in the list of mounted disks), so it "
                  "was not moved.";
        return std::nullopt;
    }
    // A bind mount of a folder of a file system is not that file system's
    // top folder: a trash made there would land inside the bound folder
    // (/var/lib/x/.Trash-0 for a bind of /var/lib/x), where no tool looks.
    if (isBindOfPart(*mount)) {
        const auto source = realLocation(mountId, mount->target);
        *reason = fmt::format("This is in a folder mounted at {} from {} on the same disk, and Corvalinth never "
                              "makes a Trash inside such a folder, so it was not moved.",
                              mount->target, source ? source->path : mount->root);
        return std::nullopt;
    }
    const std::string topdir = mount->target;
    if (!platform::isSameOrInside(itemPath, topdir) || itemPath == topdir) {
        *reason = "This is the top folder of a disk or volume of its own, so it cannot be moved to the Trash. "
                  "Nothing was moved.";
        return std::nullopt;
    }
    int topFd = open(topdir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (topFd < 0) {
        *reason = fmt::format("The disk that holds this has no usable Trash ({}), so it was not moved.",
                              std::strerror(errno));
        return std::nullopt;
    }
    // The folder found there must be that mount's own top (not one mounted
    // over it since), on the item's device: a btrfs subvolume inside the
    // mount has a device of its own and no trash may be made for it there.
    struct statx top {};
    if (statx(topFd, "", AT_EMPTY_PATH, STATX_INO | STATX_MNT_ID, &top) != 0 || deviceOf(top) != device
        || ((top.stx_mask & STATX_MNT_ID) && top.stx_mnt_id != mountId)) {
        close(topFd);
        *reason = "This is the top folder of a disk or volume of its own, so it cannot be moved to the Trash. "
                  "Nothing was moved.";
        return std::nullopt;
    }
    std::string uidText = std::to_string(uid);
    // $topdir/.Trash/$uid, when .Trash is a real folder with the sticky bit.
    auto shared = statNoFollow(topFd, ".Trash");
    if (shared && S_ISDIR(shared->stx_mode) && (shared->stx_mode & S_ISVTX) && deviceOf(*shared) == device) {
        int sharedFd = openat(topFd, ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sharedFd >= 0) {
            int userFd = openOwnFolder(sharedFd, uidText.c_str(), device, true);
            if (userFd >= 0) {
                can.filesFd_ = openOwnFolder(userFd, "files", device, true);
                can.infoFd_ = openOwnFolder(userFd, "info", device, true);
                close(userFd);
            }
            close(sharedFd);
        }
        if (can.filesFd_ >= 0 && can.infoFd_ >= 0) {
            close(topFd);
            can.folder_ = (topdir == "/" ? "" : topdir) + "/.Trash/" + uidText;
            can.topdir_ = topdir;
            return can;
        }
        can = TrashCan();
    }
    // Else $topdir/.Trash-$uid, ours and not a link.
    std::string own = ".Trash-" + uidText;
    std::string why;
    std::string failed = own;
    int ownFd = openOwnFolder(topFd, own.c_str(), device, true, &why);
    if (ownFd >= 0) {
        failed = own + "/files";
        can.filesFd_ = openOwnFolder(ownFd, "files", device, true, &why);
        if (can.filesFd_ >= 0) {
            failed = own + "/info";
            can.infoFd_ = openOwnFolder(ownFd, "info", device, true, &why);
        }
        close(ownFd);
    }
    close(topFd);
    if (can.filesFd_ < 0 || can.infoFd_ < 0) {
        *reason = fmt::format("The disk that holds this has no usable Trash ({} {}), so it was not moved.",
                              platform::childPath(topdir, failed), why);
        return std::nullopt;
    }
    can.folder_ = (topdir == "/" ? "" : topdir) + "/" + own;
    can.topdir_ = topdir;
    return can;
}

int TrashCan::moveIn(int parentFd, const std::string& name, const std::string& originalPath, std::string* trashName)
{
    // Path= is absolute for the home trash and relative to the top folder
    // for a volume's own trash.
    std::string pathValue = originalPath;
    if (!topdir_.empty() && topdir_ != "/")
        pathValue = originalPath.substr(topdir_.size() + 1);
    else if (topdir_ == "/")
        pathValue = originalPath.substr(1);
    const std::string info = trashInfoText(pathValue, std::time(nullptr));

    for (int attempt = 0; attempt < 10000; ++attempt) {
        std::string candidate = candidateName(name, attempt);
        std::string infoName = candidate + ".trashinfo";
        int fd = openat(infoFd_, infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        bool written = writeAll(fd, info);
        int writeErrno = errno;
        if (close(fd) != 0 && written) {
            written = false;
            writeErrno = errno;
        }
        if (!written) {
            unlinkat(infoFd_, infoName.c_str(), 0);
            return writeErrno;
        }
        if (beforeRename)
            beforeRename(candidate);
        if (renameat2(parentFd, name.c_str(), filesFd_, candidate.c_str(), RENAME_NOREPLACE) == 0) {
            *trashName = candidate;
            return 0;
        }
        int renameErrno = errno;
        unlinkat(infoFd_, infoName.c_str(), 0);
        if (renameErrno == EEXIST || renameErrno == ENOTEMPTY)
            continue; // an orphan in files/ holds this name: try the next one
        return renameErrno;
    }
    return EEXIST;
}

namespace {

// True when the folder `dirFd` has an entry `name` (a link counts as one).
bool hasEntry(int dirFd, const std::string& name)
{
    struct stat st {};
    return fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

std::vector<std::string> entryNames(int dirFd)
{
    return listOpenFolder(dirFd).value_or(std::vector<std::string>{});
}

} // namespace

int TrashCan::removeOrphanInfo(std::time_t writtenBefore)
{
    if (infoFd_ < 0 || filesFd_ < 0)
        return 0;
    static constexpr std::string_view kSuffix = ".trashinfo";
    int removed = 0;
    for (const auto& infoName : entryNames(infoFd_)) {
        if (infoName.size() <= kSuffix.size()
            || infoName.compare(infoName.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
            continue;
        struct stat st {};
        if (fstatat(infoFd_, infoName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_mtime >= writtenBefore)
            continue;
        if (hasEntry(filesFd_, infoName.substr(0, infoName.size() - kSuffix.size())))
            continue;
        if (unlinkat(infoFd_, infoName.c_str(), 0) == 0)
            removed += 1;
    }
    return removed;
}

void TrashCan::dropVanishedDirectorySizes()
{
    if (filesFd_ < 0 || folder_.empty())
        return;
    int trashFd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (trashFd < 0)
        return;
    int fd = openat(trashFd, "directorysizes", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            close(fd);
        close(trashFd);
        return;
    }
    // A file over its cap is left as it is: tidying only part of it would
    // write back that part alone.
    const std::string where = folder_ + "/directorysizes";
    if (static_cast<std::uint64_t>(st.st_size) > kTrashDirectorySizesCap) {
        reportOverCap(where, kTrashDirectorySizesCap);
        close(fd);
        close(trashFd);
        return;
    }
    std::string text;
    char buffer[8192];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > kTrashDirectorySizesCap) {
            reportOverCap(where, kTrashDirectorySizesCap);
            n = -1;
            break;
        }
    }
    close(fd);
    if (n < 0) {
        close(trashFd);
        return;
    }
    // Each line is "size mtime percent-encoded-name".
    std::string kept;
    bool dropped = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const auto first = line.find(' ');
        const auto second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
        if (second != std::string::npos && !hasEntry(filesFd_, percentDecode(line.substr(second + 1)))) {
            dropped = true;
            continue;
        }
        if (!line.empty())
            kept += line + "\n";
    }
    if (dropped) {
        const std::string temporary = fmt::format("directorysizes.{}.tmp", getpid());
        int out = openat(trashFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out >= 0) {
            bool ok = writeAll(out, kept) && fsync(out) == 0;
            ok = close(out) == 0 && ok;
            if (!ok || renameat(trashFd, temporary.c_str(), trashFd, "directorysizes") != 0)
                unlinkat(trashFd, temporary.c_str(), 0);
        }
    }
    close(trashFd);
}

} // namespace corvalinth::platform
