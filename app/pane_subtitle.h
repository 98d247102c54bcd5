#pragma once

#include "app/measure_state.h"

#include <cstdint>
#include <optional>
#include <string>

namespace corvalinth::app {

// What the subtitle under the window title reads from the model. The pane is
// given by its raw name ("overview", "treemap", "monitor", "search",
// "duplicates", "devJunk", "apps").
struct SubtitleFacts {
    std::string pane;
    std::int64_t now = 0; // seconds since 1970

    MeasureState scanState = MeasureState::idle;
    std::string scanningPath; // the folder the running scan measures
    std::string home;         // the user's home folder

    bool hasTree = false;
    std::int64_t rootSize = 0;
    std::int64_t rootFileCount = 0;
    std::optional<std::int64_t> restoredFrom; // date of the restored saved scan
    bool restoredIsPartial = false;
    std::int64_t restoredItemCount = 0;

    std::int64_t reclaimableSafe = 0;
    std::int64_t reclaimableTotal = 0;

    std::int64_t monitorSamples = 0;
    double cpuUser = 0;
    double cpuSystem = 0;
    std::int64_t memoryUsed = 0;
    std::int64_t diskWritten = 0; // bytes per second

    MeasureState duplicateState = MeasureState::idle;
    std::int64_t duplicatesCompared = 0; // same-size files the last comparison took up
    std::int64_t duplicateMinimumSize = 0; // the floor the last comparison used

    MeasureState junkState = MeasureState::idle;
    std::int64_t junkFindings = 0;
    std::int64_t junkNodeModules = 0;
    std::int64_t junkCandidates = 0;

    MeasureState appsState = MeasureState::idle;
    std::int64_t appCount = 0;
    std::int64_t appsTotalBytes = 0; // bundles plus all their support items
};

// The one-line summary of what the pane holds; empty when there is nothing
// to say.
std::string paneSubtitle(const SubtitleFacts& facts);

// What a running scan is measuring: "your home folder", "the whole disk", or
// the folder's path with the home folder written "~".
std::string scanningWhat(const std::string& path, const std::string& home);

} // namespace corvalinth::app
