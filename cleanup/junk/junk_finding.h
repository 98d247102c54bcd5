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

    // "changed today", "unchanged for 2 months", ...; none without a time.
    std::optional<std::string> ageText() const;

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

    // "installed 3mo ago · project unchanged for 4mo", ...
    std::string detailText() const;
    // Idle enough to be counted as safe to reclaim: both ages at least 90
    // days and a complete activity check.
    bool isIdle() const;

    bool operator==(const NodeModulesFinding&) const = default;
};

// The age text for `days` (JunkFinding::ageText without the record).
std::optional<std::string> junkAgeText(std::optional<int> days);

} // namespace corvalinth
