/*
 * Words the lines that name what a removal moved, formats sizes, and decides whether an outcome is
 * worth a receipt. It keeps no state of its own.
 */
#include "screens/cleanup/common/cleanup_text.h"
#include "platform/path_text.h"

#include "storage/format/size_format.h"

namespace corvalinth::screens::cleanup::common {

std::string sizeText(std::int64_t bytes)
{
    return formatBytes(bytes);
}

bool showsReceipt(const std::optional<Trash::Outcome>& outcome)
{
    return outcome && (!outcome->moved.empty() || !outcome->failed.empty() || outcome->enumerationError.has_value());
}

} // namespace corvalinth::screens::cleanup::common

namespace corvalinth::screens::cleanup::common {

std::vector<std::string> movedLines(const std::vector<std::string>& moved,
                                    const std::map<std::string, std::string>& namesByPath, const std::string& home,
                                    std::size_t limit)
{
    std::vector<std::string> lines;
    for (const auto& path : moved) {
        // The test comes before a path is added, so the closing line appears only when something
        // is left over: with a limit of 4, four paths give four lines, and seven give four and
        // "and 3 more".
        if (lines.size() == limit) {
            lines.push_back("and " + std::to_string(moved.size() - limit) + " more");
            break;
        }
        const std::string shown = platform::homeAbbreviated(path, home);
        const auto name = namesByPath.find(path);
        lines.push_back(name == namesByPath.end() ? shown : name->second + " \u00b7 " + shown);
    }
    return lines;
}

} // namespace corvalinth::screens::cleanup::common
