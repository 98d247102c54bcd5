/*
 * Copies what the overview shows out of the model into plain structs, one for each part of the
 * page. OverviewState binds a property to diskCardInputs, tileInputs, bannerInputs, biggestInputs
 * and changeInputs, and reclaimFacts is a step inside the first of these. The functions take a
 * const model and start no work.
 */
#include "overview_inputs.h"

#include "model/app_model.h"
#include "platform/xdg_paths.h"

namespace corvalinth::screens::understand::overview {

ReclaimFacts reclaimFacts(const model::AppModel& m)
{
    ReclaimFacts f;
    // The card beside the ring speaks of the measured disk alone.
    f.summary = m.diskReclaimable();
    f.elsewhere = m.reclaimableOnOtherDisks();
    f.hasTree = static_cast<bool>(m.root());
    f.scanning = m.scanState().isScanning();
    f.filesSeen = m.progress().filesSeen;
    const std::string& root = m.scanRootPath();
    // The home test comes first and accepts one trailing slash; an empty root counts as home too.
    // With "/home/u" as home, "/home/u/" is home, "/" is the whole disk, and "/mnt/data/" is
    // another folder named "data".
    const std::string home = platform::homeFolder();
    if (root.empty() || root == home || root == home + "/")
        f.folder = ScannedFolder::home;
    else if (root == "/")
        f.folder = ScannedFolder::wholeDisk;
    else {
        f.folder = ScannedFolder::other;
        std::string trimmed = root;
        while (trimmed.size() > 1 && trimmed.back() == '/')
            trimmed.pop_back();
        // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole string is
        // kept.
        f.folderName = trimmed.substr(trimmed.rfind('/') + 1);
    }
    f.measuringAnything = m.isMeasuringAnything();
    f.canRescanJunk = m.junk().canRescan();
    f.canFindDuplicates = m.canFindDuplicates();
    const model::ScanState& apps = m.apps().state(); // read once: see model/README.md
    // This mirrors the test in OverviewState::measureRest, which starts an apps scan only when
    // neither holds.
    f.appsScanningOrDone = apps.isScanning() || apps.isDone();
    return f;
}

DiskCardInputs diskCardInputs(const model::AppModel& m)
{
    return {reclaimFacts(m), m.disk().volume(), m.diskBands(), m.disk().trash()};
}

TileFacts tileInputs(const model::AppModel& m)
{
    TileFacts t;
    // The tiles take reclaimable(), the summary that tileAction later searches by tile id.
    t.summary = m.reclaimable();
    t.junkScanning = m.junk().state().isScanning();
    t.junkStatus = m.junk().status();
    t.duplicatesScanning = m.duplicates().state().isScanning();
    t.duplicateProgress = m.duplicates().progress();
    t.duplicateGroupCount = static_cast<std::int64_t>(m.duplicates().groups().size());
    t.duplicateMinimumSize = m.settings().duplicateMinimumSize();
    t.appsScanning = m.apps().state().isScanning();
    t.appsProgress = m.apps().progress();
    t.leftoverCount = static_cast<std::int64_t>(m.apps().leftovers().size());
    t.hasTree = static_cast<bool>(m.root());
    t.scanning = m.scanState().isScanning();
    t.trash = m.disk().trash();
    t.emptyingTrash = m.disk().isEmptyingTrash();
    return t;
}

BannerInputs bannerInputs(const model::AppModel& m)
{
    return {m.scanState(), m.lastScanWasPartial(), m.stalledPaths().size(), m.disk().unmeasuredVolumes(),
            m.history().growthCoverageDiffers()};
}

BiggestInputs biggestInputs(const model::AppModel& m)
{
    return {m.root(), m.scanRootPath()};
}

ChangeInputs changeInputs(const model::AppModel& m)
{
    const model::HistoryState& h = m.history();
    // Filled by position, so the order must stay that of the members of ChangeInputs.
    return {h.growth(),       h.growthSince(),         h.arrivalTotals(),         h.arrivalWindow(),
            h.arrivalsAsOf(), h.arrivals().isComplete, h.arrivals().files.size(), h.arrivalFolders(),
            h.arrivalFiles()};
}

} // namespace corvalinth::screens::understand::overview
