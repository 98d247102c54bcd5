#include "storage/trash/trash.h"

#include "platform/freedesktop_trash.h"
#include "platform/session_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvalinth {

void Trash::playMoveSound()
{
    platform::playTrashSound();
}

void Trash::revealInFinder()
{
    platform::openTrashInFileManager(platform::homeTrashFilesFolder(), {});
}

bool Trash::needsAdministrator(const std::string& rawPath)
{
    const std::string path = standardizedPath(rawPath);
    auto slash = path.rfind('/');
    const std::string parent = (slash == std::string::npos || slash == 0) ? "/" : path.substr(0, slash);

    // Renaming needs write and search permission on the folder holding it.
    if (faccessat(AT_FDCWD, parent.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return true;
    struct stat item {};
    struct stat holder {};
    if (lstat(path.c_str(), &item) != 0 || stat(parent.c_str(), &holder) != 0)
        return false;
    const uid_t uid = geteuid();
    // In a sticky folder only the owner of the item or of the folder may.
    if (uid != 0 && (holder.st_mode & S_ISVTX) && item.st_uid != uid && holder.st_uid != uid)
        return true;
    // A folder changes its ".." when it changes parent, so it must be
    // writable too; the user can grant that on a folder of their own.
    if (S_ISDIR(item.st_mode) && item.st_uid != uid
        && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        return true;
    return false;
}

} // namespace corvalinth
