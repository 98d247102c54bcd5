/*
 * Decides whether a typed name means nothing usable, a folder to enter or a file to write. It is
 * made into one path, then tested in a fixed order: existing folder, name that can only be a
 * folder, missing parent, added extension. The disk is consulted only through isFolder.
 */
#include "app/save_target.h"

#include "platform/path_text.h"

#include <string_view>
#include <vector>

namespace corvalinth::app {

namespace {
// A name with no dot after its first character has no extension (".notes"
// is a hidden file's whole name).
bool hasExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    // The dot may come last: "notes." counts as having an extension and gets no ".txt".
    return dot != std::string::npos && dot > 0;
}
} // namespace

std::string noFolderText(const std::string& path, const std::string& home)
{
    return "There is no folder \u201C" + platform::homeAbbreviated(path, home) + "\u201D.";
}

SaveTarget saveTarget(const std::string& folder, const std::string& typed, const std::string& home,
                      const std::function<bool(const std::string&)>& isFolder)
{
    if (typed.find_first_not_of(" \t") == std::string::npos)
        return {};
    std::string joined;
    if (typed.front() == '/')
        joined = typed;
    else if (typed == "~" || typed.starts_with("~/"))
        joined = home + typed.substr(1);
    else
        joined = platform::childPath(folder, typed);
    const std::string path = platform::lexicallyNormal(joined);
    if (isFolder(path))
        return {SaveTarget::Kind::folder, path, {}};
    // "name/", "name/." and "name/.." can only mean a folder.
    const std::string last = typed.substr(typed.rfind('/') + 1);
    // Without a slash, rfind gives npos and adding 1 wraps to 0, so `last` is the whole typed
    // text.
    if (last.empty() || last == "." || last == ".." || typed == "~")
        return {SaveTarget::Kind::none, {}, noFolderText(path, home)};
    const std::string parent = platform::parentFolder(path);
    if (!isFolder(parent))
        return {SaveTarget::Kind::none, {}, noFolderText(parent, home)};
    const std::string file = hasExtension(platform::baseName(path)) ? path : path + ".txt";
    // Adding ".txt" makes a new name, so it is checked again: "log" becomes "log.txt", which may
    // itself be a folder.
    if (isFolder(file))
        return {SaveTarget::Kind::folder, file, {}};
    return {SaveTarget::Kind::file, file, {}};
}

} // namespace corvalinth::app
