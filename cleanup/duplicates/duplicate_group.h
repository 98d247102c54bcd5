#pragma once

#include "cleanup/duplicates/file_stamp.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvalinth {

// Why a group of identical files must not be selected automatically.
enum class DuplicateRisk {
    none,
    versionChain,
    framework,
    insideBundle,
    versionControl,
    dependencies,
    appManaged,
    programCode, // an executable or shared library: a program loads it by its place
    insideStore, // part of the user's mail, databases, keys, passwords or a machine's disks
};

// The badge and the sentence the screens show; absent for `none`.
std::optional<std::string> badge(DuplicateRisk risk);
std::optional<std::string> explanation(DuplicateRisk risk);
// The case name ("none", "versionChain", ...), for reports and JSON.
const char* name(DuplicateRisk risk);

// One copy in a group, identified in lists by `path`.
struct DuplicateFile {
    std::string path; // raw bytes, as the tree holds them
    std::string name;
    std::int64_t modified = 0; // whole seconds since 1970
    std::int64_t allocated = 0;
    std::optional<std::int64_t> privateAllocated;
    std::optional<std::uint64_t> cloneID;
    std::optional<FileStamp> stamp;
    bool isKeeper = false;
    // The owner, when someone other than the user running the program: such
    // a copy is never ticked for the user, and never moves.
    std::optional<unsigned> otherOwner;
    // Inside a Wine prefix or an installed program's own folder, where the
    // program expects to find it.
    bool insideProgramFolder = false;
    // The content is an executable or shared library (ELF or PE), as the
    // finder read it; the name alone may say so too (isProgramCodeName).
    bool programCodeContent = false;
    // In another program's data, as the finder found it with links resolved
    // (AppDataAndStores); the rule reads the path as written too.
    bool otherProgramsData = false;
    // Part of a store, by its name, its first bytes or what the folders
    // above it list (AppDataAndStores): a disk image, an mbox file, a
    // message in a maildir or MH folder, a database, a key or a password
    // store.
    bool partOfStore = false;
    // Names of the copy's data (its link count) when it was compared. A move
    // takes one name; the data stays on disk under the others, so a copy with
    // more than one name frees nothing.
    std::uint32_t links = 1;

    // Still on disk under another name after this copy moves.
    bool keepsAnotherName() const { return links > 1; }
};

// What moving this one copy to the Trash gives back once the Trash is
// emptied: its private bytes (all its allocation when it shares nothing or
// that is unknown), and nothing for another user's copy, which never moves,
// or for data that keeps another name.
std::int64_t freedByMoving(const DuplicateFile& file);

// A set of files with identical content, identified in lists by `id` (the
// SHA-256 digest of the content).
struct DuplicateGroup {
    std::string id;
    std::int64_t size = 0; // logical length shared by every copy
    std::vector<DuplicateFile> files;
    DuplicateRisk risk = DuplicateRisk::none;

    // Bytes that moving every copy but one gives back: what the user's own
    // copies free, less the largest of them unless a copy that frees nothing
    // stays anyway (another user's keeper, or a copy whose data keeps
    // another name).
    std::int64_t reclaimableBytes() const;
    // Every copy shares the same non-zero clone identity.
    bool isAllClones() const;
};

// True for a copy that "Select All but Keepers" ticks: not the keeper, in a
// group without a risk, the user's own, and not a copy whose data keeps
// another name (moving it frees nothing).
bool ticksWithKeepersKept(const DuplicateGroup& group, const DuplicateFile& file);

// What a move of selected duplicate copies may touch.
struct DuplicateRemovalPlan {
    struct Kept {
        std::string path;
        FileStamp stamp;
    };
    std::vector<std::string> paths;
    std::map<std::string, std::int64_t> bytes;
    std::map<std::string, FileStamp> stamps;
    std::vector<std::pair<std::string, std::string>> skipped; // (path, reason)
    std::map<std::string, Kept> keptAgainst;
};

} // namespace corvalinth
