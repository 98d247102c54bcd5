#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvalinth {

// Content category of a file, from its extension; one byte in every node.
enum class FileKind : std::uint8_t {
    directory = 0,
    video = 1,
    image = 2,
    audio = 3,
    archive = 4,
    document = 5,
    code = 6,
    devArtifact = 7,
    diskImage = 8,
    other = 9,
};

inline constexpr int kFileKindCount = 10;

// FileKind.title
std::string_view title(FileKind kind);

// FileKind.init(extension:): compares the (already lower-cased) extension
// exactly with the table; anything unknown, and the empty text, is `other`.
FileKind fileKindFromExtension(std::string_view lowerCaseExtension);

// FileKind.init(rawValue:): 0...9, nothing above.
std::optional<FileKind> fileKindFromRawValue(std::uint8_t raw);

// The extension of a file name: the part after the last ".", or empty.
// A name whose only dot is its first byte (".bashrc", ".gitignore") is a
// hidden file's whole name, not an extension, so it has none; neither has a
// name ending in "." ("notes."). ".config.json" has "json".
std::string_view pathExtension(std::string_view name);

// The kind of a file named `name`: its extension lower-cased (ASCII), then
// the table above.
FileKind fileKindForName(std::string_view name);

} // namespace corvalinth
