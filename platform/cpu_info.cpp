/*
 * Picks a readable processor name out of the kernel's cpuinfo text and adds the machine name from
 * uname. Either source may fail without spoiling the other.
 */
#include "platform/cpu_info.h"

#include "platform/text_lines.h"
#include "platform/whole_file.h"

#include <array>
#include <sys/utsname.h>

namespace corvalinth::platform {

std::string processorModel(std::string_view cpuinfo)
{
    // In order of preference; the first line of the best key wins.
    static constexpr std::array<std::string_view, 5> keys = {"model name", "Hardware", "cpu model", "Model", "cpu"};
    std::array<std::string, keys.size()> found;
    for (std::string_view line : textLines(cpuinfo)) {
        // Split at the first colon, so a value may contain more of them.
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view key = trimmedBlanks(line.substr(0, colon));
        std::string_view value = trimmedBlanks(line.substr(colon + 1));
        // Filled slots are kept, so later processors change nothing. Case matters: x86 also has a
        // numeric "model" line, which must not pass for "Model".
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (key == keys[i] && found[i].empty() && !value.empty())
                found[i] = std::string(value);
    }
    for (const auto& value : found)
        if (!value.empty())
            return value;
    return {};
}

std::string processorName()
{
    std::string model = processorModel(readWholeFile("/proc/cpuinfo", kSystemTextCap).value_or(""));
    utsname names{};
    std::string machine = uname(&names) == 0 ? names.machine : "";
    if (model.empty())
        return machine.empty() ? "unknown" : machine;
    return machine.empty() ? model : model + " (" + machine + ")";
}

} // namespace corvalinth::platform
