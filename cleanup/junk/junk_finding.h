#pragma once

#include "cleanup/junk/junk_catalogue.h"
#include "storage/trash/file_identity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvalinth {

// One folder the developer-cache finder offers: a catalogue location, a
// discovered cache or a large folder for review.
struct JunkFinding {
    std::string id; // unique within one result; selections hold these
    std::string title;
    std::string path; // absolute, raw bytes
    JunkTier tier = JunkTier::review;
    std::string consequence;
    std::string tool;      // empty for discovered caches
    std::int64_t size = 0; // allocated bytes as measured
    JunkEvidence evidence = JunkEvidence::known;
    std::vector<std::string> owners;
    std::optional<FileIdentity> identity; // only when unchanged across the measurement
    bool removable = false;
    std::optional<int> daysSinceTouched;
    std::vector<std::string> licences; // licence-looking files inside (at most four)
    int unreadable = 0;
    // The folder the finding was found and measured under (the home folder,
    // or the XDG base folder a moved location lives in): moving it to the
    // Trash re-checks that it is still inside this folder with no link on
    // the way.
    std::string root;
    // Why the finding may not be ticked, when `removable` is false; shown
    // beside it (for instance when the route to it passes through a link).
    std::string notRemovableReason;
    // Bytes of `size` in files still linked from outside the folder (a
    // package store hard-linked into projects): moving it frees none of them.
    std::int64_t linkedOutside = 0;
    // The owner of the first entry that belongs to someone else, if any.
    std::optional<unsigned> otherOwner;

    // "changed today", "unchanged for 2 months", ...; none without a time.
    std::optional<std::string> ageText() const;
    // What moving it to the Trash and emptying that would free.
    std::int64_t freeable() const { return size > linkedOutside ? size - linkedOutside : 0; }

    bool operator==(const JunkFinding&) const = default;
};

// A `node_modules` folder of a project.
struct NodeModulesFinding {
    std::string path;        // the node_modules folder, raw bytes
    std::string projectName; // last path component of the project folder
    std::int64_t size = 0;
    std::optional<FileIdentity> identity;
    int daysSinceTouched = 0;        // of the node_modules folder itself; 0 without a time
    int projectDaysSinceTouched = 0; // newest change in the project outside node_modules
    bool projectActivityComplete = true;
    std::int64_t linkedOutside = 0; // as in JunkFinding
    std::optional<unsigned> otherOwner;
    // False, with the sentence shown on the row, when it may not be ticked.
    bool removable = true;
    std::string notRemovableReason;

    std::int64_t freeable() const { return size > linkedOutside ? size - linkedOutside : 0; }

    // "installed 3mo ago · project unchanged for 4mo", ...
    std::string detailText() const;
    // Idle enough to be counted as safe to reclaim: both ages at least 90
    // days and a complete activity check.
    bool isIdle() const;

    bool operator==(const NodeModulesFinding&) const = default;
};

// A finding a removal would really try to move: removable, with an identity
// recorded when it was measured (without one the move refuses it).
bool wouldMove(const JunkFinding& finding);
bool wouldMove(const NodeModulesFinding& folder);

// The one rule for what is ticked in advance, shared by the screen's ticks,
// the Safe figures and the sidebar badge: a safe finding that holds no
// licence-like file, and an idle node_modules folder; either only when it
// would move.
bool isPreselected(const JunkFinding& finding);
bool isPreselected(const NodeModulesFinding& folder);

// The age text for `days` (JunkFinding::ageText without the record).
std::optional<std::string> junkAgeText(std::optional<int> days);

} // namespace corvalinth
