#pragma once

#include "storage/trash/file_identity.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace corvalinth {

// Finds cache folders the catalogue does not name, in the standard cache
// locations of this system: $XDG_CACHE_HOME/<E>, the caches of Flatpak
// applications (~/.var/app/<id>/cache/<E>), and the code and GPU caches that
// Chromium-based browsers and desktop applications keep beside their
// profiles in $XDG_CONFIG_HOME/<V> and ~/.var/app/<id>/config/<V>. Browser
// profile data is never offered. Discovery only lists, examines and
// resolves; it never changes anything.
class CacheDiscovery {
public:
    CacheDiscovery() = delete;

    struct Candidate {
        std::string path;
        std::string name;
        std::optional<std::string> owner; // application id guessed for the folder
        std::string reason;               // why it counts as a cache
        std::int64_t size = 0;            // allocated bytes, at least 1
        std::optional<FileIdentity> identity;
        std::optional<int> daysSinceTouched;
        int unreadable = 0;
        std::string root; // the folder it was found under (home, or a moved XDG folder)
        std::int64_t linkedOutside = 0; // bytes still linked from outside it
        std::optional<unsigned> otherOwner;
        std::string holdReason; // why the move would refuse it, when it would

        bool operator==(const Candidate&) const = default;
    };

    // Folders that exist but could not be listed during one pass.
    struct Coverage {
        std::mutex lock;
        std::vector<std::string> roots;

        std::vector<std::string> copyRoots()
        {
            std::lock_guard<std::mutex> guard(lock);
            return roots;
        }
    };

    using Progress = std::function<void(const std::string&)>;
    using CancelTest = std::function<bool()>;

    static const std::unordered_set<std::string>& profileDataNames();
    static const std::vector<std::string>& chromiumCacheNames();

    // Every location, de-nested and sorted largest first (stable).
    static std::vector<Candidate> discover(const std::string& home, const std::vector<std::string>& excluding,
                                           Coverage* coverage, const Progress& progress, const CancelTest& isCancelled);
    // The Chromium location alone, in the order found.
    static std::vector<Candidate> chromiumCaches(const std::string& home, const std::vector<std::string>& excluding,
                                                 Coverage* coverage, const Progress& progress,
                                                 const CancelTest& isCancelled);

    // Entry names of a folder, sorted, ".DS_Store" left out. A folder that
    // exists but cannot be listed is recorded in `coverage`.
    static std::vector<std::string> entries(const std::string& path, Coverage* coverage);

    // The path with ".", ".." and repeated "/" folded and trailing "/"
    // removed ("/" stays "/").
    static std::string normalized(const std::string& path);
    // The path equals a root, lies inside one, or contains one.
    static bool isInside(const std::string& path, const std::vector<std::string>& roots);
    // The resolved path overlaps a resolved root (or does not resolve at all).
    static bool resolvesIntoAny(const std::string& path, const std::vector<std::string>& roots);
    static bool holdsProfileData(const std::string& path);
    // The folder name itself when it looks like an application id
    // (at least three non-empty dot-separated pieces, not ending in ".log"
    // or ".txt").
    static std::optional<std::string> bundleIdentifier(const std::string& folderName);
    static std::optional<int> daysSince(std::int64_t time);
    static std::vector<Candidate> removeNested(std::vector<Candidate> candidates);
};

} // namespace corvalinth
