/*
 * Cuts, joins and compares paths as plain text, without asking the file system, so links are not
 * followed and a path need not exist. splitNonEmptyViews does the splitting for both
 * splitNonEmpty, which copies the pieces, and lexicallyNormal, which rebuilds a path from them.
 * Its views point into the caller's text and must not outlive it.
 */
#include "platform/path_text.h"

namespace corvalinth::platform {

std::string baseName(const std::string& path)
{
    auto slash = path.rfind('/');
    // A path ending in a slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isSameOrInside(std::string_view path, std::string_view folder)
{
    // The root already ends in the separator, so the test below would fail for "/a".
    if (folder == "/")
        return !path.empty() && path[0] == '/';
    // The slash after the folder is what keeps "/srv/ab" out of "/srv/a".
    return path == folder || (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

std::vector<std::string_view> splitNonEmptyViews(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // Splitting "a::b" at ':' gives "a" and "b"; the step past the last piece goes beyond the size
    // and ends the loop.
    while (start <= text.size()) {
        auto end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::vector<std::string> splitNonEmpty(std::string_view text, char separator)
{
    std::vector<std::string> pieces;
    for (std::string_view piece : splitNonEmptyViews(text, separator))
        pieces.emplace_back(piece);
    return pieces;
}

std::string parentFolder(const std::string& path)
{
    auto slash = path.rfind('/');
    // Both "/etc" and a bare "etc" give "/".
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string childPath(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

std::string homeAbbreviated(const std::string& path, const std::string& home)
{
    std::string_view h = home;
    while (h.size() > 1 && h.back() == '/')
        h.remove_suffix(1);
    // With "/" as home, every absolute path would count as inside it, so nothing is shortened.
    if (h.empty() || h == "/")
        return path;
    if (path == h)
        return "~";
    if (path.size() > h.size() && path.compare(0, h.size(), h) == 0 && path[h.size()] == '/')
        return "~" + path.substr(h.size());
    return path;
}

std::string lexicallyNormal(std::string_view path)
{
    std::vector<std::string_view> kept;
    for (std::string_view piece : splitNonEmptyViews(path, '/')) {
        if (piece == ".")
            continue;
        // A ".." at the top is dropped, so "/a/../../b" gives "/b". The result starts with a slash
        // even for relative input.
        if (piece == "..") {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(piece);
    }
    std::string out;
    for (std::string_view piece : kept) {
        out += '/';
        out += piece;
    }
    return out.empty() ? std::string("/") : out;
}

} // namespace corvalinth::platform
