/*
 * Turns a path into its real absolute form through realpath, copying the C string before freeing
 * it.
 */
#include "platform/resolved_path.h"

#include <cstdlib>

namespace corvalinth::platform {

std::string resolvedPath(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string out = resolved;
    std::free(resolved);
    return out;
}

} // namespace corvalinth::platform
