#include "storage/trash/trash.h"
#include "platform/path_text.h"

#include "platform/mount_table.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <utility>

namespace corvalinth {

namespace {

constexpr unsigned kStatxMask = STATX_TYPE | STATX_NLINK | STATX_INO | STATX_BLOCKS | STATX_MNT_ID;
constexpr int kStatxFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC;

// Opens a folder for listing without following a link and, where the kernel
// lets us, without touching its access time.
int openFolder(int at, const char* entry)
{
    int fd = openat(at, entry, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOATIME);
    if (fd < 0 && errno == EPERM)
        fd = openat(at, entry, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return fd;
}

struct Walker {
    bool collectLicences;
    int licenceLimit;
    const std::function<bool()>& isCancelled;
    const std::function<void(std::int64_t)>& progress;
    int& counter;
    Trash::SeenSet& seen;
    Trash::Measurement& into;

    bool cancellable() const { return static_cast<bool>(isCancelled); }

    // Accounts one non-folder entry. `path` is built only when a licence
    // candidate needs it.
    template <typename PathOf>
    void account(const struct statx& st, std::string_view name, PathOf&& pathOf)
    {
        if (st.stx_nlink >= 2) {
            Trash::FileID id{makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino};
            if (!seen.insert(id).second) {
                into.hardLinked += 1;
                return;
            }
        }
        into.bytes += static_cast<std::int64_t>(st.stx_blocks) * 512;
        if (collectLicences && static_cast<int>(into.licences.size()) < licenceLimit
            && Trash::looksLikeLicence(name)) {
            std::string path = pathOf();
            if (!Trash::isBuildIntermediate(path))
                into.licences.push_back(std::move(path));
        }
    }

    // A folder whose subfolders are still to be walked; they are always
    // reached relative to an open handle of it, which is cheaper than
    // resolving full paths and works for paths longer than the kernel
    // accepts in one piece. The first frames keep their handle; deeper ones
    // (past the limit) hold one only while they are the deepest, and reopen
    // it one name at a time from the deepest kept handle when the walk
    // comes back to them, so open handles stay bounded at any depth.
    struct Frame {
        int fd = -1;
        std::string name; // the entry name in the folder above
        std::string path;
        std::vector<std::string> names;
        std::size_t next = 0;
        bool kept = false; // holds its handle for as long as it is on the stack
    };
    static constexpr std::size_t kOpenFolderLimit = 256;

    // One step of the walk: the item `name` of the folder `dirFd` (or the
    // full `path` when there is no open folder). Answers the frame of its
    // subfolders when it is a folder that has some.
    std::optional<Frame> step(int dirFd, const std::string& name, const std::string& path, bool keepOpen)
    {
        counter += 1;
        if (counter % 64 == 0) {
            if (cancellable() && isCancelled()) {
                into.cancelled = true;
                return std::nullopt;
            }
            if (progress)
                progress(into.bytes);
        }
        if (into.cancelled)
            return std::nullopt;
        if (cancellable() && counter == 1 && isCancelled()) {
            into.cancelled = true;
            return std::nullopt;
        }

        const int at = dirFd >= 0 ? dirFd : AT_FDCWD;
        const char* entry = dirFd >= 0 ? name.c_str() : path.c_str();
        struct statx st {};
        if (statx(at, entry, kStatxFlags, kStatxMask, &st) != 0) {
            if (errno != ENOENT || dirFd < 0) // deleted since it was listed: gone, not unreadable
                into.unreadable += 1;
            return std::nullopt;
        }
        if (!S_ISDIR(st.stx_mode)) {
            auto slash = path.rfind('/');
            std::string_view last = slash == std::string::npos ? std::string_view(path)
                                                               : std::string_view(path).substr(slash + 1);
            account(st, last, [&] { return path; });
            return std::nullopt;
        }

        int fd = openFolder(at, entry);
        int listing = fd >= 0 ? fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
        DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
        if (!dir) {
            if (listing >= 0)
                close(listing);
            if (fd >= 0)
                close(fd);
            into.unreadable += 1;
            return std::nullopt;
        }
        Frame frame{-1, name, path, {}, 0, keepOpen};
        while (struct dirent* child = readdir(dir)) {
            const char* childName = child->d_name;
            if (std::strcmp(childName, ".") == 0 || std::strcmp(childName, "..") == 0)
                continue;
            struct statx cst {};
            if (statx(fd, childName, kStatxFlags, kStatxMask, &cst) != 0) {
                if (errno != ENOENT)
                    into.unreadable += 1;
                continue;
            }
            counter += 1;
            if (cancellable() && counter % 64 == 0 && isCancelled()) {
                into.cancelled = true;
                break;
            }
            // What is mounted below the item (another disk, or a bind mount
            // of part of this one) is not the item's: it neither moves nor
            // goes when the item does.
            if (platform::isMountRoot(cst, st))
                continue;
            if (S_ISDIR(cst.stx_mode))
                frame.names.emplace_back(childName);
            else
                account(cst, childName, [&] { return platform::childPath(path, childName); });
        }
        closedir(dir);
        if (frame.names.empty() || into.cancelled) {
            close(fd);
            return std::nullopt;
        }
        frame.fd = fd;
        return frame;
    }

    // Gives the deepest frame its handle back: from the nearest frame that
    // holds one, one name at a time, never through a link.
    static bool reopen(std::vector<Frame>& stack)
    {
        std::size_t from = stack.size() - 1;
        while (from > 0 && stack[from].fd < 0)
            --from;
        if (stack[from].fd < 0)
            return false;
        int fd = stack[from].fd;
        for (std::size_t i = from + 1; i < stack.size(); ++i) {
            int next = openat(fd, stack[i].name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd != stack[from].fd)
                close(fd);
            if (next < 0)
                return false;
            fd = next;
        }
        stack.back().fd = fd;
        return true;
    }

    void run(const std::string& path)
    {
        std::vector<Frame> stack;
        auto first = step(-1, path, path, true);
        if (first)
            stack.push_back(std::move(*first));
        while (!stack.empty() && !into.cancelled) {
            Frame& top = stack.back();
            if (top.next == top.names.size()) {
                if (top.fd >= 0)
                    close(top.fd);
                stack.pop_back();
                continue;
            }
            if (top.fd < 0 && !reopen(stack)) {
                into.unreadable += 1; // moved or replaced while it was being walked
                stack.pop_back();
                continue;
            }
            const std::string& name = top.names[top.next++];
            std::string full = platform::childPath(top.path, name.c_str());
            auto frame = step(top.fd, name, full, stack.size() < kOpenFolderLimit);
            if (!frame)
                continue;
            // Past the limit only the deepest frame holds a handle.
            if (!frame->kept && !top.kept && top.fd >= 0) {
                close(top.fd);
                top.fd = -1;
            }
            stack.push_back(std::move(*frame));
        }
        for (auto& frame : stack)
            if (frame.fd >= 0)
                close(frame.fd);
    }
};

} // namespace

void Trash::walk(const std::string& path, bool collectLicences, int licenceLimit,
                 const std::function<bool()>& isCancelled,
                 const std::function<void(std::int64_t)>& progress,
                 int& counter, SeenSet& seen, Measurement& into)
{
    Walker walker{collectLicences, licenceLimit, isCancelled, progress, counter, seen, into};
    walker.run(path);
}

Trash::Measurement Trash::measureItem(const std::string& path, bool collectLicences,
                                      std::function<bool()> isCancelled,
                                      std::function<void(std::int64_t)> progress)
{
    Measurement measurement;
    int counter = 0;
    SeenSet seen;
    auto before = FileIdentity::of(path);
    walk(path, collectLicences, 4, isCancelled, progress, counter, seen, measurement);
    auto after = FileIdentity::of(path);
    if (before && after && *before == *after)
        measurement.identity = before;
    return measurement;
}

std::int64_t Trash::measure(const std::string& path)
{
    Measurement measurement;
    int counter = 0;
    SeenSet seen;
    walk(path, false, 4, {}, {}, counter, seen, measurement);
    return measurement.bytes;
}

} // namespace corvalinth
