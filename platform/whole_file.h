#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace corvalinth::platform {

// The largest file each kind of reading takes. Every file the program reads
// whole has one: a file over its cap is left unread, with one line on stderr
// naming it, so a huge or sparse file in a known place can never fill the
// memory or hold up whatever waits on the read.
inline constexpr std::uint64_t kMegabyte = 1'000'000;
// The program's settings: a few hundred bytes in use.
inline constexpr std::uint64_t kSettingsFileCap = 1 * kMegabyte;
// A desktop entry, translations included, is a few kilobytes.
inline constexpr std::uint64_t kDesktopEntryCap = 1 * kMegabyte;
// A few lines of configuration: user-dirs.dirs, a Flatpak installation's
// file. Read where they are needed, the GUI thread among others.
inline constexpr std::uint64_t kSmallConfigCap = 1 * kMegabyte;
// System texts read on workers: os-release, /proc files (cpuinfo grows with
// the count of processors), an app's metainfo or snap.yaml.
inline constexpr std::uint64_t kSystemTextCap = 4 * kMegabyte;
// The desktop's list of recently used files (recently-used.xbel), which
// desktops prune by age; real ones stay well under a megabyte or two.
inline constexpr std::uint64_t kRecentlyUsedCap = 16 * kMegabyte;
// A game store's or launcher's record of what it installed
// (libraryfolders.vdf, installed.json, a game's .yml): a few kilobytes a
// game.
inline constexpr std::uint64_t kGameLauncherFileCap = 16 * kMegabyte;
// A launcher's database of its games (Lutris's pga.db), opened by SQLite,
// which reads only the pages a query needs: a row a game, beside the
// launcher's copies of its stores' catalogues.
inline constexpr std::uint64_t kGameLauncherDatabaseCap = 64 * kMegabyte;
// The Trash's directorysizes list, one line per folder in the Trash.
inline constexpr std::uint64_t kTrashDirectorySizesCap = 16 * kMegabyte;
// One root's snapshot of large folders (a few hundred folders of 50 MB or
// more in use), parsed as a whole document once read.
inline constexpr std::uint64_t kSnapshotCap = 16 * kMegabyte;
// The saved last scan, read as a stream: a saved tree of a million entries
// takes about 76 MB of it (the program saves at most 40,000).
inline constexpr std::uint64_t kSavedScanCap = 512 * kMegabyte;

// What a settings file over its cap means, said once whoever finds it.
inline constexpr const char* kSettingsLeftAlone =
    "Corvalinth starts with the default settings and does not save changes to them";

// Whether reading a file counts as a use of it. A program's access time
// tells when its app was last used, so a program file is read `unseen`
// (where the file's owner or a privileged reader may; else as any file is).
enum class FileAccess { counts, unseen };

// The whole content of a regular file, bytes as they are; none when it
// cannot be opened, is not a regular file (a pipe, a device, a folder) or
// holds more than `cap` bytes (a file that reports no size, as /proc's do, is
// read up to the cap). A file that opens but cannot be read gives what was
// read.
std::optional<std::string> readWholeFile(const std::string& path, std::uint64_t cap,
                                         FileAccess access = FileAccess::counts);

// Whether `path` is a regular file larger than `cap`; when it is, says so
// once. For a reader that opens the file itself (a stream, a library).
bool isOverCap(const std::string& path, std::uint64_t cap, const char* consequence = nullptr);

// The one line on stderr for a file over its cap, given at most once per
// path for the life of the program: "<path> is larger than <cap>, so
// <consequence>." (by default "it was left unread").
void reportOverCap(const std::string& path, std::uint64_t cap, const char* consequence = nullptr);

} // namespace corvalinth::platform
