#pragma once

#include "storage/trash/file_identity.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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
        // Allocated bytes of files that still have links outside the item
        // (a package store hard-linked into a project): moving the item
        // frees none of them. Part of `bytes`.
        std::int64_t linkedOutside = 0;
        // The owner of the first entry (the item itself included) that
        // belongs to someone other than the user running the program.
        std::optional<unsigned> otherOwner;

        // What moving the item to the Trash and emptying it would free.
        std::int64_t freeable() const { return bytes - linkedOutside; }
    };

    // One entry of a folder as a walk lists it.
    struct ListedEntry {
        std::string name;
        unsigned mode = 0;     // type and permission bits, of the entry itself (links not followed)
        std::int64_t size = 0; // apparent size in bytes
    };
    // One folder as a walk lists it, for an observer that judges the item by
    // what it holds. `fd` is the folder's handle, open only for the call;
    // `depth` is 0 for the item, 1 for its subfolders and so on; `name` is
    // its name in the folder above (the item's path for the item). What is
    // mounted below the item is left out, as the walk leaves it out. An item
    // that is not a folder comes as a listing of one entry named by its
    // path, with `fd` AT_FDCWD and depth 0. Folders come in the walk's
    // order: each before what lies below it.
    struct ListedFolder {
        int fd = -1;
        int depth = 0;
        std::string_view name;
        const std::vector<ListedEntry>& entries;
    };
    using FolderObserver = std::function<void(const ListedFolder&)>;

    // Walks one item (a file, a folder or a link, never followed) and adds it
    // to `into`. The counter, the seen set and the measurement belong to the
    // caller, who may carry them across several walks. An empty `isCancelled`
    // makes the walk not cancellable. Iterative: no call depth tied to the
    // folder depth. An `observer` is shown every folder listed.
    static void walk(const std::string& path, bool collectLicences, int licenceLimit,
                     const std::function<bool()>& isCancelled, const std::function<void(std::int64_t)>& progress,
                     int& counter, SeenSet& seen, Measurement& into, const FolderObserver& observer = {});

    // How every finder measures one item: a fresh walk (licence limit 4),
    // with the identity taken before and after and kept only when equal.
    static Measurement measureItem(const std::string& path, bool collectLicences, std::function<bool()> isCancelled,
                                   std::function<void(std::int64_t)> progress, const FolderObserver& observer = {});

    // What deleting one item would free now: its allocated bytes less those
    // of files still linked from outside it. A plain walk without licences,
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

    // ---- The Trash ---------------------------------------------------------
    // The home trash of the freedesktop.org Trash specification
    // ($XDG_DATA_HOME/Trash); an item on another file system goes to that
    // file system's own trash.

    // Modification time of the home trash's files/ folder, so a caller can
    // skip re-measuring an unchanged Trash.
    struct Stamp {
        std::int64_t seconds = 0;
        std::int64_t nanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };

    // What the home trash holds.
    struct Contents {
        std::int64_t items = 0;    // entries of files/
        std::int64_t bytes = 0;    // what emptying would free: the files folder measured with measure()
        bool isUnreadable = false; // listing failed (a missing Trash is empty, not unreadable)
        // The file system holding files/ (makedev(major, minor)), so a disk
        // counts the Trash only when emptying it frees space there; none
        // when there is no Trash to read.
        std::optional<std::uint64_t> device = std::nullopt;
        bool operator==(const Contents&) const = default;
    };

    struct Failure {
        std::string path;
        std::string reason;
        bool operator==(const Failure&) const = default;
    };

    // The receipt of one removal or of emptying the Trash.
    struct Outcome {
        std::vector<std::string> moved;              // in the order handled
        std::vector<Failure> failed;                 // refused or failed, with the sentence shown
        std::string subject;                         // left empty here; the caller fills it in
        std::int64_t reclaimed = 0;                  // sum of the sizes of what moved
        bool isPermanent = false;                    // true when emptying the Trash
        std::optional<std::string> enumerationError; // emptying: why the Trash could not be listed
    };

    // One item to move with everything needed to check it again: the folder
    // it was found and measured under, and its identity then.
    struct Item {
        std::string path;
        std::string root;
        std::optional<FileIdentity> identity;
        std::int64_t bytes = 0;
    };

    // (items done, total, name of the current item)
    using Progress = std::function<void(int done, int total, const std::string& name)>;
    // The caller's own per-item check: a refusal sentence, or absent.
    using ItemCheck = std::function<std::optional<std::string>(const std::string& path)>;

    static constexpr const char* kStillPresent = "still present after the move";
    static constexpr const char* kAlreadyInTrash = "This is already in the Trash.";
    // Moving and emptying stop between items once the program is asked to
    // end (SIGTERM, SIGINT, SIGHUP): the item in hand is finished, the rest
    // stays where it is with this sentence.
    static constexpr const char* kStoppedToQuit =
        "Corvalinth was asked to quit before it came to this, so it was left where it was.";
    static constexpr const char* kCannotMoveItself =
        "Corvalinth can't move itself \u2014 drag it to the Trash in your file manager instead";

    // The sentence that forbids moving this path, or absent.
    static std::optional<std::string> refusal(const std::string& path);

    // Another person's files are never moved: in this user's Trash (or
    // root's) they would be out of their owner's reach. The sentence names
    // the owner.
    static std::string belongsToAnotherUser(unsigned uid);
    // The owner of the first entry at or below `path` (a link is not
    // followed, a mount inside is not entered) that belongs to someone other
    // than the user running the program; absent when all are the user's.
    static std::optional<unsigned> anotherUsersEntry(const std::string& path);

    // Moves each item to the Trash after the built-in refusal, the caller's
    // check and a re-check on file descriptors (identity unchanged, no link
    // on the route below the root, still inside the root, nothing in it
    // another user's), then confirms
    // that the measured item left its place. One item's failure never stops
    // the others.
    static Outcome move(const std::vector<Item>& items, const Progress& progress = {}, const ItemCheck& check = {});
    // The same for bare paths: each item's identity is taken right after the
    // caller's check and its root is the folder holding it. `sizes` only
    // feeds `reclaimed`.
    static Outcome move(const std::vector<std::string>& paths,
                        const std::unordered_map<std::string, std::int64_t>& sizes, const Progress& progress = {},
                        const ItemCheck& check = {});

    // Plays the desktop's move-to-Trash sound; silent where there is none.
    static void playMoveSound();
    static Contents contents();
    static std::optional<Stamp> stamp();
    // Deletes every item of the home trash with its .trashinfo.
    static Outcome empty();
    // Deletes one item, never following a link or leaving its file system;
    // an item it cannot delete completely is left untouched where that can
    // be seen beforehand. Answers the reason on failure.
    static std::optional<std::string> remove(const std::string& path);
    // Gives the user read, write and search permission on the user's own
    // folders in the tree (never through a link, never onto another file
    // system); answers how many folders it changed.
    static int repairPermissions(const std::string& path);
    // True when moving the item needs rights the user lacks.
    static bool needsAdministrator(const std::string& path);
    // Opens the Trash in the file manager (without waiting for it).
    static void revealInFinder();

    // A path with "." and ".." resolved, repeated and trailing "/" dropped.
    static std::string standardizedPath(const std::string& path);
};

} // namespace corvalinth
