/*
 * Lowers ASCII letters in a copy, byte by byte; bytes of multi-byte UTF-8 characters pass
 * untouched.
 */
#include "platform/ascii_text.h"

namespace corvalinth::platform {

std::string asciiLowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace corvalinth::platform
