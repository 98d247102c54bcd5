/*
 * Finds the first reason why a measured folder could not be moved and returns it as the text for
 * its row. Ownership comes from the measurement already taken, mounts on and below the folder are
 * looked up next, and the Trash's own refusal is asked last.
 */
#include "cleanup/junk/junk_move_limits.h"

#include "platform/mount_table.h"
#include "platform/path_text.h"
#include "platform/resolved_path.h"
#include "platform/user_accounts.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace corvalinth {

namespace {

constexpr unsigned kMask = STATX_TYPE | STATX_INO | STATX_MNT_ID;
// A link is examined as itself, and looking at a path does not set off an automount.
constexpr int kFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;

// A disk (or a bind mount of part of one) mounted on the folder itself.
bool isMountedOn(const std::string& path)
{
    struct statx item {}, holder {};
    // When either status cannot be read the answer is "not mounted", which leaves the decision to
    // the later checks.
    if (statx(AT_FDCWD, path.c_str(), kFlags, kMask, &item) != 0)
        return false;
    const std::string parent = platform::parentFolder(path);
    if (statx(AT_FDCWD, parent.c_str(), kFlags, kMask, &holder) != 0)
        return false;
    return platform::isMountRoot(item, holder);
}

} // namespace

std::string otherUserReason(unsigned uid)
{
    return "This belongs to another user (" + platform::userName(uid) + "), so it is not offered for removal.";
}

std::string mountedInsideReason(const std::string& mountPoint)
{
    return "A disk or folder is mounted inside this folder, at " + mountPoint
           + ", so it cannot be moved to the Trash.";
}

std::optional<std::string> junkHoldReason(const std::string& path, const Trash::Measurement& m)
{
    if (m.otherOwner && platform::isAnotherUser(*m.otherOwner))
        return otherUserReason(*m.otherOwner);
    if (isMountedOn(path))
        return std::string(kMountedOnReason);
    // The mount lookup needs the path with its links resolved. A path that does not resolve skips
    // this step but still meets the Trash check below.
    const std::string real = platform::resolvedPath(path);
    if (!real.empty()) {
        auto mounts = platform::mountPointsWithin(real);
        // An unreadable mount table is not the same as an empty one: it holds the folder back
        // instead of letting it through.
        if (!mounts)
            return std::string(kNoMountTableReason);
        if (!mounts->empty())
            return mountedInsideReason(mounts->front());
    }
    if (auto refused = Trash::refusal(path))
        return refused;
    return std::nullopt;
}

} // namespace corvalinth
