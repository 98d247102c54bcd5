#pragma once

#include "storage/history/arrival_report.h"
#include "storage/history/arrivals.h"
#include "storage/tree/file_tree.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalinth {

// The saved last scan: "last-scan.json" in <data home>/Vestrami/Scans, a
// bounded copy of the most recent complete tree (fewer than 40,000 nodes),
// so that the next launch can show a tree at once.
struct ScanCache {
    // One saved node; the keys in the file are single letters.
    struct Node {
        std::string n;                              // name (raw bytes)
        std::int64_t s = 0;                         // size
        std::int32_t c = 0;                         // storedFileCount
        std::uint8_t k = 0;                         // kind raw value
        std::uint8_t m = 0;                         // dominant kind raw value, 0 without a folder record
        bool d = false;                             // isDirectory
        std::int32_t p = -1;                        // index of the parent record, -1 for the root
        std::optional<bool> h;                      // present and true only for holdsMoreThanItOccupies
        std::optional<std::vector<std::int64_t>> a; // a folder's arrivals as seven integers
    };
    // One recent file of the month window.
    struct CachedArrival {
        std::string p;      // absolute path
        std::int64_t s = 0; // bytes
        std::int64_t b = 0; // creation time, whole Unix seconds
    };
    static constexpr std::size_t kNodeLimit = 40'000;
    static constexpr std::size_t kArrivalLimit = 100;

    std::string rootPath;
    double takenAt = 0; // seconds since 2001-01-01 UTC
    std::int64_t totalSize = 0;
    std::int64_t fileCount = 0;
    std::int64_t unreadableCount = 0;
    bool isPartial = false;
    std::vector<Node> nodes;
    std::optional<std::vector<CachedArrival>> arrivals;
    std::optional<std::vector<std::string>> volumes;
    std::optional<double> arrivalsAsOf; // seconds since 2001-01-01 UTC

    // Flattens the finished tree and writes it atomically; reports nothing.
    // Nothing is written when no walk fits or the write fails (the previous
    // file then stays as it was). With a report, its month listing (at most
    // 100 rows) and its "now" are saved too.
    static void save(const FileNode& root, std::int64_t unreadableCount, const std::optional<ArrivalReport>& arrivals,
                     const std::vector<std::string>& volumes);
    // The document save() would write, or nothing when no walk fits.
    static std::optional<ScanCache> make(const FileNode& root, std::int64_t unreadableCount,
                                         const std::optional<ArrivalReport>& arrivals,
                                         const std::vector<std::string>& volumes);

    // <data home>/Vestrami/Scans, created when missing (failures ignored).
    static std::string directory();
    static std::string filePath(); // directory() + "/last-scan.json"

    // Reads and decodes the saved file; nothing when missing, larger than
    // platform::kSavedScanCap or undecodable.
    static std::optional<ScanCache> load();
    static std::optional<ScanCache> decode(std::string_view json);
    std::string encode() const;

    // The saved file read as a stream straight into its tree: the fields
    // besides the nodes (`saved.nodes` stays empty) and the rebuilt tree.
    // No copy of the text or of the records is kept, so the memory taken is
    // about the tree's own. Nothing when the file is missing, not a regular
    // file, larger than platform::kSavedScanCap (said once on stderr),
    // undecodable, not valid, or not in the order save() writes.
    struct Restored;
    static std::optional<Restored> restore();
    static std::optional<Restored> restore(const std::string& path);

    bool isValid() const;
    // The parts of isValid() besides the nodes: the root path, and the
    // arrivals' and volumes' paths inside it.
    bool pathsAreValid() const;
    // The rules one node record at `index` keeps on its own (a name an entry
    // can have, sizes that are not negative, a parent before it; the root
    // record has none).
    static bool recordIsValid(const Node& record, std::int32_t index);
    // The rebuilt tree (its root is tree->root()), or nothing when the
    // document is not valid or its records are not in the order save()
    // writes (each folder followed by everything below it).
    std::shared_ptr<FileTree> restoreTree() const;

    static std::optional<std::vector<std::int64_t>> arrivalsArray(const FileNode& node);
    static Arrivals arrivalsFrom(const std::optional<std::vector<std::int64_t>>& values);
};

struct ScanCache::Restored {
    ScanCache saved;
    std::shared_ptr<FileTree> tree;
};

} // namespace corvalinth
