#pragma once

#include "disk_card_rules.h"
#include "model/reclaim/reclaimable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The reclaim column of the disk card: headline, figure or kicker, the
// sentence under it, the action bar and the legend.
namespace corvalinth::screens::understand::overview {

// Which folder a running scan measures, for the sentence that counts it.
enum class ScannedFolder { home, wholeDisk, other };

struct ReclaimFacts {
    // What lies on the measured disk (model::buildDiskReclaimable).
    model::Reclaimable summary;
    // What the counted sources hold on disks known to be others, which the
    // tiles show (model::reclaimableOnOtherDisks).
    std::int64_t elsewhere = 0;
    bool hasTree = false;
    bool scanning = false;
    std::int64_t filesSeen = 0;
    ScannedFolder folder = ScannedFolder::home;
    std::string folderName; // the scanned folder's last component (other folders)
    bool measuringAnything = false;
    bool canRescanJunk = false;
    bool canFindDuplicates = false;
    bool appsScanningOrDone = false; // the application measurement runs or has finished
    bool operator==(const ReclaimFacts&) const = default;
};

bool anyMeasured(const model::Reclaimable& summary);
bool allMeasured(const model::Reclaimable& summary);
bool isBusy(const ReclaimFacts& f);
bool moreToMeasure(const ReclaimFacts& f);
// Safe bytes when there are any, else everything that can go.
std::int64_t shownFigure(const model::Reclaimable& summary);

std::string headline(const ReclaimFacts& f);
std::string kicker(const ReclaimFacts& f);
std::string explanation(const ReclaimFacts& f);

// The figure split at its first blank: "12.3" and "GB".
struct SplitFigure {
    std::string number;
    std::string unit;
    bool operator==(const SplitFigure&) const = default;
};
SplitFigure splitFigure(std::int64_t bytes);

// The counted source with the most safe bytes, else the most bytes; ties
// keep the earlier source.
std::optional<model::ReclaimSource> focusSource(const model::Reclaimable& summary);
std::string reviewLabel(const std::string& sourceID);

enum class ReclaimAction { scanHome, measureRest, openFocus };
struct ActionButton {
    ReclaimAction action = ReclaimAction::scanHome;
    std::string label;
    std::string help;
    bool primary = false;
    std::string sourceID; // openFocus only
    bool operator==(const ActionButton&) const = default;
};
std::vector<ActionButton> actionBar(const ReclaimFacts& f);

struct LegendEntry {
    CostClass cost = CostClass::rebuilds;
    std::string title;
    std::string subtitle;
    std::string figure;
    std::string help;
    bool operator==(const LegendEntry&) const = default;
};
// Empty unless there is something safe and something that costs.
std::vector<LegendEntry> legend(const model::Reclaimable& summary);

// The screen holding the most bytes of a class among the measured sources
// ("devJunk" when nothing is measured).
std::string paneOfLargest(const model::Reclaimable& summary, CostClass cost);

// Which measurements "Measure the rest" starts.
struct MeasurePlan {
    bool junk = false;
    bool duplicates = false;
    bool apps = false;
    bool operator==(const MeasurePlan&) const = default;
};
MeasurePlan measureRestPlan(const ReclaimFacts& f);

} // namespace corvalinth::screens::understand::overview
