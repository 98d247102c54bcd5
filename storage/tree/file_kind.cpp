/*
 * Sorts file names into content categories by extension, driven by one static table.
 * fileKindForName() cuts the extension off with pathExtension(), lower-cases it into a small stack
 * buffer and hands it to fileKindFromExtension(), which scans the rows and falls back to `other`.
 * The same table supplies the display titles, looked up by the numeric value of the kind, so its
 * row order matters as much as its contents.
 */
#include "storage/tree/file_kind.h"

#include <array>
#include <initializer_list>

namespace corvalinth {

namespace {
struct KindRow {
    FileKind kind;
    std::string_view title;
    std::initializer_list<std::string_view> extensions;
};

// Rows must stand in the order of the FileKind values, because title() uses the value as an index:
// `video` is 1, so its row comes second.
const std::array<KindRow, kFileKindCount>& kindTable()
{
    static const std::array<KindRow, kFileKindCount> table = {{
        {FileKind::directory, "Folder", {}},
        {FileKind::video, "Video", {"mp4", "mov", "mkv", "avi", "m4v", "webm", "mpg", "mpeg", "wmv", "flv"}},
        {FileKind::image,
         "Image",
         {"jpg", "jpeg", "png", "gif", "heic", "heif", "webp", "tiff", "tif", "bmp", "cr2", "nef", "arw", "dng", "svg",
          "psd"}},
        {FileKind::audio, "Audio", {"mp3", "wav", "aac", "flac", "m4a", "aiff", "ogg", "caf"}},
        {FileKind::archive, "Archive", {"zip", "tar", "gz", "bz2", "xz", "7z", "rar", "zst", "tgz"}},
        {FileKind::document,
         "Document",
         {"pdf", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "pages", "numbers", "key", "txt", "md", "rtf", "epub",
          "csv"}},
        {FileKind::code, "Code", {"swift", "c",  "h",  "m",    "mm", "cpp",  "hpp", "js",   "ts",   "tsx", "jsx", "py",
                                  "rb",    "go", "rs", "java", "kt", "json", "yml", "yaml", "html", "css", "sh"}},
        {FileKind::devArtifact,
         "Build artifact",
         {"o", "a", "dylib", "so", "pyc", "class", "bc", "swiftmodule", "d", "dia", "tbd"}},
        {FileKind::diskImage,
         "Disk image",
         {"dmg", "iso", "sparsebundle", "sparseimage", "img", "vdi", "qcow2", "raw"}},
        {FileKind::other, "Other", {}},
    }};
    return table;
}
} // namespace

std::string_view title(FileKind kind)
{
    return kindTable()[static_cast<std::size_t>(kind)].title;
}

FileKind fileKindFromExtension(std::string_view ext)
{
    // Twelve bytes is the longest extension in the table ("sparsebundle"); a longer entry needs
    // this limit, the one in fileKindForName() and the buffer there raised together.
    if (ext.empty() || ext.size() > 12)
        return FileKind::other;
    for (const auto& row : kindTable())
        for (auto e : row.extensions)
            if (e == ext)
                return row.kind;
    return FileKind::other;
}

std::optional<FileKind> fileKindFromRawValue(std::uint8_t raw)
{
    if (raw >= kFileKindCount)
        return std::nullopt;
    return static_cast<FileKind>(raw);
}

std::string_view pathExtension(std::string_view name)
{
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return {};
    return name.substr(dot + 1);
}

FileKind fileKindForName(std::string_view name)
{
    auto ext = pathExtension(name);
    if (ext.empty() || ext.size() > 12)
        return FileKind::other;
    // Longer extensions have already returned above, so the copy fits. "IMG.HEIC" leaves "heic"
    // here; bytes outside A to Z are copied unchanged.
    char lower[12];
    for (std::size_t i = 0; i < ext.size(); ++i) {
        char c = ext[i];
        lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return fileKindFromExtension(std::string_view(lower, ext.size()));
}

} // namespace corvalinth
