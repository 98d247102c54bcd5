#include "platform/path_text.h"

namespace corvalinth::platform {

std::string baseName(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace corvalinth::platform
