#pragma once

#include <cstdint>
#include <dirent.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

// Small read-only file-system helpers shared by the developer-cache finder,
// cache discovery and the review items. Folders are opened without touching
// their access times where the kernel lets us, so looking never leaves a mark.
namespace corvalinth::junkfs {

// Opens a folder for reading (O_NOATIME, retried without it on EPERM).
// Follows a final link only when `followLink` is true. -1 on failure.
int openFolder(const std::string& path, bool followLink);

// The same folder opened for readdir; null on failure. The caller closes it
// with closedir.
DIR* openFolderListing(const std::string& path, bool followLink);

// The entry names of a folder ("." and ".." left out), in the order the
// system returns them; none, with `*ok` false, when it cannot be listed.
std::vector<std::string> folderEntries(const std::string& path, bool* ok = nullptr);

// Status of the entry itself (links not followed).
std::optional<struct stat> statNoFollow(const std::string& path);

// Whether the path names a folder, following links (as a file manager's
// "exists and is a directory" question does).
bool isFolder(const std::string& path);

// Whole seconds of a status's modification time.
inline std::int64_t modifiedSeconds(const struct stat& st)
{
    return static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

// The last path component ("" for "/").
std::string lastComponent(const std::string& path);

} // namespace corvalinth::junkfs
