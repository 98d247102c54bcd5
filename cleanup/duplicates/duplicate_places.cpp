/*
 * Tells whether a file or folder belongs to a trash, in two ways. A path is judged by its text,
 * first as written and then with the links in its parent resolved. A folder met in a tree walk is
 * judged by its name and, for the home trash, by the device and inode that the constructor reads
 * once and keeps. Both ways share one test for per-volume names.
 */
#include "cleanup/duplicates/duplicate_finder.h"
#include "cleanup/duplicates/duplicate_places.h"
#include "platform/application_registry.h"
#include "platform/freedesktop_trash.h"
#include "platform/path_text.h"
#include "platform/program_folder.h"
#include "platform/resolved_path.h"
#include "platform/xdg_paths.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace corvalinth {

std::vector<std::string> DuplicateFinder::appManagedRoots(const std::string& home)
{
    return {home + "/Library/Containers/", home + "/Library/Group Containers/"};
}

bool DuplicateTrashFolders::isVolumeTrashName(std::string_view name)
{
    if (name == ".Trash")
        return true;
    constexpr std::string_view prefix = ".Trash-";
    // ".Trash-1000" leaves "1000" to check and passes; ".Trash-" alone is refused here, since the
    // loop below would find no wrong character in an empty rest.
    if (!name.starts_with(prefix) || name.size() == prefix.size())
        return false;
    for (char c : name.substr(prefix.size()))
        if (c < '0' || c > '9')
            return false;
    return true;
}

namespace {

// Any folder on the way named like a per-volume trash.
bool passesVolumeTrash(const std::string& path)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            return false; // the last piece is the item itself
        if (DuplicateTrashFolders::isVolumeTrashName(std::string_view(path).substr(start, slash - start)))
            return true;
        start = slash + 1;
    }
}

} // namespace

bool DuplicateFinder::isInsideTrash(const std::string& path)
{
    if (passesVolumeTrash(path))
        return true;
    const std::string homeTrash = platform::homeTrashFolder() + "/";
    if (path.starts_with(homeTrash))
        return true;
    const std::string realData = platform::resolvedPath(platform::dataHome());
    if (!realData.empty() && path.starts_with(platform::joinPath(realData, "Trash") + "/"))
        return true;
    // The path itself may be spelled through a link to the data folder or
    // into a per-volume trash.
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        // Only the parent is resolved, so a link in the last place counts by where it sits, not by
        // its target. The added slash makes the parent's own last folder count in
        // passesVolumeTrash, and a parent that resolves to nothing leaves just "/", which the size
        // test drops.
        const std::string realParent = platform::resolvedPath(path.substr(0, slash)) + "/";
        if (realParent.size() > 1
            && (realParent.starts_with(homeTrash) || passesVolumeTrash(realParent)
                || (!realData.empty() && realParent.starts_with(platform::joinPath(realData, "Trash") + "/"))))
            return true;
    }
    return false;
}

DuplicateTrashFolders::DuplicateTrashFolders()
{
    struct stat st {};
    // stat follows links, so a home trash that is a link is known by the folder it leads to.
    if (::stat(platform::homeTrashFolder().c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        haveHomeTrash_ = true;
        homeTrashDevice_ = st.st_dev;
        homeTrashInode_ = st.st_ino;
    }
}

bool DuplicateTrashFolders::isTrashFolder(const FileNode& folder) const
{
    const std::string_view name = folder.name();
    if (isVolumeTrashName(name))
        return true;
    if (!haveHomeTrash_ || name != "Trash")
        return false;
    struct stat st {};
    return ::lstat(folder.path().c_str(), &st) == 0 && st.st_dev == homeTrashDevice_ && st.st_ino == homeTrashInode_;
}

} // namespace corvalinth
