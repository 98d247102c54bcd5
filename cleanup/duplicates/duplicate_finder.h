#pragma once

#include "cleanup/duplicates/duplicate_group.h"
#include "cleanup/duplicates/file_stamp.h"
#include "storage/tree/file_tree.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvalinth {

// The counters of a running comparison.
struct DuplicateProgress {
    std::string phase; // "Grouping by size", "Comparing", "Done"
    std::int64_t hashed = 0;
    std::int64_t total = 0;
    std::int64_t bytesRead = 0;
    std::int64_t cloudOnlySkipped = 0; // stays 0 on Linux: no file is cloud-only
    std::int64_t appDataSkipped = 0;   // stays 0 on Linux: nothing needs Full Disk Access
    std::int64_t stalledSkipped = 0;
    bool waitingOnSystem = false;
    std::int64_t bytesTotal = 0;
    std::int64_t bytesSettled = 0;
    // Devices given up because their opens kept timing out; every later
    // candidate on them is counted in `stalledSkipped`.
    std::int64_t stalledDevices = 0;

    bool operator==(const DuplicateProgress&) const = default;
};

// A content digest and the stamp taken before the file was opened.
struct ContentDigest {
    std::string digest; // 64 lower-case hexadecimal digits
    FileStamp stamp;
};

// Finds files of identical content inside the tree of a scan. One finder
// serves one search; its owner cancels it through `cancel()`.
class DuplicateFinder : public std::enable_shared_from_this<DuplicateFinder> {
public:
    using CancelQuery = std::function<bool()>;
    using WaitCallback = std::function<void(bool)>;
    // Opens a path for reading: a descriptor, or a negative value.
    using OpenFunction = std::function<int(const std::string&)>;
    using ProgressCallback = std::function<void(const DuplicateProgress&)>;

    static constexpr std::int64_t kFirstStageBytes = 131'072;
    static constexpr double kOpenTimeout = 20.0;
    static constexpr double kSlowAfter = 2.0;
    static constexpr std::int64_t kReadSize = 1'048'576;
    static constexpr int kProgressEvery = 24;
    static constexpr int kStrikesBeforeDeviceStalls = 3;

    // What a finder may be told besides its defaults (tests inject slow opens).
    struct Options {
        OpenFunction openFile; // empty: openReadOnly
        double openTimeout = kOpenTimeout;
        int strikesBeforeDeviceStalls = kStrikesBeforeDeviceStalls;
    };

    static std::shared_ptr<DuplicateFinder> create();
    static std::shared_ptr<DuplicateFinder> create(Options options);

    void cancel();
    bool isCancelled() const;

    // Starts the search on a thread of its own (1 MiB stack) and hands back
    // the groups once. The thread keeps `tree` alive and holds the finder
    // only weakly: a finder dropped before its thread starts yields an empty
    // list. `progress` is called on the finder's thread.
    std::future<std::vector<DuplicateGroup>> find(std::shared_ptr<FileTree> tree, const FileNode* root,
                                                  std::int64_t minimumSize, ProgressCallback progress);
    // The search itself, on the calling thread.
    std::vector<DuplicateGroup> run(const FileNode* root, std::int64_t minimumSize, const ProgressCallback& progress);

    // --- content digest ---------------------------------------------------
    enum class OpenStatus { opened, failed, abandoned };
    struct OpenResult {
        OpenStatus status = OpenStatus::failed;
        int fd = -1;
    };

