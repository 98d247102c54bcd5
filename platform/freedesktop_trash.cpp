#include "platform/freedesktop_trash.h"
#include "platform/path_text.h"

#include "platform/xdg_paths.h"

#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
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

std::uint64_t deviceOf(const struct statx& st) { return makedev(st.stx_dev_major, st.stx_dev_minor); }

// Creates `path` as a 0700 folder when it is missing (parents as needed).
void makeFolders(const std::string& path)
{
    if (path.empty() || path == "/")
        return;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0)
        return;
    makeFolders(platform::parentFolder(path));
    mkdir(path.c_str(), 0700);
}

// Opens a folder of ours for a trash can: a real folder (not a link), owned
// by us, on `device`.
int openOwnFolder(int dirFd, const char* name, std::uint64_t device, bool create)
{
    if (create)
        mkdirat(dirFd, name, 0700);
    int fd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    auto st = statNoFollow(fd, "");
    if (!st || st->stx_uid != geteuid() || deviceOf(*st) != device) {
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

std::string homeTrashFolder() { return joinPath(dataHome(), "Trash"); }
std::string homeTrashFilesFolder() { return joinPath(homeTrashFolder(), "files"); }
std::string homeTrashInfoFolder() { return joinPath(homeTrashFolder(), "info"); }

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

TrashCan::TrashCan(TrashCan&& other) noexcept { *this = std::move(other); }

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

std::optional<TrashCan> TrashCan::forItem(const std::string& itemPath, std::uint64_t device, std::string* reason)
{
    const uid_t uid = geteuid();
    TrashCan can;

    // The home trash, when the item lives on its file system. Where the home
    // trash does not exist yet, the nearest existing folder above it tells.
    std::string home = homeTrashFolder();
    std::string probe = home;
    struct stat st {};
    while (stat(probe.c_str(), &st) != 0 && probe != "/")
        probe = platform::parentFolder(probe);
    if (static_cast<std::uint64_t>(st.st_dev) == device) {
        makeFolders(home);
        int trashFd = open(home.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (trashFd >= 0) {
            can.filesFd_ = openOwnFolder(trashFd, "files", device, true);
            can.infoFd_ = openOwnFolder(trashFd, "info", device, true);
            close(trashFd);
        }
        if (can.filesFd_ < 0 || can.infoFd_ < 0) {
            *reason = fmt::format("The Trash folder {} cannot be used ({}), so nothing was moved.", home,
                                  std::strerror(errno));
            return std::nullopt;
        }
        can.folder_ = home;
        return can;
    }

    // Another file system: its top folder is the highest folder above the
    // item that is still on the item's device.
    std::string topdir = platform::parentFolder(itemPath);
    while (topdir != "/") {
        std::string up = platform::parentFolder(topdir);
        if (stat(up.c_str(), &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != device)
            break;
        topdir = up;
    }
    int topFd = open(topdir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (topFd < 0) {
        *reason = fmt::format("The disk that holds this has no usable Trash ({}), so it was not moved.",
                              std::strerror(errno));
        return std::nullopt;
    }
    // When the item is itself the top of its disk (a mount point or a btrfs
    // subvolume), the folder above it is on another one: no trash folder may
    // be made there.
    if (auto top = statNoFollow(topFd, ""); !top || deviceOf(*top) != device) {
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
    int ownFd = openOwnFolder(topFd, own.c_str(), device, true);
    int savedErrno = errno;
    if (ownFd >= 0) {
        can.filesFd_ = openOwnFolder(ownFd, "files", device, true);
        can.infoFd_ = openOwnFolder(ownFd, "info", device, true);
        savedErrno = errno;
        close(ownFd);
    }
    close(topFd);
    if (can.filesFd_ < 0 || can.infoFd_ < 0) {
        *reason = fmt::format("The disk that holds this has no usable Trash ({}), so it was not moved.",
                              std::strerror(savedErrno));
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

} // namespace corvalinth::platform
