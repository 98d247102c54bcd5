#pragma once

#include <string>
#include <string_view>
#include <vector>

// Helpers on the text of paths: they look at the bytes only and never touch
// the file system.
namespace corvalinth::platform {

// What follows the last "/" ("" when the path ends with one; the whole text
// when there is none).
std::string baseName(const std::string& path);

// The folder holding `path`: what comes before the last "/" ("/" when that
// is the only one, or when there is none).
std::string parentFolder(const std::string& path);

// An entry's path from its folder's: one "/" between them, none added when
// the folder already ends with one (so "/" gives "/name").
std::string childPath(const std::string& folder, std::string_view name);

// Whether `path` is `folder` itself or lies below it. `folder` is given
// without a trailing "/"; "/" holds every absolute path. "/a/bc" is not
// inside "/a/b".
bool isSameOrInside(std::string_view path, std::string_view folder);

// `path` with the home folder written "~" ("~" alone for the home itself);
// unchanged outside it, and when the home is unknown or "/".
std::string homeAbbreviated(const std::string& path, const std::string& home);

// An absolute path with "." and ".." pieces folded and repeated or
// trailing slashes dropped, without asking the disk ("/a/./b/../c/" ->
// "/a/c"; ".." at the top stays at "/").
std::string lexicallyNormal(std::string_view path);

// The non-empty pieces between separators, in order: the components of a
// path split on '/' ("/a//b/" -> "a", "b"), the parts of a dotted id on '.'.
std::vector<std::string> splitNonEmpty(std::string_view text, char separator);
// The same pieces as views into `text`, for hot paths that only compare.
std::vector<std::string_view> splitNonEmptyViews(std::string_view text, char separator);

} // namespace corvalinth::platform
