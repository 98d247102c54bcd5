#pragma once

#include <string_view>
#include <vector>

namespace corvalinth::platform {

// The lines of a text, without their "\n" (a "\r" before it stays). A final
// "\n" ends the last line rather than starting an empty one; blank lines in
// between are kept. The views point into `text`.
std::vector<std::string_view> textLines(std::string_view text);

// `s` without the blanks and tabs at either end (and a "\r" at the end).
std::string_view trimmedBlanks(std::string_view s);

} // namespace corvalinth::platform
