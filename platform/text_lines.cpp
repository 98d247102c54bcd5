/*
 * Splits and trims text as views into the caller's memory, copying no characters.
 */
#include "platform/text_lines.h"

namespace corvalinth::platform {

std::vector<std::string_view> textLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        // For "a\n\nb\n" start goes 0, 2, 3, 5 and stops at the size, giving "a", "" and "b"; an
        // unended last line steps one past it.
        start = end + 1;
    }
    return lines;
}

std::string_view trimmedBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace corvalinth::platform
