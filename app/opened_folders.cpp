/*
 * Finds the first path that is a folder on disk, following links and passing over empty, missing
 * and non-folder paths.
 */
#include "app/opened_folders.h"

#include <sys/stat.h>

namespace corvalinth::app {

std::optional<std::string> firstFolder(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        struct stat info {};
        if (!path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            return path;
    }
    return std::nullopt;
}

} // namespace corvalinth::app
