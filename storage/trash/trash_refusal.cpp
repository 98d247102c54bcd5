#include "storage/trash/trash.h"
#include "platform/resolved_path.h"
#include "platform/path_text.h"

#include "platform/freedesktop_trash.h"
#include "platform/mount_table.h"
#include "platform/xdg_paths.h"

#include <array>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace corvalinth {

namespace {

// ".Trash", ".Trash-1000" and ".Trash/1000": the top of a volume's trash.
bool isVolumeTrashName(const std::string& path)
{
    std::string name = platform::baseName(path);
    if (name == ".Trash")
        return true;
    if (name.rfind(".Trash-", 0) == 0 && name.size() > 7
        && name.find_first_not_of("0123456789", 7) == std::string::npos)
        return true;
    return platform::baseName(platform::parentFolder(path)) == ".Trash" && !name.empty()
           && name.find_first_not_of("0123456789") == std::string::npos;
}

// True when `path` lies inside a volume's trash (".Trash-1000/…" or
// ".Trash/1000/…"), judged by its components.
bool isInsideVolumeTrash(const std::string& path)
{
    const auto parts = platform::splitNonEmpty(path, '/');
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.rfind(".Trash-", 0) == 0 && part.size() > 7
            && part.find_first_not_of("0123456789", 7) == std::string::npos)
            return true;
        if (part == ".Trash" && i + 2 < parts.size() && !parts[i + 1].empty()
            && parts[i + 1].find_first_not_of("0123456789") == std::string::npos)
            return true;
    }
    return false;
}

// True when both name the same entry on disk: `path` itself (a link is not
// followed) and the folder `folder` (followed, as a trash folder is used).
bool sameEntry(const std::string& path, const std::string& folder)
{
    struct stat a {};
    struct stat b {};
    return lstat(path.c_str(), &a) == 0 && stat(folder.c_str(), &b) == 0 && a.st_dev == b.st_dev
           && a.st_ino == b.st_ino;
}

std::string ownExecutable()
{
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

} // namespace

std::string Trash::standardizedPath(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return path;
    std::vector<std::string> parts;
    std::size_t start = 1;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::string out;
    for (const auto& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

std::optional<std::string> Trash::refusal(const std::string& rawPath)
{
    const std::string path = standardizedPath(rawPath);
    const std::string home = standardizedPath(platform::homeFolder());
    const std::string trash = standardizedPath(platform::homeTrashFolder());

    // 1. Folders the system needs, refused only as themselves: what lies
    //    inside them (a home, a mounted volume) is the user's.
    static constexpr std::array<const char*, 9> kExact = {"/",      "/home", "/root",      "/opt", "/srv",
                                                          "/media", "/mnt",  "/run/media", "/tmp"};
    for (const char* exact : kExact)
        if (path == exact)
            return path + " is a folder the system needs";
    // The home trash and its folders, judged by where they really are: the
    // home path may pass through a link and the item be named by its real
    // path (or the other way round).
    const std::string realTrash = platform::resolvedPath(trash);
    // Where the Trash and the home really are when they lie on a bind mount
    // of a folder (a home bound from /var/home/u, say): items are judged
    // there too.
    const auto trashLocation = platform::realLocationOf(trash);
    const auto homeLocation = platform::realLocationOf(home);
    for (const std::string& folder : {trash, trash + "/files", trash + "/info"}) {
        if (path == folder || sameEntry(path, folder))
            return path + " is a folder the system needs";
    }
    if (path == home || isVolumeTrashName(path)
        || ((platform::baseName(path) == "files" || platform::baseName(path) == "info")
            && isVolumeTrashName(platform::parentFolder(path))))
        return path + " is a folder the system needs";
    // Anything already in a trash: moving it again would only lose where it
    // came from.
    if (platform::isSameOrInside(path, trash) || (!realTrash.empty() && platform::isSameOrInside(path, realTrash))
        || (trashLocation && platform::isSameOrInside(path, trashLocation->path)) || isInsideVolumeTrash(path))
        return std::string(kAlreadyInTrash);
    if (const std::string realParent = platform::resolvedPath(platform::parentFolder(path));
        !realParent.empty() && !realTrash.empty()
        && platform::isSameOrInside(platform::childPath(realParent, platform::baseName(path)), realTrash))
        return std::string(kAlreadyInTrash);
    // A user's own folder of removable volumes (/run/media/USER).
    if (platform::parentFolder(path) == "/run/media")
        return path + " is a folder the system needs";

    // 2. Trees the operating system owns, named by their root. A home folder
    //    may itself lie in one (/var/home on image-based systems, where /home
    //    links there): what is inside the home is the user's all the same.
    //    Only a home strictly below the tree's root earns that: a home at "/"
    //    (service accounts, minimal containers) or at a tree's root (/usr)
    //    would otherwise hand the whole system to the user.
    const std::string realHome = platform::resolvedPath(home);
    if ((!realHome.empty() && path == realHome) || (homeLocation && path == homeLocation->path))
        return path + " is a folder the system needs";
    std::vector<std::string> homes{home};
    if (!realHome.empty())
        homes.push_back(realHome);
    if (homeLocation)
        homes.push_back(homeLocation->path);
    auto insideHomeBelow = [&](const std::string& root) {
        for (const std::string& h : homes)
            if (h != root && platform::isSameOrInside(h, root) && platform::isSameOrInside(path, h))
                return true;
        return false;
    };
    static constexpr std::array<const char*, 12> kSystemRoots = {
        "/boot", "/etc", "/usr", "/bin", "/sbin", "/proc", "/sys", "/dev", "/snap", "/var", "/lost+found", "/run"};
    for (const char* root : kSystemRoots) {
        // Removable volumes are mounted below /run/media and are the user's.
        if (std::string(root) == "/run" && platform::isSameOrInside(path, "/run/media"))
            continue;
        if (platform::isSameOrInside(path, root) && !insideHomeBelow(root))
            return std::string(root) + " belongs to the operating system";
    }
    // /lib, /lib32, /lib64, /libx32 and any other top-level /lib* tree.
    if (path.rfind("/lib", 0) == 0) {
        std::string top = path.substr(0, path.find('/', 1));
        if (!insideHomeBelow(top))
            return top + " belongs to the operating system";
    }
    // Flatpak and Snap installations of the user.
    for (const std::string& install : {platform::joinPath(platform::dataHome(), "flatpak")}) {
        std::string root = standardizedPath(install);
        if (platform::isSameOrInside(path, root))
            return root + " belongs to the operating system";
    }

    // 3. The program itself (its executable, or the AppImage it runs from).
    std::string self = ownExecutable();
    if (!self.empty() && platform::isSameOrInside(path, standardizedPath(self)))
        return std::string(kCannotMoveItself);
    if (const char* appImage = std::getenv("APPIMAGE"); appImage && *appImage == '/')
        if (platform::isSameOrInside(path, standardizedPath(appImage)))
            return std::string(kCannotMoveItself);
    return std::nullopt;
}

} // namespace corvalinth
