#include "storage/trash.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <utility>

namespace corvalinth {

namespace {

constexpr unsigned kStatxMask = STATX_TYPE | STATX_NLINK | STATX_INO | STATX_BLOCKS;
constexpr int kStatxFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC;

std::string childPath(const std::string& folder, const char* name)
{
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

// Opens a folder for listing without following a link and, where the kernel
// lets us, without touching its access time.
int openFolder(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOATIME);
    if (fd < 0 && errno == EPERM)
        fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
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

    // One step of the walk: the item at `path`. Answers the subfolders to
    // walk next, in the order they were read.
    std::vector<std::string> step(const std::string& path)
    {
        std::vector<std::string> subfolders;
        counter += 1;
        if (counter % 64 == 0) {
            if (cancellable() && isCancelled()) {
                into.cancelled = true;
                return subfolders;
            }
            if (progress)
                progress(into.bytes);
        }
        if (into.cancelled)
            return subfolders;
        if (cancellable() && counter == 1 && isCancelled()) {
            into.cancelled = true;
            return subfolders;
        }

        struct statx st {};
        if (statx(AT_FDCWD, path.c_str(), kStatxFlags, kStatxMask, &st) != 0) {
            into.unreadable += 1;
            return subfolders;
        }
        if (!S_ISDIR(st.stx_mode)) {
            auto slash = path.rfind('/');
            std::string_view name = slash == std::string::npos ? std::string_view(path)
                                                               : std::string_view(path).substr(slash + 1);
            account(st, name, [&] { return path; });
            return subfolders;
        }

        int fd = openFolder(path);
        DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
        if (!dir) {
            if (fd >= 0)
                close(fd);
            into.unreadable += 1;
            return subfolders;
        }
        while (struct dirent* entry = readdir(dir)) {
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            struct statx child {};
            if (statx(fd, name, kStatxFlags, kStatxMask, &child) != 0) {
                into.unreadable += 1;
                continue;
            }
            counter += 1;
            if (cancellable() && counter % 64 == 0 && isCancelled()) {
                into.cancelled = true;
                break;
            }
            if (S_ISDIR(child.stx_mode))
                subfolders.push_back(childPath(path, name));
            else
                account(child, name, [&] { return childPath(path, name); });
        }
        closedir(dir);
        return subfolders;
    }

    void run(const std::string& path)
    {
        struct Frame {
            std::vector<std::string> paths;
            std::size_t next = 0;
        };
        std::vector<Frame> stack;
        stack.push_back(Frame{{path}, 0});
        while (!stack.empty()) {
            if (into.cancelled)
                break;
            if (stack.back().next == stack.back().paths.size()) {
                stack.pop_back();
                continue;
            }
            std::string current = std::move(stack.back().paths[stack.back().next++]);
            auto subfolders = step(current);
            if (!subfolders.empty())
                stack.push_back(Frame{std::move(subfolders), 0});
        }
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
