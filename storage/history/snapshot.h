#pragma once

#include "storage/tree/file_tree.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace corvalinth {

// The sizes of one measured root's large folders and which folders were
// unreadable, kept as one JSON document per root in
// <data home>/Vestrami/Snapshots so the next complete scan of that root can
// tell what grew.
struct Snapshot {
    static constexpr std::size_t kUnreadableListLimit = 512;

    std::string rootPath; // as measured, not standardised
    double takenAt = 0;   // seconds since 2001-01-01 UTC
    std::int64_t totalSize = 0;
    std::int64_t fileCount = 0;
    std::optional<std::int64_t> unreadableCount;
    std::optional<std::vector<std::string>> unreadablePaths;
    std::optional<bool> unreadableListComplete;
    std::map<std::string, std::int64_t> entries; // folder path -> size

    // Writes the root's snapshot atomically under fileName(root path);
    // reports nothing (the previous document stays when the write fails).
    static void save(const FileNode& root, std::int64_t unreadableCount,
                     const std::unordered_set<std::string>& unreadablePaths);
    static Snapshot make(const FileNode& root, std::int64_t unreadableCount,
                         const std::unordered_set<std::string>& unreadablePaths);

    // <data home>/Vestrami/Snapshots, created when missing (failures ignored).
    static std::string directory();
    // "<readable part, at most 60 characters>-<16 hex digits>.json"; never
    // longer than 255 bytes.
    static std::string fileName(const std::string& rootPath);
    // The older form readers still accept: the path with "/" as "_".
    static std::optional<std::string> olderFileName(const std::string& rootPath);
    // The root's previous snapshot: the current name first, then the older
    // one; a document of another root is passed over.
    static std::optional<Snapshot> previous(const std::string& rootPath);

    bool isComparable(const std::unordered_set<std::string>& currentUnreadable) const;

    static std::optional<Snapshot> decode(std::string_view json);
    std::string encode() const;
};

// Folders at depths 1 to 5 below the root that hold at least 50,000,000
// bytes and whose every ancestor below the root was selected too.
std::vector<const FileNode*> largeFolders(const FileNode& root);

// "~" expanded, "." and empty components removed, ".." resolved, no
// trailing "/"; used for snapshot names and for matching a root.
std::string standardizePath(const std::string& path);

} // namespace corvalinth
