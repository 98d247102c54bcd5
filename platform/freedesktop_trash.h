#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// The trash cans of the freedesktop.org Trash specification: the home trash
// ($XDG_DATA_HOME/Trash) and, for items on another file system, that file
// system's $topdir/.Trash/$uid or $topdir/.Trash-$uid. Moving into a can is
// a rename on file descriptors that never overwrites anything.
namespace corvalinth::platform {

// $XDG_DATA_HOME/Trash, and its files/ and info/ folders.
std::string homeTrashFolder();
std::string homeTrashFilesFolder();
std::string homeTrashInfoFolder();

// Percent-encodes the raw bytes of a path for a .trashinfo "Path=" line
// ("/" and the unreserved characters stay as they are).
std::string percentEncodePath(std::string_view bytes);
std::string percentDecode(std::string_view text);
// The whole .trashinfo document.
std::string trashInfoText(std::string_view pathValue, std::time_t deletedAt);

// An open trash can: the files/ and info/ folders as descriptors.
class TrashCan {
public:
    TrashCan() = default;
    TrashCan(TrashCan&& other) noexcept;
    TrashCan& operator=(TrashCan&& other) noexcept;
    TrashCan(const TrashCan&) = delete;
    TrashCan& operator=(const TrashCan&) = delete;
    ~TrashCan();

    // The can for an item at `itemPath` (no links on it; named through the
    // mount it is reached by) on `device`, in the mount `mountId`: the home
    // trash when it is on the same mount (created 0700 on first use), else
    // the can at the top folder of the item's file system, where its mount
    // (found in the mount table) shows that top. A bind mount of only a
    // folder of a file system has no can. Absent, with `reason` set, when no
    // usable can exists there.
    static std::optional<TrashCan> forItem(const std::string& itemPath, std::uint64_t device, std::uint64_t mountId,
                                           std::string* reason);
    // The home trash only if it already exists (`missing` tells when it
    // does not); for measuring and emptying.
    static std::optional<TrashCan> openHome(bool* missing, std::string* reason);

    int filesFd() const { return filesFd_; }
    int infoFd() const { return infoFd_; }
    const std::string& folder() const { return folder_; }
    const std::string& topdir() const { return topdir_; } // "" for the home trash
    bool isHome() const { return topdir_.empty(); }

    // Writes info/NAME.trashinfo (exclusively) and renames `name` of the
    // folder `parentFd` to files/NAME, where NAME is the item's own name or
    // the first free variant of it. Never replaces anything. Answers 0 and
    // the name used, or the errno of the rename (the info file is removed
    // again), or of the info file.
    int moveIn(int parentFd, const std::string& name, const std::string& originalPath, std::string* trashName);

    // For tests: called between writing an item's .trashinfo and renaming
    // the item into files/, with the item's name in the Trash.
    static inline void (*beforeRename)(const std::string& trashName) = nullptr;

    // Removes info/NAME.trashinfo files whose files/NAME is gone, written
    // before `writtenBefore` (a newer one may belong to an item another
    // program is moving in right now). Answers how many went.
    int removeOrphanInfo(std::time_t writtenBefore);
    // Drops the lines of the can's directorysizes cache whose entry is no
    // longer in files/ (the file is replaced whole, never edited in place).
    void dropVanishedDirectorySizes();

private:
    int filesFd_ = -1;
    int infoFd_ = -1;
    std::string folder_;
    std::string topdir_;
};

} // namespace corvalinth::platform
