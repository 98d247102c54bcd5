/*
 * Holds the chain of folders a walk has entered and gives a folder its handle back when the walk
 * climbs to it. Pushing records device and inode from the descriptor itself, and popping compares
 * a reopened handle against that record. Frame descriptors are closed here; the holder's is only
 * borrowed and must outlive any reopening by name.
 */
#include "storage/trash/folder_stack.h"

#include "platform/path_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace corvalinth {

namespace {

bool identityOf(int fd, std::uint64_t& device, std::uint64_t& inode)
{
    struct statx st {};
    if (statx(fd, "", AT_EMPTY_PATH, STATX_INO, &st) != 0)
        return false;
    device = makedev(st.stx_dev_major, st.stx_dev_minor);
    inode = st.stx_ino;
    return true;
}

// `fd` when it is the folder `frame` was entered as; else -1 (and `fd` closed).
int checked(int fd, const FolderFrame& frame)
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    if (fd >= 0 && identityOf(fd, device, inode) && device == frame.device && inode == frame.inode)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

} // namespace

FolderStack::~FolderStack()
{
    for (auto& frame : frames_)
        if (frame.fd >= 0)
            close(frame.fd);
}

bool FolderStack::push(FolderFrame frame)
{
    if (!identityOf(frame.fd, frame.device, frame.inode)) {
        close(frame.fd);
        return false;
    }
    // Pushing folder 257 finds 256 frames and closes the handle at index 255, so indexes 0 to 254
    // stay open.
    if (frames_.size() >= kKeptLevels && frames_.back().fd >= 0) {
        close(frames_.back().fd);
        frames_.back().fd = -1;
    }
    frames_.push_back(std::move(frame));
    return true;
}

bool FolderStack::pop()
{
    FolderFrame left = std::move(frames_.back());
    frames_.pop_back();
    bool reached = true;
    if (!frames_.empty() && frames_.back().fd < 0) {
        // The ".." lookup starts from the folder just left, so that one is closed last. It has no
        // handle itself if an earlier pop failed; then only the names are tried.
        int up = left.fd >= 0 ? checked(openat(left.fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC), frames_.back()) : -1;
        if (up < 0)
            up = checked(reopenByNames(), frames_.back());
        frames_.back().fd = up;
        reached = up >= 0;
    }
    if (left.fd >= 0)
        close(left.fd);
    return reached;
}

int FolderStack::reopenByNames() const
{
    std::size_t from = frames_.size() - 1;
    while (from > 0 && frames_[from].fd < 0)
        --from;
    int fd = frames_[from].fd >= 0 ? frames_[from].fd : holderFd_;
    const std::size_t first = frames_[from].fd >= 0 ? from + 1 : 0;
    // Tracks only handles opened in this loop; the starting one belongs to a frame or to the
    // holder's owner and must not be closed.
    int owned = -1;
    for (std::size_t i = first; i < frames_.size(); ++i) {
        int next = openat(fd, frames_[i].name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (owned >= 0)
            close(owned);
        if (next < 0)
            return -1;
        fd = owned = next;
    }
    return owned;
}

std::string FolderStack::pathOfTop(const std::string& itemPath) const
{
    std::string path = itemPath;
    // Frame 0 is the item, which itemPath already covers, so names are added from index 1.
    for (std::size_t i = 1; i < frames_.size(); ++i) {
        if (path.empty() || path.back() != '/')
            path += '/';
        path += frames_[i].name;
    }
    return path;
}

std::string FolderStack::pathInTop(const std::string& itemPath, const std::string& name) const
{
    return platform::childPath(pathOfTop(itemPath), name);
}

} // namespace corvalinth