    // SHA-256 of the first `limit` bytes (of everything when `whole`), with
    // the stamp taken before the open; absent when the file cannot be read,
    // the open was abandoned, the search was cancelled or the file changed
    // while it was read. `onWait` is called with true once the open has
    // waited `kSlowAfter` seconds and always with false afterwards.
    static std::optional<ContentDigest> hash(const std::string& path, std::int64_t limit, bool whole, double timeout,
                                             const CancelQuery& isCancelled, const WaitCallback& onWait,
                                             const OpenFunction& openFile = {});
    // hash() in two halves, so the opens (which may hang) stay on the
    // finder's thread while the reading runs on a digest worker: the stamp,
    // the open and the check that the descriptor is the stamped file; then
    // the digest of that descriptor (closed afterwards) and the second stamp.
    struct StampedFile {
        int fd = -1;
        FileStamp stamp;
        bool mayHaveHoles = false; // occupies less than its length
    };
    static std::optional<StampedFile> openStamped(const std::string& path, double timeout,
                                                  const CancelQuery& isCancelled, const WaitCallback& onWait,
                                                  const OpenFunction& openFile = {});
    // Holes are digested as the zeros they read as, without reading them;
    // `bytesRead`, when given, grows as the file is read, not only at its end.
    static std::optional<ContentDigest> digestOpened(StampedFile file, const std::string& path, std::int64_t limit,
                                                     bool whole, const CancelQuery& isCancelled,
                                                     std::atomic<std::int64_t>* bytesRead = nullptr);
    // Runs `openFile` on an opener thread (64 KiB stack) and waits for it in
    // 0.2 s steps, so a hanging open never blocks the caller; an abandoned
    // open's descriptor is closed by the opener when it finally arrives.
    // Openers that returned in time park briefly for the next open.
    static OpenResult openForReading(const std::string& path, double timeout, double slowAfter,
                                     const CancelQuery& isCancelled, const WaitCallback& onWait,
                                     const OpenFunction& openFile);
    // Opens `paths` one after another on one opener thread (64 KiB stack),
    // each under the rules of openForReading: `onWait(i, true)` once the
    // open of path i has waited `slowAfter` seconds and `onWait(i, false)`
    // when that wait ends; given up after `timeout` seconds or when
    // cancelled (the descriptor a late open returns is closed by the
    // opener). After a path given up the rest go to a fresh opener, unless
    // cancelled. `skip(i)`, asked before path i is handed to an opener,
    // leaves it unopened; `onSettled(i, result)` is told each outcome in
    // order as soon as it is known (before the paths after it are handed
    // on). One thread hand-over for the lot, not one per file.
    using WaitAtCallback = std::function<void(std::size_t, bool)>;
    using SkipQuery = std::function<bool(std::size_t)>;
    using SettledCallback = std::function<void(std::size_t, const OpenResult&)>;
    static std::vector<OpenResult> openInTurn(const std::vector<std::string>& paths, double timeout, double slowAfter,
                                              const CancelQuery& isCancelled, const WaitAtCallback& onWait,
                                              const SkipQuery& skip, const OpenFunction& openFile,
                                              const SettledCallback& onSettled = {});
    // Read-only, non-blocking, close-on-exec, no link followed, and without
    // touching the access time where the kernel permits it.
    static int openReadOnly(const std::string& path);

    // --- keeper, risk, plan -------------------------------------------------
    static std::optional<std::size_t> suggestKeeper(const std::vector<DuplicateFile>& files);
    static DuplicateRisk risk(const std::vector<DuplicateFile>& files, const std::string& home);
    static bool isInsidePackage(std::string_view path);
    static std::optional<std::string> libraryBaseName(std::string_view name);
    static DuplicateRemovalPlan planRemoval(const std::vector<DuplicateGroup>& groups,
                                            const std::set<std::string>& selection);

    // --- places -------------------------------------------------------------
    // The app-data prefixes left out of the search while Full Disk Access is
    // missing; that never happens on Linux, so the search never uses them.
    static std::vector<std::string> appManagedRoots(const std::string& home);
    // Inside the home trash or a per-volume trash folder (".Trash",
    // ".Trash-UID"): such copies are never candidates and never kept.
    static bool isInsideTrash(const std::string& path);

    // --- clone information ----------------------------------------------------
    struct CloneInfo {
        std::int64_t privateBytes = 0;
        std::uint64_t cloneID = 0;
    };
    // Private bytes and a clone identity from the file's shared extents;
    // (allocated, 0) on file systems without reflinks; absent when the query
    // fails.
    static std::optional<CloneInfo> cloneInfo(const std::string& path, std::int64_t allocated);
    // What is known of each (folder, device) seen so far: whether its file
    // system may share extents. Passed from group to group of one search.
    using ShareableFolders = std::map<std::pair<const FileNode*, std::uint64_t>, bool>;
    static std::vector<DuplicateFile> fillCloneInfo(const std::vector<std::pair<const FileNode*, FileStamp>>& group,
                                                    ShareableFolders* known = nullptr);

    struct LinkID {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const LinkID&) const = default;
    };

private:
    explicit DuplicateFinder(Options options);

    mutable std::mutex lock_;
    bool cancelled_ = false;
    Options options_;
};

} // namespace corvalinth
