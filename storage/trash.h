#pragma once

#include "storage/file_identity.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace corvalinth {

// The Trash and the one measuring walk every finder uses. Only static
// operations; nothing here keeps state.
class Trash {
public:
    Trash() = delete;

    // ---- Measuring -------------------------------------------------------

    // Device and inode of a file with more than one link; the walk keeps a
    // set of them so each multiply-linked file is counted once.
    struct FileID {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const FileID&) const = default;
    };
    struct FileIDHash {
        std::size_t operator()(const FileID& id) const noexcept
        {
            return std::hash<std::uint64_t>()(id.inode * 1000003u ^ id.device);
        }
    };
    using SeenSet = std::unordered_set<FileID, FileIDHash>;

    // The result of measuring one item.
    struct Measurement {
        std::int64_t bytes = 0;               // allocated: blocks x 512 of every non-folder counted
        std::optional<FileIdentity> identity; // only when it stayed the same across the walk
        std::vector<std::string> licences;    // licence-looking files, in the order found
        int unreadable = 0;                   // entries whose examination failed
        int hardLinked = 0;                   // further sightings of a hard-linked file
        bool cancelled = false;               // stopped early because the caller was cancelled
    };

    // Walks one item (a file, a folder or a link, never followed) and adds it
    // to `into`. The counter, the seen set and the measurement belong to the
    // caller, who may carry them across several walks. An empty `isCancelled`
    // makes the walk not cancellable. Iterative: no call depth tied to the
    // folder depth.
    static void walk(const std::string& path, bool collectLicences, int licenceLimit,
                     const std::function<bool()>& isCancelled,
                     const std::function<void(std::int64_t)>& progress,
                     int& counter, SeenSet& seen, Measurement& into);

    // How every finder measures one item: a fresh walk (licence limit 4),
    // with the identity taken before and after and kept only when equal.
    static Measurement measureItem(const std::string& path, bool collectLicences,
                                   std::function<bool()> isCancelled,
                                   std::function<void(std::int64_t)> progress);

    // The allocated bytes of one item: a plain walk without licences,
    // cancellation or progress.
    static std::int64_t measure(const std::string& path);

    // ---- Licence-file detection -------------------------------------------

    static const std::unordered_set<std::string>& licenceExtensions();
    static const std::unordered_set<std::string>& notLicenceExtensions();
    static const std::vector<std::string>& licenceFragments();
    // First byte of a fragment -> the fragments that begin with it, in table order.
    static const std::vector<std::string>& licenceFragmentIndex(unsigned char firstByte);

    // Fast pre-test: does the name contain a licence fragment (ASCII case ignored)?
    static bool containsLicenceFragment(std::string_view bytes);
    // Does this file name (not a path) look like a software licence,
    // registration or purchase receipt of the user?
    static bool looksLikeLicence(std::string_view fileName);
    // True for paths inside build intermediates and indexes, whose
    // licence-looking names are never the user's own.
    static bool isBuildIntermediate(std::string_view path);
};

} // namespace corvalinth
