#include "platform/folder_listing.h"

#include <dirent.h>

namespace corvalinth::platform {

std::optional<std::vector<std::string>> listFolder(const std::string& path)
{
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return std::nullopt;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    }
    ::closedir(dir);
    return names;
}

} // namespace corvalinth::platform
