#pragma once

#include "model/disk_info.h"
#include "model/node_ref.h"
#include "model/reclaim/reclaimable.h"
#include "model/scan_state.h"
#include "reclaim_rules.h"
#include "storage/history/arrival_report.h"
#include "storage/history/arrival_report_rollup.h"
#include "storage/history/arrivals.h"
#include "storage/history/growth.h"
#include "storage/trash/trash.h"
#include "tile_rules.h"

#include <QDateTime>

#include <cstddef>
#include <string>
#include <vector>

namespace corvalinth::model {
class AppModel;
}

// What each part of the overview reads from the model, gathered as values.
// The overview binds one property to each gatherer: Qt records which model
// values it read, and the part is rebuilt only when the gathered value
// really changes (a scan's progress tick touches the disk card alone).
// Each gatherer reads every value once and whatever the state, so a
// re-evaluation never reads more values than the one before it.
namespace corvalinth::screens::understand::overview {

// The ring, the reclaim column and the Empty Trash question.
struct DiskCardInputs {
    ReclaimFacts facts;
    model::DiskInfo volume;
    model::DiskBands bands;
    Trash::Contents trash;
    bool operator==(const DiskCardInputs&) const = default;
};

// The scan's banners and the foot notes.
struct BannerInputs {
    model::ScanState scan;
    bool lastScanWasPartial = false;
    std::size_t stalledCount = 0;
    std::vector<std::string> unmeasuredVolumes;
    bool growthCoverageDiffers = false;
    bool operator==(const BannerInputs&) const = default;
};

// The biggest items: the tree and the folder it was taken of.
struct BiggestInputs {
    model::NodeRef root;
    std::string scanRootPath;
    bool operator==(const BiggestInputs&) const = default;
};

// "What changed": growth since an earlier scan and recent arrivals.
struct ChangeInputs {
    std::vector<GrowthEntry> growth;
    QDateTime growthSince;
    Arrivals totals;
    ArrivalWindow window = ArrivalWindow::day;
    QDateTime arrivalsAsOf;
    bool arrivalsComplete = true;
    std::size_t arrivalFileCount = 0;
    std::vector<ArrivalRollup::Entry> folders;
    std::vector<ArrivalListing> files;
    bool operator==(const ChangeInputs&) const = default;
};

ReclaimFacts reclaimFacts(const model::AppModel& m);
DiskCardInputs diskCardInputs(const model::AppModel& m);
TileFacts tileInputs(const model::AppModel& m);
BannerInputs bannerInputs(const model::AppModel& m);
BiggestInputs biggestInputs(const model::AppModel& m);
ChangeInputs changeInputs(const model::AppModel& m);

} // namespace corvalinth::screens::understand::overview
