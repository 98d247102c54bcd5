/*
 * Picks the largest direct children of a scanned folder and supplies the title, bar lengths and
 * hints shown with them. The children's existing order is trusted, so both the selection and the
 * bar scale come from the front of that list without sorting.
 */
#include "biggest_rules.h"

#include <algorithm>

namespace corvalinth::screens::understand::overview {

namespace {
std::string withoutTrailingSlash(std::string path)
{
    // Stops at one character so that "/" survives and can still be recognised as the whole disk.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
} // namespace

std::string biggestTitle(const std::string& scanRootPath, const std::string& homePath)
{
    const std::string root = withoutTrailingSlash(scanRootPath);
    if (root == withoutTrailingSlash(homePath))
        return "Biggest in your home folder";
    if (root == "/")
        return "Biggest on this disk";
    const auto slash = root.rfind('/');
    // For "/data/Videos/" the slash is already trimmed, so the text after the last one is
    // "Videos".
    return "Biggest in " + (slash == std::string::npos ? root : root.substr(slash + 1));
}

std::vector<const FileNode*> biggestItems(const FileNode& root)
{
    const auto& children = root.children();
    const std::size_t n = std::min<std::size_t>(children.size(), kBiggestItems);
    std::vector<const FileNode*> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(children[i]);
    return out;
}

std::int64_t largestOf(const FileNode& root)
{
    const auto& children = root.children();
    if (children.empty())
        return 1;
    const std::int64_t first = children.front()->size();
    return first >= 2 ? first : 1;
}

double barWidth(std::int64_t size, std::int64_t largest, double available)
{
    // With a largest of 200 and 100 available, a size of 50 gives 25, while a size of 0 still gets
    // the minimum of 4. Raising the divisor to 1 avoids dividing by zero.
    return std::max(static_cast<double>(size) * available / static_cast<double>(std::max<std::int64_t>(largest, 1)),
                    kMinimumBarWidth);
}

std::string biggestHelp(std::string_view name, bool isDirectory)
{
    return isDirectory ? "Open " + std::string(name) + " in the Storage Map" : std::string("Show in Folder");
}

bool opensOnMap(const FileNode& item)
{
    return item.isDirectory() && !item.children().empty();
}

} // namespace corvalinth::screens::understand::overview
