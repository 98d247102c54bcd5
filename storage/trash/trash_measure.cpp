#include "storage/trash/trash.h"
#include "platform/path_text.h"

#include "platform/mount_table.h"
#include "storage/trash/folder_stack.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <unordered_map>
#include <optional>
#include <utility>

namespace corvalinth {

namespace {

constexpr unsigned kStatxMask =
    STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_BLOCKS | STATX_SIZE | STATX_MNT_ID | STATX_UID;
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
    const Trash::FolderObserver& observer;
    const uid_t user = geteuid();
    std::vector<Trash::ListedEntry> listed{}; // the folder being listed, when observed
    // Files with more than one link met in this walk: how many of their
    // links were inside, so the ones with links left outside are known at
    // the end.
    struct Links {
        std::uint32_t total = 0;
        std::uint32_t inside = 0;
        std::int64_t bytes = 0;
    };
    std::unordered_map<Trash::FileID, Links, Trash::FileIDHash> links;

    void noteOwner(const struct statx& st)
    {
        if (!into.otherOwner && (st.stx_mask & STATX_UID) && st.stx_uid != user)
            into.otherOwner = st.stx_uid;
    }

    bool cancellable() const { return static_cast<bool>(isCancelled); }

    // Accounts one non-folder entry. `path` is built only when a licence
    // candidate needs it.
    template <typename PathOf>
    void account(const struct statx& st, std::string_view name, PathOf&& pathOf)
    {
        noteOwner(st);
        const auto allocated = static_cast<std::int64_t>(st.stx_blocks) * 512;
        if (st.stx_nlink >= 2) {
            Trash::FileID id{makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino};
            Links& seenLinks = links[id];
            seenLinks.total = st.stx_nlink;
            seenLinks.inside += 1;
            if (!seen.insert(id).second) {
                into.hardLinked += 1;
                return;
            }
            seenLinks.bytes = allocated;
        }
        into.bytes += allocated;
        if (collectLicences && static_cast<int>(into.licences.size()) < licenceLimit && Trash::looksLikeLicence(name)) {
            std::string path = pathOf();
            if (!Trash::isBuildIntermediate(path))
                into.licences.push_back(std::move(path));
        }
    }

    static Trash::ListedEntry listedEntry(std::string name, const struct statx& st)
    {
        return {std::move(name), st.stx_mode, static_cast<std::int64_t>(st.stx_size)};
    }

    // One step of the walk: the entry `name` of the folder `dirFd` (for the
    // item itself, AT_FDCWD and its path), `depth` folders below the item.
    // Answers the frame of its subfolders when it is a folder that has some;
    // `pathOf` spells out its path, which only a licence candidate needs.
    template <typename PathOf>
    std::optional<FolderFrame> step(int dirFd, const std::string& name, bool isItem, int depth, PathOf&& pathOf)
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

        struct statx st {};
        if (statx(dirFd, name.c_str(), kStatxFlags, kStatxMask, &st) != 0) {
            if (errno != ENOENT || isItem) // deleted since it was listed: gone, not unreadable
                into.unreadable += 1;
            return std::nullopt;
        }
        if (S_ISDIR(st.stx_mode))
            noteOwner(st);
        if (!S_ISDIR(st.stx_mode)) {
            auto slash = name.rfind('/');
            std::string_view last =
                slash == std::string::npos ? std::string_view(name) : std::string_view(name).substr(slash + 1);
            account(st, last, pathOf);
            if (isItem && observer) {
                listed.assign(1, listedEntry(name, st));
                observer({AT_FDCWD, 0, {}, listed});
            }
            return std::nullopt;
        }

        int fd = openFolder(dirFd, name.c_str());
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
        FolderFrame frame{-1, isItem ? std::string() : name, {}, 0};
        listed.clear();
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
            if (observer)
                listed.push_back(listedEntry(childName, cst));
            if (S_ISDIR(cst.stx_mode)) {
                noteOwner(cst);
                frame.subfolders.emplace_back(childName);
            } else
                account(cst, childName, [&] { return platform::childPath(pathOf(), childName); });
        }
        closedir(dir);
        if (observer && !into.cancelled)
            observer({fd, depth, name, listed});
        if (frame.subfolders.empty() || into.cancelled) {
            close(fd);
            return std::nullopt;
        }
        frame.fd = fd;
        return frame;
    }

    // Iterative, on descriptors bounded at any depth (FolderStack): the
    // subfolders are reached relative to an open handle of their folder,
    // which is cheaper than resolving full paths and works for paths longer
    // than the kernel accepts in one piece.
    void run(const std::string& path)
    {
        FolderStack stack(AT_FDCWD);
        if (auto first = step(AT_FDCWD, path, true, 0, [&] { return path; }))
            if (!stack.push(std::move(*first)))
                into.unreadable += 1;
        while (!stack.empty() && !into.cancelled) {
            FolderFrame& top = stack.top();
            if (top.done()) {
                // A folder that cannot be reached again (moved or replaced
                // while it was being walked) is left, with what is below it.
                bool reached = stack.pop();
                while (!reached && !stack.empty()) {
                    into.unreadable += 1;
                    reached = stack.pop();
                }
                continue;
            }
            const std::string name = top.subfolders[top.next++];
            const int depth = static_cast<int>(stack.depth());
            auto frame = step(top.fd, name, false, depth, [&] { return stack.pathInTop(path, name); });
            if (frame && !stack.push(std::move(*frame)))
                into.unreadable += 1;
        }
        for (const auto& [id, seenLinks] : links)
            if (seenLinks.inside < seenLinks.total)
                into.linkedOutside += seenLinks.bytes;
    }
};

} // namespace

void Trash::walk(const std::string& path, bool collectLicences, int licenceLimit,
                 const std::function<bool()>& isCancelled, const std::function<void(std::int64_t)>& progress,
                 int& counter, SeenSet& seen, Measurement& into, const FolderObserver& observer)
{
    Walker walker{collectLicences, licenceLimit, isCancelled, progress, counter, seen, into, observer};
    walker.run(path);
}

Trash::Measurement Trash::measureItem(const std::string& path, bool collectLicences, std::function<bool()> isCancelled,
                                      std::function<void(std::int64_t)> progress, const FolderObserver& observer)
{
    Measurement measurement;
    int counter = 0;
    SeenSet seen;
    auto before = FileIdentity::of(path);
    walk(path, collectLicences, 4, isCancelled, progress, counter, seen, measurement, observer);
    auto after = FileIdentity::of(path);
    if (before && after && *before == *after)
        measurement.identity = before;
    return measurement;
}

std::optional<unsigned> Trash::anotherUsersEntry(const std::string& path)
{
    Measurement measurement;
    int counter = 0;
    SeenSet seen;
    // The first such entry settles it: the walk stops there.
    const std::function<bool()> found = [&measurement] { return measurement.otherOwner.has_value(); };
    walk(path, false, 0, found, {}, counter, seen, measurement);
    return measurement.otherOwner;
}

std::int64_t Trash::measure(const std::string& path)
{
    Measurement measurement;
    int counter = 0;
    SeenSet seen;
    walk(path, false, 4, {}, {}, counter, seen, measurement);
    return measurement.freeable();
}

} // namespace corvalinth
