#include "platform/whole_file.h"

#include <fstream>
#include <sstream>

namespace corvalinth::platform {

std::optional<std::string> readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace corvalinth::platform
