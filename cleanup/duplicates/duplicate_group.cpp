/*
 * Turns a group of identical files into what a user is told about it: the risk wording, the bytes
 * that removal would free, and whether a copy may be ticked. The three risk lookups map one enum
 * value to a short label, a long explanation or a plain identifier, so a new risk needs a case in
 * each of them. The byte figures rest on one rule, that a copy owned by someone else or whose data
 * keeps another name frees nothing, and the group total and the tick test apply the same two
 * conditions. Nothing here changes a group or touches the disk.
 */
#include "cleanup/duplicates/duplicate_group.h"

#include <algorithm>

namespace corvalinth {

// An absent result means there is no label to show, which is the answer for a group without risk.
std::optional<std::string> badge(DuplicateRisk risk)
{
    switch (risk) {
    case DuplicateRisk::none: return std::nullopt;
    case DuplicateRisk::versionChain: return "VERSION CHAIN";
    case DuplicateRisk::framework: return "INSIDE A FRAMEWORK";
    case DuplicateRisk::insideBundle: return "INSIDE AN APP";
    case DuplicateRisk::versionControl: return "INSIDE A REPOSITORY";
    case DuplicateRisk::dependencies: return "INSIDE DEPENDENCIES";
    case DuplicateRisk::appManaged: return "APP DATA";
    case DuplicateRisk::programCode: return "PROGRAM CODE";
    case DuplicateRisk::insideStore: return "PART OF A STORE";
    }
    // Reached only when the value matches no case; without a default label, compilers can warn
    // about an enumerator left out of the switch.
    return std::nullopt;
}

std::optional<std::string> explanation(DuplicateRisk risk)
{
    switch (risk) {
    case DuplicateRisk::none: return std::nullopt;
    case DuplicateRisk::versionChain:
        return "Same library under its versioned names. The dynamic loader finds these by name, so deleting a copy "
               "breaks anything linked against that version. Not selected automatically.";
    case DuplicateRisk::framework:
        return "These sit inside a framework's Versions/ directory, where identical copies are how versioning works. "
               "Not selected automatically.";
    case DuplicateRisk::insideBundle:
        return "At least one copy is inside an app, plug-in or library package. Those are one item as far as the "
               "system is concerned, and removing a file from inside one breaks the signature that lets it launch. "
               "Not selected automatically.";
    case DuplicateRisk::versionControl:
        return "At least one copy is inside a .git, .hg or .svn store. Clones of the same repository share identical "
               "files, and each clone is broken without its own copy. Not selected automatically.";
    case DuplicateRisk::dependencies:
        return "At least one copy is inside installed dependencies (node_modules, a virtualenv, site-packages). "
               "Removing a single file breaks that project until it is reinstalled. Not selected automatically.";
    case DuplicateRisk::appManaged:
        return "At least one copy is inside another app's data in your home folder, where the app expects to find "
               "it. Not selected automatically.";
    case DuplicateRisk::programCode:
        return "At least one copy is program code: an executable or a shared library (.exe, .dll, .so). A program "
               "loads it from its place, so moving a copy breaks whatever loads it from there. Not selected "
               "automatically.";
    case DuplicateRisk::insideStore:
        return "At least one copy is part of a store: mail (an mbox file, a message in a maildir or MH folder), a "
               "database, a keyring, key or password store, or a virtual machine's or container's disk. The program "
               "that keeps it expects every file in its place, and a mail sync may then delete a moved message on the "
               "server too. Not selected automatically.";
    }
    return std::nullopt;
}

// Unlike the other two lookups this one always yields text, with "none" also standing for an
// unlisted value. The pointers are to string literals, so callers never free them.
const char* name(DuplicateRisk risk)
{
    switch (risk) {
    case DuplicateRisk::none: return "none";
    case DuplicateRisk::versionChain: return "versionChain";
    case DuplicateRisk::framework: return "framework";
    case DuplicateRisk::insideBundle: return "insideBundle";
    case DuplicateRisk::versionControl: return "versionControl";
    case DuplicateRisk::dependencies: return "dependencies";
    case DuplicateRisk::appManaged: return "appManaged";
    case DuplicateRisk::programCode: return "programCode";
    case DuplicateRisk::insideStore: return "insideStore";
    }
    return "none";
}

std::int64_t freedByMoving(const DuplicateFile& file)
{
    if (file.otherOwner || file.keepsAnotherName())
        return 0;
    // A known private size of 0 is kept as 0; only an absent one falls back to the allocated size,
    // which may count extents shared with other files.
    return file.privateAllocated.value_or(file.allocated);
}

// The risk plays no part here, so a group whose copies are not ticked automatically still reports
// bytes.
std::int64_t DuplicateGroup::reclaimableBytes() const
{
    if (files.size() < 2)
        return 0;
    // One copy stays. When a copy that frees nothing stays anyway (another
    // user's keeper, which never moves, or the user's copy whose data keeps
    // another name), every other copy may go; else one of the copies that
    // free something stays, the largest.
    std::vector<std::int64_t> sizes;
    sizes.reserve(files.size());
    bool staysAnyway = false;
    for (const auto& f : files) {
        // Another user's copy that is not the keeper adds no size and does not count as staying,
        // so one of the user's own copies is still held back.
        if (f.otherOwner)
            staysAnyway = staysAnyway || f.isKeeper;
        else if (f.keepsAnotherName())
            staysAnyway = true;
        else
            sizes.push_back(freedByMoving(f));
    }
    std::sort(sizes.begin(), sizes.end());
    // Own copies of 4096, 4096 and 8192 bytes give 8192, since the largest is dropped; with a
    // further copy that stays anyway, all three count and give 16384. Dropping the largest gives
    // the lowest total that keeping any single copy could leave.
    if (!staysAnyway && !sizes.empty())
        sizes.pop_back();
    std::int64_t total = 0;
    for (std::int64_t size : sizes)
        total += size;
    return total;
}

// Every condition must hold, so one risky copy that marks the group blocks all its files.
bool ticksWithKeepersKept(const DuplicateGroup& group, const DuplicateFile& file)
{
    return group.risk == DuplicateRisk::none && !file.isKeeper && !file.otherOwner && !file.keepsAnotherName();
}

bool DuplicateGroup::isAllClones() const
{
    // The empty test has to come first, because front() on an empty vector is undefined. An ID of
    // 0 carries no clone identity, so files that all have 0 are not taken for clones.
    if (files.empty() || !files.front().cloneID || *files.front().cloneID == 0)
        return false;
    const std::uint64_t first = *files.front().cloneID;
    // IDs 7, 7, 7 give true, while 7, 7 and an absent one give false. A lone file with a non-zero
    // ID also gives true.
    return std::all_of(files.begin(), files.end(),
                       [&](const DuplicateFile& f) { return f.cloneID && *f.cloneID == first; });
}

} // namespace corvalinth
